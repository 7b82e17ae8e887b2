#pragma once
#include <memory>
#include <string>

#include "foundation/config/SkinDataBase.h"
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui
class ShopUI_BallPage;
class SkinManager;

// One cell of the shop's grid (or one advertisement slot): the skin's icon, bright when owned and
// grey (color_gray) when locked or while it is the skin being revealed, with the highlight
// (`Selected`) and the equipped mark (`Equip`). A tap equips an owned skin and previews a locked
// one on the skin reveal screen.
//
// Scene data: "Icon", "Selected", "Equip" (images), "BtnIcon" (the cell's button) — paths inside
// the item's prefab, all required.
class ShopUI_BallItem : public engine::Behaviour {
public:
    using Record = std::shared_ptr<Assets::Config::SkinDataBase>;
    static inline const engine::Color color_gray{0.23529412f, 0.23529412f, 0.23529412f, 1.0f};

    engine::Ref<engine::ui::Image> Icon;
    engine::Ref<engine::ui::Image> Selected;
    engine::Ref<engine::ui::Image> Equip;
    engine::Ref<engine::ui::Button> BtnIcon;
    Record Data;

    void InitItem(ShopUI_BallPage* page, Record skin);
    void SetEquiped(bool state);
    void SetSelected(bool state);
    void ShowUnlockAnim(float duration);
    void ClickBtn();
    void RefreshItem();

    bool IsUnlock() const { return _isUnlock; }
    ShopUI_BallPage* Page() const;

    void OnDestroy() override;
    void Deserialize(engine::FieldReader& reader) override;

private:
    engine::Ref<ShopUI_BallPage> _page;
    SkinManager* _skinMgr = nullptr;
    bool _isUnlock = false;
    std::string lockSpt;
    bool _isInit = false;
};
