#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace GameLogic {

class ArrowBand;

// The force arrow: a flat band from the ball to the cursor behind it, 2 × startRadius wide at the
// ball, endRadius wide in the middle and 2 × endRadius at the cursor, its two sides smooth curves
// through three guide points each, sampled every 0.01 units. The band faces up; u runs 0 to 1 across
// it, v from 0 at the ball to 1 at the cursor. One shared instance on a root object "ForceMesh".
// The guide points are placed at once; the band's mesh is made when it is read (ArrowBand).
class DrawForce : public engine::Behaviour {
public:
    static constexpr float pointSpace = 0.01f;

    // Creates the shared instance on a new root "ForceMesh" with material `m`, once; returns it.
    static DrawForce* Init(std::shared_ptr<engine::Material> m);
    static DrawForce* Instance() { return _ins.Get(); }

    void Start() override;
    void OnDestroy() override;

    // Places the arrow from `start` to `end` (world points; heights are flattened to the guide
    // points' own heights by the curve): the guide points now, the mesh at its next read. The same
    // arrow asked for again (a finger held still) keeps the mesh as it is.
    void SetPosition1(engine::Vector3 start, engine::Vector3 end, float startRadius, float endRadius);
    // Empties the mesh: the arrow disappears.
    void Clear();

    const engine::Mesh* GetMesh() const { return mesh.get(); }
    const std::vector<engine::Vector3>& Point1() const { return point1; }
    const std::vector<engine::Vector3>& Point2() const { return point2; }

private:
    void EnsureMesh();

    static inline engine::Ref<DrawForce> _ins;
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<ArrowBand> band;
    engine::Ref<engine::MeshRenderer> meshRender;
    std::shared_ptr<engine::Material> mat;
    std::vector<engine::Vector3> point1;
    std::vector<engine::Vector3> point2;
    // The inputs the mesh was last built from (with the arrow's own placement); 0: none.
    uint64_t _built = 0;
};

}  // namespace GameLogic
