/*
 * Gives this object's body one drag right after a push and another once the timer runs out.
 * StartTimer answers the push event, Reduce the timer, and SetOriginal the new-ball event, which
 * also cancels a pending change.
 */
#include "ball/SpeedCont.h"

#include "ball/ControlPlayer.h"
#include "level/LevelManager.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(SpeedCont);

void SpeedCont::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    r.Field("Timer", Timer);
    r.Field("OriDrag", OriDrag);
    r.Field("Drag", Drag);
}

void SpeedCont::Start() {
    engine::Ref<SpeedCont> self = this;
    // Kept as a member because AddTimer and RemoveTimer are passed the same callback; it is set
    // before the events that use it are subscribed.
    _reduceCallback = [self] {
        if (SpeedCont* s = self.Get()) s->Reduce();
    };
    _controlPlayer = ControlPlayer::Instance();
    _levelManager = LevelManager::Instance();
    if (ControlPlayer* cp = _controlPlayer.Get()) cp->OnAddForceEvnt += {this, &SpeedCont::StartTimer};
    if (LevelManager* lm = _levelManager.Get()) lm->OnNewBall += {this, &SpeedCont::SetOriginal};
}

void SpeedCont::OnDestroy() {
    // Uses the objects subscribed to in Start, not whatever Instance() returns now.
    if (ControlPlayer* cp = _controlPlayer.Get()) cp->OnAddForceEvnt -= {this, &SpeedCont::StartTimer};
    if (LevelManager* lm = _levelManager.Get()) lm->OnNewBall -= {this, &SpeedCont::SetOriginal};
    if (_reduceCallback) Scheduler::Instance().RemoveTimer(_reduceCallback);
}

void SpeedCont::StartTimer() {
    // Cancels the earlier timer first, so a second push restarts the wait.
    SetOriginal();
    Scheduler::Instance().AddTimer(Timer, false, _reduceCallback);
}

void SpeedCont::SetOriginal() {
    SetDrag(OriDrag);
    Scheduler::Instance().RemoveTimer(_reduceCallback);
}

void SpeedCont::Reduce() { SetDrag(Drag); }

void SpeedCont::SetDrag(float drag) {
    if (engine::RigidBody* rb = GetGameObject()->GetComponent<engine::RigidBody>()) rb->SetDrag(drag);
}

}  // namespace GameLogic
