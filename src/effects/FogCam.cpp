/*
 * Pushes the fog settings into one material and keeps that material among the camera's post passes
 * while the component is enabled. Without a loaded material, Start, OnEnable and OnDisable leave
 * the picture alone.
 */
#include "effects/FogCam.h"

#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"

ENGINE_REGISTER_COMPONENT(FogCam);

void FogCam::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    if (r.Has("m")) {
        std::string name;
        r.Field("m", name);
        if (!name.empty()) {
            m = engine::Material::Load(name);
            if (!m) r.Report("m", "no material \"" + name + "\"");
        }
    }
    r.ObjectRef("mainCamera", mainCamera);
    r.Field("newColor", newColor);
    r.Field("distance", distance);
    r.Field("fogBackground", fogBackground);
}

void FogCam::Start() {
    if (!m) return;
    m->SetColor("_Color", newColor);
    m->SetFloat("_ChangeDis", distance);
    m->SetFloat("_FogBackground", fogBackground ? 1.0f : 0.0f);
    // The camera's depth reaches every post pass as "_CameraDepthTexture"; nothing to switch on.
}

void FogCam::SetColor(engine::Color c) {
    // The colour is stored even when there is no material. Start writes the stored value, so a
    // colour set before Start is not lost.
    newColor = c;
    if (m) m->SetColor("_Color", newColor);
}

void FogCam::OnEnable() {
    _camera = GetGameObject()->GetComponent<engine::Camera>();
    if (engine::Camera* cam = _camera.Get(); cam && m) {
        // Removing first keeps a pass that is already registered from being added a second time.
        cam->RemovePostPass(m);
        cam->AddPostPass(m);
    }
}

void FogCam::OnDisable() {
    // Uses the camera found in OnEnable, so the pass leaves the camera it was added to.
    if (engine::Camera* cam = _camera.Get(); cam && m) cam->RemovePostPass(m);
}
