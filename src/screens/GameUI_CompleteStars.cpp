/*
 * Presents the last level result as a row of stars with a label and a badge, rebuilt from
 * LevelStars at each activation. Loading fills the fixed star array, OnEnable sets the start
 * scales and queues delayed tweens, and the row's growth may chain into its shrinking. Tweens are
 * kept in members so that both activation and deactivation can stop a showing that is still under
 * way.
 */
#include "screens/GameUI_CompleteStars.h"

#include <fmt/format.h>

#include "level/LevelStars.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ScreenFields.h"

ENGINE_REGISTER_COMPONENT(GameUI_CompleteStars);

namespace {
constexpr float RowDelay = 0.1f;
// Earned stars start at 0.35, 0.55 and 0.75 s, so with 0.3 s of growth a third star settles at
// 1.05 s.
constexpr float FirstStarDelay = 0.35f;
constexpr float StarStep = 0.2f;
}  // namespace

void GameUI_CompleteStars::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    RequireFields(r, {"Row", "Stars", "FullStar", "EmptyStar", "Txt_Par", "NewBest"});
    if (const auto* j = r.Raw("Stars"); j && (!j->is_array() || j->size() != Stars.size()))
        r.Report("Stars", "expected exactly 3 object paths");
    auto list = std::make_shared<std::vector<engine::Ref<engine::ui::Image>>>();
    r.ComponentRefs("Stars", *list);
    // The copy is queued after ComponentRefs, and the shared pointer keeps the list alive once
    // this function has returned. The double bound covers a list of the wrong length.
    r.Context().fixups.push_back([this, list] {
        for (size_t i = 0; i < Stars.size() && i < list->size(); ++i) Stars[i] = (*list)[i];
    });
    r.ObjectRef("Row", Row);
    r.Field("FullStar", FullStar);
    r.Field("EmptyStar", EmptyStar);
    r.ComponentRef("Txt_Par", Txt_Par);
    r.ObjectRef("NewBest", NewBest);
    r.Field("hold", hold);
}

void GameUI_CompleteStars::OnEnable() {
    KillTweens();
    auto* stars = GameLogic::LevelStars::Instance();
    const auto* result = stars && stars->LastResult() ? &*stars->LastResult() : nullptr;
    _shown = result ? result->stars : 0;
    engine::SceneObject* row = Row.Get();
    if (!row) return;
    row->SetActive(_shown > 0);
    // Beyond this point result cannot be null, since only a result makes _shown nonzero.
    if (_shown == 0) return;

    engine::Tweener& tw = engine::Tweener::Default();
    engine::Transform* rt = row->GetTransform();
    rt->SetLocalScale(engine::Vector3::Zero());
    _rowTween = tw.DoScale(rt, 1.0f, 0.35f).SetDelay(RowDelay).SetEase(engine::EEase::OutBack);
    // The row is fully grown at 0.45 s. With a hold of 2.6 the shrink waits another 2.15 s, so it
    // starts 2.6 s after activation and ends at 2.9 s. Storing it in _rowTween lets KillTweens
    // reach it too.
    if (hold > 0.0f)
        _rowTween.OnComplete(engine::Delegate<void()>([this] {
            if (auto* r = Row.Get())
                _rowTween = engine::Tweener::Default()
                                .DoScale(r->GetTransform(), 0.0f, 0.3f)
                                .SetDelay(hold - RowDelay - 0.35f)
                                .SetEase(engine::EEase::InBack);
        }));
    for (size_t i = 0; i < Stars.size(); ++i) {
        engine::ui::Image* img = Stars[i].Get();
        if (!img) continue;
        bool earned = static_cast<int>(i) < _shown;
        img->SetSprite(earned ? FullStar : EmptyStar);
        engine::Transform* st = img->GetGameObject()->GetTransform();
        if (!earned) {
            // An earlier showing may have left this slot at zero or partly grown, so an empty star
            // is put back to full size.
            st->SetLocalScale(engine::Vector3::One());
            continue;
        }
        st->SetLocalScale(engine::Vector3::Zero());
        _starTweens[i] = tw.DoScale(st, 1.0f, 0.3f).SetDelay(FirstStarDelay + StarStep * static_cast<float>(i)).SetEase(engine::EEase::OutBack);
    }
    if (auto* label = Txt_Par.Get()) {
        if (result->diamondLevel && result->diamondsLaidOut > 0)
            label->SetText(fmt::format("{}/{} DIAMONDS", result->diamonds, result->diamondsLaidOut));
        else
            label->SetText(fmt::format("{} SHOT{} \u00B7 PAR {}", result->shots, result->shots == 1 ? "" : "S", result->par));
    }
    if (auto* badge = NewBest.Get()) badge->SetActive(result->NewBest());
}

void GameUI_CompleteStars::KillTweens() {
    _rowTween.Kill();
    for (auto& t : _starTweens) t.Kill();
}

void GameUI_CompleteStars::OnDisable() { KillTweens(); }
