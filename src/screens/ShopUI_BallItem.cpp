/*
 * Draws one skin as a cell and turns a tap on it into a choice on its page. InitItem binds the
 * cell to a page and a record and can be repeated at will; the other methods adjust the look
 * between two such calls. Whether the cell counts as owned is cached in _isUnlock, and ClickBtn
 * goes by that cached value.
 */
#include "screens/ShopUI_BallItem.h"

#include "economy/SkinManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "screens/ScreenFields.h"
#include "screens/ShopUI_BallPage.h"
#include "screens/SkinViewUI.h"

ENGINE_REGISTER_COMPONENT(ShopUI_BallItem);

void ShopUI_BallItem::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    RequireFields(r, {"Icon", "Selected", "Equip", "BtnIcon"});
    r.ComponentRef("Icon", Icon);
    r.ComponentRef("Selected", Selected);
    r.ComponentRef("Equip", Equip);
    r.ComponentRef("BtnIcon", BtnIcon);
}

ShopUI_BallPage* ShopUI_BallItem::Page() const { return _page.Get(); }

void ShopUI_BallItem::InitItem(ShopUI_BallPage* page, Record skin) {
    // The click handler is added on the first call only. Later calls redraw the cell, and adding
    // it again would make one tap count several times.
    if (!_isInit) {
        _isInit = true;
        _skinMgr = &SkinManager::Instance();
        if (engine::ui::Image* icon = Icon.Get()) lockSpt = icon->Sprite();
        if (engine::ui::Button* b = BtnIcon.Get())
            b->OnClick() += engine::Delegate<void()>(this, &ShopUI_BallItem::ClickBtn);
    }
    _page = page;
    Data = std::move(skin);
    if (!page || !Data) return;
    const uint32_t reveal = page->CurUnlockID;
    if (engine::ui::Image* icon = Icon.Get()) {
        icon->SetSprite(_skinMgr->LoadSkinIcon(Data->Icon));
        // A skin under reveal is already owned, yet must look locked. With skin 12 owned and
        // CurUnlockID 12 the cell is grey; once CurUnlockID is back to 0, the next InitItem draws
        // it bright.
        _isUnlock = page->IsSkinUnlock(Data->ID) && Data->ID != reveal;
        icon->SetColor(_isUnlock ? engine::Color::White() : color_gray);
    }
    bool s = _skinMgr->GetCurSkinID(page->SkinType) == Data->ID && Data->ID != reveal;
    SetSelected(s);
    SetEquiped(s);
}

void ShopUI_BallItem::SetEquiped(bool state) {
    // An owned skin is brightened whatever the state, so a cell drawn grey before its skin was
    // unlocked catches up without a new InitItem.
    if (_page && Data && _page->IsSkinUnlock(Data->ID)) {
        if (engine::ui::Image* icon = Icon.Get()) icon->SetColor(engine::Color::White());
        _isUnlock = true;
    }
    if (engine::ui::Image* e = Equip.Get()) e->GetGameObject()->SetActive(state);
}

void ShopUI_BallItem::SetSelected(bool state) {
    if (engine::ui::Image* s = Selected.Get()) s->GetGameObject()->SetActive(state);
}

void ShopUI_BallItem::ShowUnlockAnim(float duration) {
    if (engine::ui::Image* icon = Icon.Get(); icon && Data && _skinMgr) {
        icon->SetSprite(_skinMgr->LoadSkinIcon(Data->Icon));
        icon->SetColor(engine::Color::White());
        // The skin won lights up with a punch of its icon.
        if (duration > 0.0f) {
            engine::Transform* t = icon->GetGameObject()->GetTransform();
            // A tween still running on the icon is killed first, so that two punches do not drive
            // the same scale.
            engine::Tweener::Default().Kill(t, true);
            engine::Tweener::Default().DoPunchScale(t, {0.3f, 0.3f, 0.0f}, duration, 8, 0.5f);
        }
    }
    _isUnlock = true;
}

void ShopUI_BallItem::ClickBtn() {
    ShopUI_BallPage* page = _page.Get();
    if (!page || !Data || !page->AcceptsTaps()) return;
    if (!_isUnlock) {
        SkinViewUI::OpenInShop(page, this);
        return;
    }
    // The choice comes first because AutoEquip equips whatever the page holds as chosen.
    page->RandomChooseItem(Data, this);
    page->AutoEquip();
}

// Data is passed by value, so InitItem moves a copy back into it and the cell keeps its skin.
void ShopUI_BallItem::RefreshItem() { InitItem(_page.Get(), Data); }

void ShopUI_BallItem::OnDestroy() {
    if (engine::ui::Button* b = BtnIcon.Get())
        b->OnClick() -= engine::Delegate<void()>(this, &ShopUI_BallItem::ClickBtn);
}
