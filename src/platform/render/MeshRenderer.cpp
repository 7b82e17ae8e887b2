/*
 * Turns the mesh name in a prefab into a Mesh through Mesh::Load, then queues one draw item for it
 * with the object's world matrix.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Deserialize(FieldReader& r) {
    BaseRenderer::Deserialize(r);
    if (r.Has("mesh")) {
        std::string name;
        r.Field("mesh", name);
        _mesh = Mesh::Load(name);
        if (!_mesh) r.Report("mesh", "unknown mesh \"" + name + "\" (box, sphere, cylinder, torus, plane, quad or a mesh resource)");
    }
}

void MeshRenderer::Collect(RenderContext& ctx) {
    // The count makes a pending build first, so an invalidated mesh is judged by its new
    // triangles.
    if (!_mesh || _mesh->TriangleCount() == 0) return;
    ctx.Add(MakeItem(_mesh, LocalToWorldMatrix(GetTransform()), ctx));
}

}  // namespace engine
