#pragma once
#include "economy/ESkinType.h"
#include "screens/UIBase.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine::ui
class ShopUI_BallPage;

// The skin shop: a page per kind (ball, tail) chosen by two toggles, the owned count, the random
// purchase with its price (hidden once every skin of the kind is owned), and the daily free
// diamonds for a rewarded ad (CoinAdsManager). The banner is hidden while the shop is open. The
// player's ball changes its model when the shop closes, once, to what was equipped.
//
// Taps do nothing while a random purchase runs (LockUI also covers the screen) and from the close
// button's press on; while an ad is up its overlay takes every touch.
//
// Scene data: "Btn_Close", "UnlockSkinNum", "RandomPrice", "ADDiamondCount", "Btn_RandomSkin",
// "Btn_GiftAD", "Tgl_Ball", "Tgl_Tail", "BallPage", "TailPage", "Title", "LockUI",
// "Img_Adicon", "Txt_AdCountdown", "Gobj_AdAwardItem" — paths inside the screen, all required.
class ShopUI : public UIBase {
public:
    static constexpr const char* NAME = "ShopUI";
    // The page to show when the shop opens; the HUD sets it before opening.
    static inline ESkinType CurSkinType = ESkinType::Ball;

    engine::Ref<engine::ui::Button> Btn_Close;
    engine::Ref<engine::ui::Text> UnlockSkinNum;
    engine::Ref<engine::ui::Text> RandomPrice;
    engine::Ref<engine::ui::Text> ADDiamondCount;
    engine::Ref<engine::ui::Button> Btn_RandomSkin;
    engine::Ref<engine::ui::Button> Btn_GiftAD;
    engine::Ref<engine::ui::Toggle> Tgl_Ball;
    engine::Ref<engine::ui::Toggle> Tgl_Tail;
    engine::Ref<ShopUI_BallPage> BallPage;
    engine::Ref<ShopUI_BallPage> TailPage;
    engine::Ref<engine::ui::Text> Title;
    engine::Ref<engine::ui::Image> LockUI;
    engine::Ref<engine::ui::Image> Img_Adicon;
    engine::Ref<engine::ui::Text> Txt_AdCountdown;
    engine::Ref<engine::SceneObject> Gobj_AdAwardItem;

    void Init() override;
    void Open() override;
    void Close() override;
    void SendAwardBtnOpen() override;

    void TglEvnt_Ball(bool state);
    void TglEvnt_Tail(bool state);
    void RefreshUI();
    void ClickRandom();
    void ClickAD();
    void SetAdBtnState(bool state);
    void CloseUI();

    ShopUI_BallPage* CurPage() const;
    // Open, not closing and no random purchase running.
    bool AcceptsTaps() const;
    // The random purchase's shield over the screen.
    void SetLockUI(bool on);
    // Reports of a random purchase paid with `price` diamonds.
    void ReportRandomPurchase(ESkinType kind, int price);

    void OnDestroy() override;
    ~ShopUI() override;
    void Deserialize(engine::FieldReader& reader) override;

private:
    void SelectPage(ESkinType kind);
    // Shows the page of `kind` (filled anew) and hides the other; the toggles' common handler.
    void ShowPage(ESkinType kind);
    void Unsubscribe();
    bool _subscribed = false;
    bool _closing = false;
};
