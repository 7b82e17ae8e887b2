#pragma once
#include <memory>

#include "platform/scene/Behaviour.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace GameLogic {

// A ring mesh with the force material that the aiming component keeps cleared whenever it clears
// the arrow. One shared instance on a root object "ForceCircleMesh".
class DrawForceCircle : public engine::Behaviour {
public:
    static DrawForceCircle* Init(std::shared_ptr<engine::Material> m);
    static DrawForceCircle* Instance() { return _ins.Get(); }

    void Start() override;
    void OnDestroy() override;
    // Stops the pulse and empties the mesh.
    void Clear();

    const engine::Mesh* GetMesh() const { return mesh.get(); }
    float ScaleFactor() const { return scaleFactor; }
    float ScaleSpeed() const { return scaleSpeed; }

private:
    void EnsureMesh();

    static inline engine::Ref<DrawForceCircle> _ins;
    std::shared_ptr<engine::Mesh> mesh;
    engine::Ref<engine::MeshRenderer> meshRender;
    std::shared_ptr<engine::Material> mat;
    float scaleFactor = 0.0f;
    float scaleSpeed = 1.0f;
};

}  // namespace GameLogic
