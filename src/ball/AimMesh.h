#pragma once
#include <memory>
#include <string>

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace GameLogic {

// The run-time mesh of an aim visual: an empty mesh shown by a renderer with `mat` that casts and
// receives no shadows, added to `obj`. Returns the mesh; `renderer` receives the renderer.
inline std::shared_ptr<engine::Mesh> AttachAimMesh(engine::SceneObject* obj, const std::string& name,
                                                   const std::shared_ptr<engine::Material>& mat,
                                                   engine::Ref<engine::MeshRenderer>& renderer) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName(name);
    auto* r = obj->AddComponent<engine::MeshRenderer>();
    r->SetMesh(mesh);
    if (mat) r->SetSharedMaterial(mat);
    r->SetCastShadows(false);
    r->SetReceiveShadows(false);
    renderer = r;
    return mesh;
}

}  // namespace GameLogic
