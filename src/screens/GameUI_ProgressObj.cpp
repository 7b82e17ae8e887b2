/*
 * Loads five point images and four sprite names from scene data, then paints the row on demand
 * from the level manager's current level. Nothing is cached: each refresh derives every point
 * again from FirID and SecID.
 */
#include "screens/GameUI_ProgressObj.h"

#include <vector>

#include "level/LevelManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Image.h"
#include "screens/ScreenFields.h"

ENGINE_REGISTER_COMPONENT(GameUI_ProgressObj);

void GameUI_ProgressObj::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    RequireFields(r, {"Points", "PassedPoint", "NotPassedPoint", "PixelPoint", "DiamondPoint"});
    if (const auto* j = r.Raw("Points"); j && (!j->is_array() || j->size() != Points.size()))
        r.Report("Points", "expected exactly 5 object paths");
    // Read into a list, then hand out to the fixed slots once the references are resolved.
    auto list = std::make_shared<std::vector<engine::Ref<engine::ui::Image>>>();
    r.ComponentRefs("Points", *list);
    // The list is shared because this fixup runs after Deserialize has returned. A short list
    // leaves the remaining slots empty, and RefreshProgress skips empty slots.
    r.Context().fixups.push_back([this, list] {
        for (size_t i = 0; i < Points.size() && i < list->size(); ++i) Points[i] = (*list)[i];
    });
    r.Field("PassedPoint", PassedPoint);
    r.Field("NotPassedPoint", NotPassedPoint);
    r.Field("PixelPoint", PixelPoint);
    r.Field("DiamondPoint", DiamondPoint);
}

void GameUI_ProgressObj::RefreshProgress() {
    GameLogic::LevelID lv = GameLogic::LevelManager::Require().CurLevel();
    if (engine::ui::Image* last = Points[4].Get()) {
        last->SetSprite(lv.FirID % 2 != 0 ? PixelPoint : DiamondPoint);
        // Takes its size from the sprite just set, so it must follow SetSprite.
        last->SetNativeSize();
    }
    // SecID counts from 1: at SecID 3, points 0 and 1 show passed and 2 and 3 do not; at SecID 5
    // all four are passed.
    for (int i = 0; i < 4; ++i)
        if (engine::ui::Image* p = Points[static_cast<size_t>(i)].Get())
            p->SetSprite(i < lv.SecID - 1 ? PassedPoint : NotPassedPoint);
}
