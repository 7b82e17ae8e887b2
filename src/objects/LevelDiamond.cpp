#include "objects/LevelDiamond.h"
#include "effects/SoundControl.h"

#include "economy/PlayerData.h"
#include "foundation/Const.h"
#include "foundation/pool/EffectPoolManager.h"
#include "level/LevelManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(LevelDiamond);

void LevelDiamond::OnTriggerEnter(engine::Collider* other) {
    if (other && other->GetGameObject()->CompareTag(Const::Tags::Player)) TriggerDiamond();
}

void LevelDiamond::TriggerDiamond() {
    // Two balls can enter in the same step; the second must not collect or recycle it again.
    if (IsRecycle) return;
    IsRecycle = true;
    PlayDiamondSound();
    PlayerData::Instance().AddDiamond(1);
    if (auto* lm = LevelManager::Instance()) lm->AddLevelDiamond(1);
    engine::Vector3 pos = GetTransform()->Position();
    if (auto* pools = EffectPoolManager::Instance()) {
        pools->GetDiamondEffectInstance(pos);
        pools->RecycleDiamondObjInstance(GetGameObject());
    }
}

// SoundControl::PlayDiamondSound(), wired when the sound service is merged.
void LevelDiamond::PlayDiamondSound() {
    if (auto* s = SoundControl::Instance()) s->PlayDiamondSound();
}

}  // namespace GameLogic
