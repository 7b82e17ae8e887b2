/*
 * Forwards a component's routine and delayed-call requests to the scene of its owning object,
 * passing `this` so the scene can tell whose they are. Nothing is stored here. Without an owner
 * the requests do nothing and the queries answer false.
 */
#include "platform/scene/Behaviour.h"

#include "platform/scene/Scene.h"

namespace engine {

uint64_t Behaviour::StartRoutine(Routine r) {
    SceneObject* o = GetGameObject();
    // 0 stands for "not started" when there is no owner.
    return o ? o->GetScene()->StartRoutine(this, std::move(r)) : 0;
}
void Behaviour::StopRoutine(uint64_t id) {
    if (auto* o = GetGameObject()) o->GetScene()->StopRoutine(id);
}
void Behaviour::StopAllRoutines() {
    if (auto* o = GetGameObject()) o->GetScene()->StopRoutines(this);
}
void Behaviour::Invoke(Method method, float delay) {
    if (auto* o = GetGameObject()) o->GetScene()->AddInvoke(this, std::move(method), delay);
}
void Behaviour::CancelInvoke(const Method& method) {
    if (auto* o = GetGameObject()) o->GetScene()->CancelInvoke(this, &method);
}
void Behaviour::CancelInvoke() {
    if (auto* o = GetGameObject()) o->GetScene()->CancelInvoke(this, nullptr);
}
bool Behaviour::IsInvoking(const Method& method) const {
    auto* o = GetGameObject();
    return o && o->GetScene()->IsInvoking(this, &method);
}
bool Behaviour::IsInvoking() const {
    auto* o = GetGameObject();
    return o && o->GetScene()->IsInvoking(this, nullptr);
}
// Needs an owner: a reference has no null to fall back on.
const GameClock& Behaviour::Clock() const { return GetGameObject()->GetScene()->Clock(); }

}  // namespace engine
