#pragma once
#include <memory>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Component.h"

namespace engine {

class Camera;
class Transform;

// What a renderer component sees while the scene is collected for one camera.
struct RenderContext {
    const Camera* camera = nullptr;
    Vector3 cameraPosition;
    Quaternion cameraRotation;
    bool replacement = false;  // a replacement-material render (shadow map)
    std::vector<DrawItem>* items = nullptr;
    void Add(DrawItem item) { items->push_back(std::move(item)); }
};

// World matrix of a transform (parents' scale included).
Matrix4x4 LocalToWorldMatrix(const Transform* t);

// Base of the components that draw (mesh, line, trail, sprite, text).
//
// Materials: SharedMaterial() is the material the renderer was given, possibly shared with others.
// Material() returns this renderer's own copy, made from the shared one on the first call, so
// changing it affects only this renderer; SetMaterial() installs a material as that own copy
// without copying. SetSharedMaterial() drops the own copy.
//
// Prefab fields: "material" (a material resource), or "shader" / "color" / "texture" (a shared
// material of that look), "castShadows" (true for meshes; false for sprites, lines,
// trails and text), "receiveShadows" (true).
class BaseRenderer : public Component {
public:
    void Deserialize(FieldReader& reader) override;

    std::shared_ptr<engine::Material> SharedMaterial() const { return _shared; }
    void SetSharedMaterial(std::shared_ptr<engine::Material> m);
    std::shared_ptr<engine::Material> Material();
    void SetMaterial(std::shared_ptr<engine::Material> m);
    bool HasInstanceMaterial() const { return _ownsInstance; }

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool v) { _castShadows = v; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool v) { _receiveShadows = v; }

    // Adds what this renderer draws for the camera of `ctx`.
    virtual void Collect(RenderContext& ctx) = 0;

protected:
    // The shader of the material made when none was given.
    virtual EShaderKind DefaultShader() const { return EShaderKind::Lit; }
    // The material to draw with; makes the default one when none was given.
    const engine::Material* DrawMaterial();
    DrawItem MakeItem(std::shared_ptr<const Mesh> mesh, const Matrix4x4& model, const RenderContext& ctx);

private:
    std::shared_ptr<engine::Material> _shared;
    bool _ownsInstance = false;
    bool _castShadows = true;
    bool _receiveShadows = true;
};

}  // namespace engine
