#pragma once
#include <memory>

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class Camera;
class Material;
class SceneObject;
}  // namespace engine

// A full-screen colour fog on the camera of its object: when the scene starts, the fog material's
// "_Color" becomes `newColor` and "_ChangeDis" `distance` (world units from the camera where the
// fog begins) and "_FogBackground" `fogBackground`; while enabled, the material runs as a post
// pass after the camera has drawn (the pass reads the camera's depth).
//
// Scene data: "m" (material resource, e.g. "Materials/Fog"), "mainCamera" (path; not used),
// "newColor", "distance", "fogBackground" (true: the background is fogged as the far plane; false:
// it keeps the camera's clear, e.g. a backdrop gradient).
class FogCam : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> m;
    engine::Ref<engine::SceneObject> mainCamera;
    engine::Color newColor{1, 1, 1, 1};
    float distance = 0.0f;
    bool fogBackground = true;

    void Deserialize(engine::FieldReader& reader) override;
    // Changes the fog's colour at once (and for the rest of the scene's life).
    void SetColor(engine::Color c);
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Camera> _camera;
};
