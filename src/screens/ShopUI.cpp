/*
 * Drives the shop's two pages, balls and tails, from one piece of shared state, CurSkinType. A
 * toggle leads to ShowPage, which sets it, swaps the pages and calls RefreshUI; the title, unlock
 * count, price, advertisement place and random draw all follow from it. SkinManager's
 * UnlockCallback calls RefreshUI too, so the numbers stay right after an unlock. CoinAdsManager
 * runs the gift button between Open and Close and reports its state to SetAdBtnState.
 */
#include "screens/ShopUI.h"

#include <fmt/format.h>

#include <string>

#include "ads/AdController.h"
#include "ads/AdEnums.h"
#include "ads/AnalyticEnums.h"
#include "ads/CoinAdsManager.h"
#include "ads/GameAnalyticMgr.h"
#include "economy/SkinManager.h"
#include "foundation/CommonString.h"
#include "foundation/config/ConfigManger.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "screens/ScreenFields.h"
#include "screens/ShopUI_BallPage.h"
#include "screens/UIManager.h"

ENGINE_REGISTER_COMPONENT(ShopUI);

void ShopUI::Deserialize(engine::FieldReader& r) {
    UIBase::Deserialize(r);
    // All of these are required because Init, ShowPage and RefreshUI use their references
    // unchecked.
    RequireFields(r, {"Btn_Close", "UnlockSkinNum", "RandomPrice", "ADDiamondCount", "Btn_RandomSkin", "Btn_GiftAD",
                      "Tgl_Ball", "Tgl_Tail", "BallPage", "TailPage", "Title", "LockUI", "Img_Adicon",
                      "Txt_AdCountdown", "Gobj_AdAwardItem"});
    r.ComponentRef("Btn_Close", Btn_Close);
    r.ComponentRef("UnlockSkinNum", UnlockSkinNum);
    r.ComponentRef("RandomPrice", RandomPrice);
    r.ComponentRef("ADDiamondCount", ADDiamondCount);
    r.ComponentRef("Btn_RandomSkin", Btn_RandomSkin);
    r.ComponentRef("Btn_GiftAD", Btn_GiftAD);
    r.ComponentRef("Tgl_Ball", Tgl_Ball);
    r.ComponentRef("Tgl_Tail", Tgl_Tail);
    r.ComponentRef("BallPage", BallPage);
    r.ComponentRef("TailPage", TailPage);
    r.ComponentRef("Title", Title);
    r.ComponentRef("LockUI", LockUI);
    r.ComponentRef("Img_Adicon", Img_Adicon);
    r.ComponentRef("Txt_AdCountdown", Txt_AdCountdown);
    r.ObjectRef("Gobj_AdAwardItem", Gobj_AdAwardItem);
}

void ShopUI::Init() {
    Btn_Close->OnClick() += engine::Delegate<void()>(this, &ShopUI::CloseUI);
    Btn_RandomSkin->OnClick() += engine::Delegate<void()>(this, &ShopUI::ClickRandom);
    Btn_GiftAD->OnClick() += engine::Delegate<void()>(this, &ShopUI::ClickAD);
    Tgl_Ball->OnValueChanged() += engine::Delegate<void(bool)>(this, &ShopUI::TglEvnt_Ball);
    Tgl_Tail->OnValueChanged() += engine::Delegate<void(bool)>(this, &ShopUI::TglEvnt_Tail);
    // Each page is told its kind before it receives the list of that kind.
    BallPage->SkinType = ESkinType::Ball;
    TailPage->SkinType = ESkinType::Tail;
    SkinManager& skins = SkinManager::Instance();
    BallPage->InitDataList(this, skins.GetSkinList(ESkinType::Ball));
    TailPage->InitDataList(this, skins.GetSkinList(ESkinType::Tail));
    // SkinManager is a singleton and can call back after this screen is gone, so the subscription
    // must be undone by Unsubscribe.
    skins.UnlockCallback += engine::Delegate<void()>(this, &ShopUI::RefreshUI);
    _subscribed = true;
    ADDiamondCount->SetText(fmt::format("+{}", ConfigManger::Instance().GameParam()->SeeADDiamond));
    LockUI->GetGameObject()->SetActive(false);
}

// Called from both OnDestroy and the destructor; the flag makes the second call harmless and
// spares a screen that never reached Init.
void ShopUI::Unsubscribe() {
    if (_subscribed) SkinManager::Instance().UnlockCallback -= engine::Delegate<void()>(this, &ShopUI::RefreshUI);
    _subscribed = false;
}

void ShopUI::OnDestroy() {
    Unsubscribe();
    CoinAdsManager::Instance().ClearAdBtn();
}

ShopUI::~ShopUI() { Unsubscribe(); }

void ShopUI::Open() {
    _closing = false;
    // CurSkinType survives closing, so the shop reopens on the page last shown.
    SelectPage(CurSkinType);
    GameAnalyticMgr::FuncOpenShop();
    engine::Ref<ShopUI> self(this);
    // Lends the button and countdown label to the ads manager until ClearAdBtn. The callback holds
    // a Ref, so a late call after the screen's end does nothing.
    CoinAdsManager::Instance().SetAdBtn(Btn_GiftAD.Get(), Txt_AdCountdown.Get(), [self](bool state) {
        if (ShopUI* s = self.Get()) s->SetAdBtnState(state);
    });
    // The banner stays hidden while the shop is open; Close brings it back.
    if (AdController* ads = AdController::Instance()) ads->HideBannerAd();
}

