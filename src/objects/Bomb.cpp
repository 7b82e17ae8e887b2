/*
 * Runs the blast in two stages. TriggerBoom, reached from a trigger entry or from another bomb,
 * hides the bomb and hits the targets at once; DelayTriggerBomb follows after ChainDelay and
 * reaches the bombs and small diamonds nearby. Those bombs go through TriggerBoom too, so a chain
 * advances one delay per link.
 */
#include "objects/Bomb.h"
#include "effects/SoundControl.h"

#include <vector>

#include "foundation/pool/EffectPoolManager.h"
#include "level/LevelManager.h"
#include "objects/LevelDiamond.h"
#include "objects/LevelTarget.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(Bomb);

void Bomb::Deserialize(engine::FieldReader& r) {
    LevelObject::Deserialize(r);
    r.Field("Radius", Radius);
    r.Field("Power", Power);
    r.Field("HPower", HPower);
}

void Bomb::Awake() {
    LevelObject::Awake();
    // Taken once for the delayed stage, while TriggerBoom reads Radius itself; code that changes
    // Radius after Awake must update both.
    sqrRadius = Radius * Radius;
    _didboom = false;
    _levelManager = LevelManager::Instance();
}

void Bomb::OnTriggerEnter(engine::Collider* /*other*/) { TriggerBoom(); }

void Bomb::TriggerBoom() {
    // Without this, two bombs within reach of each other would keep setting each other off.
    if (_didboom) return;
    PlayBombSound();
    _didboom = true;
    engine::Vector3 pos = GetTransform()->Position();
    if (auto* pools = EffectPoolManager::Instance()) pools->GetBombEffectInstance(pos);
    GetGameObject()->SetActive(false);
    if (_levelManager) {
        // A copy: a hit may change the registry before the walk ends.
        std::vector<engine::Ref<LevelTarget>> targets = _levelManager->LevelTargets;
        for (auto& ref : targets) {
            auto* t = ref.Get();
            // Emptied references are skipped; a target at exactly Radius is still hit.
            if (!t || engine::Vector3::Distance(t->GetTransform()->Position(), pos) > Radius) continue;
            t->BeenHitByPlayer();
            if (auto* rb = t->Rigidbody.Get()) rb->AddExplosionForce(Power, pos, Radius, HPower);
        }
    }
    // Delayed calls keep running on the now inactive bomb.
    Invoke(Method(this, &Bomb::DelayTriggerBomb), ChainDelay);
}

void Bomb::DelayTriggerBomb() {
    if (!_levelManager) return;
    engine::Vector3 pos = GetTransform()->Position();
    for (auto* other : _levelManager->LevelBombs()) {
        if (other == this) continue;
        // Compares squares to avoid a root: with Radius 2, a bomb 1.5 away gives 2.25 <= 4 and
        // goes off.
        if ((other->GetTransform()->Position() - pos).SqrMagnitude() <= sqrRadius) other->TriggerBoom();
    }
    for (auto* d : _levelManager->SmallLevelDiamonds()) {
        if (d->IsRecycle) continue;
        if ((d->GetTransform()->Position() - pos).SqrMagnitude() <= sqrRadius) d->TriggerDiamond();
    }
}

// SoundControl::PlayBombSound(), wired when the sound service is merged.
void Bomb::PlayBombSound() {
    if (auto* s = SoundControl::Instance()) s->PlayBombSound();
}

}  // namespace GameLogic
