#pragma once
#include <memory>

#include "platform/render/BaseRenderer.h"
#include "platform/render/Mesh.h"

namespace engine {

// Draws a mesh with the object's world transform (Lit by default).
// Prefab fields: "mesh" ("box", "sphere", "cylinder", "torus", "plane", "quad" or a mesh resource)
// and the BaseRenderer fields.
class MeshRenderer : public BaseRenderer {
public:
    void Deserialize(FieldReader& reader) override;

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> m) { _mesh = std::move(m); }

    void Collect(RenderContext& ctx) override;

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
