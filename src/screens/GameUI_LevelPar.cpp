/*
 * Keeps the level's par label and best stars current by polling: Update compares the par, best
 * result and level kind with the values last drawn and calls Refresh only on a difference. No
 * event subscription is needed, so there is nothing to undo at teardown.
 */
#include "screens/GameUI_LevelPar.h"

#include <fmt/format.h>

#include "level/LevelManager.h"
#include "level/LevelStars.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ScreenFields.h"

ENGINE_REGISTER_COMPONENT(GameUI_LevelPar);

void GameUI_LevelPar::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    RequireFields(r, {"Content", "Txt_Par", "Stars", "FullStar", "EmptyStar"});
    if (const auto* j = r.Raw("Stars"); j && (!j->is_array() || j->size() != Stars.size()))
        r.Report("Stars", "expected exactly 3 object paths");
    auto list = std::make_shared<std::vector<engine::Ref<engine::ui::Image>>>();
    r.ComponentRefs("Stars", *list);
    // The handles are copied in a fixup queued after ComponentRefs; the shared list outlives this
    // function for that purpose.
    r.Context().fixups.push_back([this, list] {
        for (size_t i = 0; i < Stars.size() && i < list->size(); ++i) Stars[i] = (*list)[i];
    });
    r.ObjectRef("Content", Content);
    r.ComponentRef("Txt_Par", Txt_Par);
    r.Field("FullStar", FullStar);
    r.Field("EmptyStar", EmptyStar);
}

void GameUI_LevelPar::Update() {
    auto* stars = GameLogic::LevelStars::Instance();
    if (!stars || !stars->HasLevel()) {
        // Hides the content once; the stored par of 0 then stops further redraws.
        if (!_drawn || _par != 0) Refresh(0, 0, false);
        return;
    }
    auto* lm = GameLogic::LevelManager::Instance();
    bool diamond = lm && GameLogic::LevelManager::IsDiamondLevel(lm->CurLevel());
    if (!_drawn || stars->Par() != _par || stars->CurrentBest() != _best || diamond != _diamond)
        Refresh(stars->Par(), stars->CurrentBest(), diamond);
}

void GameUI_LevelPar::Refresh(int par, int best, bool diamond) {
    // The values are stored before the early return, so a level without par is not redrawn every
    // frame.
    _drawn = true;
    _par = par;
    _best = best;
    _diamond = diamond;
    if (auto* c = Content.Get()) c->SetActive(par > 0);
    if (par <= 0) return;
    if (auto* t = Txt_Par.Get()) t->SetText(diamond ? std::string("ALL DIAMONDS") : fmt::format("PAR {}", par));
    // A best of 2 gives two full stars and one empty.
    for (size_t i = 0; i < Stars.size(); ++i)
        if (auto* img = Stars[i].Get()) img->SetSprite(static_cast<int>(i) < best ? FullStar : EmptyStar);
}
