#include "ball/FightCamera.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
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

float FightCamera::FieldOfViewFor(float w, float h) { return (h / w - 1.78f) * 20.512815f + 50.0f; }

void FightCamera::Awake() {
    GetTransform()->SetPosition(FarPosition);
    camera = GetGameObject()->GetComponent<engine::Camera>();
    auto& input = GetGameObject()->GetScene()->GetInput();
    if (camera && input.ScreenWidth() > 0)
        camera->SetFieldOfView(FieldOfViewFor(static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())));
    zOffset = NearPosition.z;
}

void FightCamera::MoveToNearPos() { engine::Tweener::DoMove(GetTransform(), NearPosition, moveDuration); }

void FightCamera::MoveToFarPos() { engine::Tweener::DoMove(GetTransform(), FarPosition, moveDuration); }

void FightCamera::MoveForward(engine::Transform* target, bool immediately) {
    float z = target->Position().z + zOffset;
    if (immediately) {
        engine::Vector3 p = GetTransform()->Position();
        GetTransform()->SetPosition({p.x, p.y, z});
    } else {
        engine::Tweener::DoMoveZ(GetTransform(), z, 1.0f).SetEase(engine::EEase::InSine);
    }
}

}  // namespace GameLogic