// Both branches end in ShowPage, so the page is set up and its labels refreshed on every opening,
// even when the toggle does not change.
void ShopUI::SelectPage(ESkinType kind) {
    engine::ui::Toggle* t = kind == ESkinType::Tail ? Tgl_Tail.Get() : Tgl_Ball.Get();
    // A toggle already on raises nothing when set on again: call its handler directly.
    if (t->IsOn())
        kind == ESkinType::Tail ? TglEvnt_Tail(true) : TglEvnt_Ball(true);
    else
        t->SetIsOn(true);
}

void ShopUI::Close() {
    CoinAdsManager::Instance().ClearAdBtn();
    if (AdController* ads = AdController::Instance()) ads->ShowBannerAd();
}

// Any kind other than Tail counts as Ball, here and in the rest of the screen.
ShopUI_BallPage* ShopUI::CurPage() const { return (CurSkinType == ESkinType::Tail ? TailPage : BallPage).Get(); }

bool ShopUI::AcceptsTaps() const {
    if (_closing || !GetGameObject()->ActiveInHierarchy()) return false;
    // An ad on screen blocks the input under it itself; a rewarded request that never showed must
    // not leave the shop deaf, so the ad controller's pending request is no reason here.
    ShopUI_BallPage* p = CurPage();
    // Taps also wait while the current page plays its unlock animation, so a second draw or a
    // close cannot cut into it.
    return !(p && p->isShowingUnlockAnimation);
}

void ShopUI::SetLockUI(bool on) {
    if (engine::ui::Image* l = LockUI.Get()) l->GetGameObject()->SetActive(on);
}

void ShopUI::TglEvnt_Ball(bool state) {
    // The toggle going off is ignored; the one going on does the whole swap.
    if (state) ShowPage(ESkinType::Ball);
}

void ShopUI::TglEvnt_Tail(bool state) {
    if (state) ShowPage(ESkinType::Tail);
}

void ShopUI::ShowPage(ESkinType kind) {
    ESkinType before = CurSkinType;
    // Set before the calls below, since RefreshUI and SendAwardBtnOpen read it.
    CurSkinType = kind;
    ShopUI_BallPage* shown = (kind == ESkinType::Tail ? TailPage : BallPage).Get();
    ShopUI_BallPage* hidden = (kind == ESkinType::Tail ? BallPage : TailPage).Get();
    hidden->GetGameObject()->SetActive(false);
    shown->GetGameObject()->SetActive(true);
    // Set up only after it has been made active.
    shown->Init();
    RefreshUI();
    // The place name depends on the kind, so the badge view is reported again after a switch from
    // balls to tails, but not when the same page is shown again.
    if (before != CurSkinType) SendAwardBtnOpen();
}

void ShopUI::RefreshUI() {
    SkinManager& skins = SkinManager::Instance();
    UnlockSkinNum->SetText(skins.GetUnlockNumString(CurSkinType));
    Title->SetText(CommonString::GetStringByID(CurSkinType == ESkinType::Tail ? 4 : 3));
    int price = skins.GetRandomPrice(CurSkinType);
    // A price of 0 or less means there is no draw to offer: the button goes, and the price label
    // is left untouched.
    Btn_RandomSkin->GetGameObject()->SetActive(price > 0);
    if (price > 0) RandomPrice->SetText(std::to_string(price));
}

void ShopUI::ClickRandom() {
    if (!AcceptsTaps()) return;
    // Reports the tap itself, whatever the draw brings; a purchase is reported separately by
    // ReportRandomPurchase.
    GameAnalyticMgr::Func_RandomSkin(CurSkinType);
    if (ShopUI_BallPage* p = CurPage()) p->RandomSkin();
}

void ShopUI::ClickAD() {
    if (!AcceptsTaps()) return;
    CoinAdsManager::Instance().ClickSeeAD(AwardAdType::Ads_shop,
                                          CurSkinType == ESkinType::Tail ? "shop_tail_diamond" : "shop_ball_diamond");
}

void ShopUI::SetAdBtnState(bool state) {
    if (Gobj_AdAwardItem) Gobj_AdAwardItem->SetActive(state);
    // When the advertisement is not available the icon turns light grey, 200 / 255 or about 0.78
    // per channel, and the award item is hidden.
    if (engine::ui::Image* icon = Img_Adicon.Get())
        icon->SetColor(state ? engine::Color::White() : engine::Color{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1.0f});
}

void ShopUI::CloseUI() {
    if (!AcceptsTaps()) return;
    // Refuses further taps, a second close among them, until Open clears the flag.
    _closing = true;
    // Has SkinManager refresh the skin object before the shop goes away.
    SkinManager::Instance().RefreshSkinObj();
    if (UIManager* m = UIManager::Instance()) m->Close(NAME);
}

void ShopUI::SendAwardBtnOpen() {
    if (AdController* ads = AdController::Instance())
        ads->ShowRewardedBadgeView(AwardAdType::Ads_shop,
                                   CurSkinType == ESkinType::Tail ? "shop_tail_diamond" : "shop_ball_diamond");
}

// One purchase makes two reports, the diamonds spent and the skin gained. The kind is passed in
// instead of read from CurSkinType, so the report does not depend on the page on show.
void ShopUI::ReportRandomPurchase(ESkinType kind, int price) {
    bool tail = kind == ESkinType::Tail;
    GameAnalyticMgr::Prop_Diamond_Use(price, tail ? EUseDiamondWay::purchase_tail : EUseDiamondWay::purchase_ball);
    GameAnalyticMgr::Prop_Skin_Get(kind, ESkinGetWay::diamond_redeem, tail ? "shop_tail" : "shop_ball");
}
