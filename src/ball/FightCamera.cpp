/*
 * Places the game camera, fits its field of view to the screen and moves it through the default
 * tweener. Awake has to run before MoveForward, since it stores the z offset that MoveForward adds
 * to its target.
 */
#include "ball/FightCamera.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweener.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(FightCamera);

void FightCamera::Deserialize(engine::FieldReader& r) {
    MonoSingleton<FightCamera>::Deserialize(r);
    r.Field("FarPosition", FarPosition);
    r.Field("NearPosition", NearPosition);
    r.Field("moveDuration", moveDuration);
}

// Linear in height over width: 1.78 gives 50 degrees, 2.0 gives about 54.5.
float FightCamera::FieldOfViewFor(float w, float h) { return (h / w - 1.78f) * 20.512815f + 50.0f; }

void FightCamera::Awake() {
    GetTransform()->SetPosition(FarPosition);
    if (auto* camera = GetGameObject()->GetComponent<engine::Camera>())
        camera->SetFieldOfView(
            FieldOfViewFor(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())));
    // Copied once, so a later change to `NearPosition` doesn't reach MoveForward.
    zOffset = NearPosition.z;
}

void FightCamera::MoveToNearPos() { engine::Tweener::Default().DoMove(GetTransform(), NearPosition, moveDuration); }

void FightCamera::MoveToFarPos() { engine::Tweener::Default().DoMove(GetTransform(), FarPosition, moveDuration); }

void FightCamera::MoveForward(engine::Transform* target, bool immediately) {
    // With an offset of -14, a target at z = 40 puts the camera at z = 26; x and y are not changed
    // here.
    float z = target->Position().z + zOffset;
    if (immediately) {
        engine::Vector3 p = GetTransform()->Position();
        GetTransform()->SetPosition({p.x, p.y, z});
    } else {
        engine::Tweener::Default().DoMoveZ(GetTransform(), z, 1.0f).SetEase(engine::EEase::InSine);
    }
}

}  // namespace GameLogic
