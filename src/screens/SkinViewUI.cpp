/*
 * Fills the skin reveal screen, and turns a watched rewarded ad into an unlocked and equipped
 * skin. The static openers store what to show in static fields and then ask UIManager to open the
 * screen by name, which leads to Init once, Open each time, and SendAwardBtnOpen when the screen
 * joins the stack. Open lays out either the diamond or the ad form and starts the decline timer.
 * BtnEvnt_Buy copies the current offer into the ad callback, and Grant uses those copies one frame
 * after the reward.
 */
#include "screens/SkinViewUI.h"

#include "ads/AdController.h"
#include "ads/AnalyticEnums.h"
#include "ads/GameAnalyticMgr.h"
#include "economy/SkinManager.h"
#include "foundation/Scheduler.h"
#include "level/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "screens/ScreenFields.h"
#include "screens/ShopUI_BallItem.h"
#include "screens/ShopUI_BallPage.h"
#include "screens/SkinViewManager.h"
#include "screens/UIManager.h"

ENGINE_REGISTER_COMPONENT(SkinViewUI);

namespace {
// A null record counts as not diamond, so callers that need a skin test for null separately.
bool IsDiamondSkin(const SkinViewUI::Record& r) { return r && r->GetSkinWay == Assets::Config::EGetSkinWay::Diamond; }

// Joins the two level numbers, so FirID 2 and SecID 5 give "2-5"; without a level manager a
// default LevelID is used.
std::string LevelText() {
    GameLogic::LevelManager* lm = GameLogic::LevelManager::Instance();
    GameLogic::LevelID id = lm ? lm->CurLvSourceID() : GameLogic::LevelID{};
    return std::to_string(id.FirID) + "-" + std::to_string(id.SecID);
}
}  // namespace

void SkinViewUI::Deserialize(engine::FieldReader& r) {
    UIBase::Deserialize(r);
    RequireFields(r, {"skinImg", "ADObj", "Btn_ADbuy", "Btn_ADclose", "Btn_Close", "Img_bgInGame", "Img_bgInShop"});
    r.ComponentRef("skinImg", skinImg);
    r.ObjectRef("ADObj", ADObj);
    r.ComponentRef("Btn_ADbuy", Btn_ADbuy);
    r.ComponentRef("Btn_ADclose", Btn_ADclose);
    r.ComponentRef("Btn_Close", Btn_Close);
    r.ComponentRef("Img_bgInGame", Img_bgInGame);
    r.ComponentRef("Img_bgInShop", Img_bgInShop);
}

// The choice goes into static fields because UIManager may build the screen only during this Open
// call, so there may be no instance to write to yet.
void SkinViewUI::OpenInShop(ShopUI_BallPage* page, ShopUI_BallItem* item) {
    openInShop = true;
    shopPage = page;
    shopItem = item;
    showSkin = item ? item->Data : nullptr;
    showSkinType = page ? page->SkinType : ESkinType::Ball;
    // Open runs inside the manager's call, so the flag is set just around it. Left set, it would
    // make a later opening by name show this skin again instead of the manager's offer.
    _explicitOpening = true;
    if (UIManager* m = UIManager::Instance()) m->Open(NAME);
    _explicitOpening = false;
}

// The shop references keep their old values here; Grant reads them only when its inShop argument
// is true.
void SkinViewUI::OpenInGame(ESkinType skinType, Record skinData) {
    openInShop = false;
    showSkinType = skinType;
    showSkin = std::move(skinData);
    _explicitOpening = true;
    if (UIManager* m = UIManager::Instance()) m->Open(NAME);
    _explicitOpening = false;
}

// UIManager calls this once per screen, so each handler is attached a single time however often
// the screen opens.
void SkinViewUI::Init() {
    Btn_ADbuy->OnClick() += engine::Delegate<void()>(this, &SkinViewUI::BtnEvnt_Buy);
    Btn_ADclose->OnClick() += engine::Delegate<void()>(this, &SkinViewUI::BtnEvnt_Close);
    Btn_Close->OnClick() += engine::Delegate<void()>(this, &SkinViewUI::BtnEvnt_Close);
}

void SkinViewUI::OnDestroy() {
    for (auto* b : {Btn_ADbuy.Get(), Btn_ADclose.Get(), Btn_Close.Get()}) {
        if (!b) continue;
        b->OnClick() -= engine::Delegate<void()>(this, &SkinViewUI::BtnEvnt_Buy);
        b->OnClick() -= engine::Delegate<void()>(this, &SkinViewUI::BtnEvnt_Close);
    }
    Scheduler::Instance().RemoveTimer(Scheduler::OnScheduler(this, &SkinViewUI::ShowDecline));
}

// Repeats the removal made in OnDestroy, because a scene torn down as a whole skips OnDestroy
// while the scheduler lives on with a timer bound to this object.
SkinViewUI::~SkinViewUI() { Scheduler::Instance().RemoveTimer(Scheduler::OnScheduler(this, &SkinViewUI::ShowDecline)); }

AwardAdType SkinViewUI::AwardType() const { return openInShop ? AwardAdType::Ads_shop : AwardAdType::Ads_stage; }

// Names the ad's place from two choices: a tail gives "shop_tail_unlock" in the shop and
// "stage_tail" in the game.
std::string SkinViewUI::Place() const {
    bool tail = showSkinType == ESkinType::Tail;
    if (openInShop) return tail ? "shop_tail_unlock" : "shop_ball_unlock";
    return tail ? "stage_tail" : "stage_ball";
}

std::string SkinViewUI::ShowReportParam() const {
    if (openInShop) return showSkinType == ESkinType::Tail ? "shop_tail" : "shop_ball";
    return LevelText();
}

// _granting covers the frame between the reward and Grant; the hierarchy check covers a screen
// UIManager has already hidden.
bool SkinViewUI::AcceptsTaps() const {
    // An ad on screen blocks the input under it itself (see ShopUI::AcceptsTaps).
    return !_granting && GetGameObject()->ActiveInHierarchy();
}

void SkinViewUI::Open() {
    if (!_explicitOpening) {
        // Opened by name: the skin manager's in-game offer.
        openInShop = false;
        const auto& offer = SkinManager::Instance().LastAdSkinOffer();
        showSkinType = offer ? offer->Type : ESkinType::Ball;
        showSkin = offer ? offer->Skin : nullptr;
    }
    _granting = false;
    SkinViewManager* stage = SkinViewManager::Instance();
    skinImg->SetRenderTexture(stage ? stage->GetSkinRenderTexture() : nullptr);
    if (!showSkin) {
        engine::Log::Error("SkinViewUI: opened without a skin to show");
        return;
    }
    const bool d = IsDiamondSkin(showSkin);
    ADObj->SetActive(!d);
    Btn_Close->GetGameObject()->SetActive(d);
    Img_bgInShop->GetGameObject()->SetActive(openInShop);
    Img_bgInGame->GetGameObject()->SetActive(!openInShop);
    Scheduler& s = Scheduler::Instance();
    const Scheduler::OnScheduler decline(this, &SkinViewUI::ShowDecline);
    // Open also runs on a screen that is already open, so a timer from the earlier opening has to
    // go first; otherwise the decline button could appear before the full delay, or during a
    // diamond skin.
    s.RemoveTimer(decline);
    if (!d) {
        Btn_ADclose->GetGameObject()->SetActive(false);
        s.AddTimer(DeclineDelay, false, decline);
    }
    GameAnalyticMgr::AwardVideo(EnumName(AwardAdType::Ads_stage), EAdAnaState::showbtn, ShowReportParam());
    if (stage) {
        // The previous skin is cleared before the new one is put on the stage, as a repeated Open
        // has no Close in between.
        stage->ClearObj();
        stage->ShowSkinOjb(showSkinType, showSkin);
    }
}

void SkinViewUI::ShowDecline() {
    if (Btn_ADclose) Btn_ADclose->GetGameObject()->SetActive(true);
}

// Without the removal, a timer from this opening could fire after the screen was hidden and reveal
// the decline button early in the next one.
void SkinViewUI::Close() {
    Scheduler::Instance().RemoveTimer(Scheduler::OnScheduler(this, &SkinViewUI::ShowDecline));
    if (SkinViewManager* stage = SkinViewManager::Instance()) stage->ClearObj();
}

// UIManager calls this after Open, so showSkin already belongs to the current opening. A diamond
// skin has no ad button to announce.
void SkinViewUI::SendAwardBtnOpen() {
    if (!showSkin || IsDiamondSkin(showSkin)) return;
    if (AdController* ads = AdController::Instance()) ads->ShowRewardedBadgeView(AwardType(), Place());
}

// Click leads to BtnEvnt_Close, so a back press obeys AcceptsTaps like a tap. Returning true even
// when neither button is visible keeps UIManager::Back from passing the key to a screen below.
bool SkinViewUI::OnBack() {
    for (engine::ui::Button* b : {Btn_Close.Get(), Btn_ADclose.Get()})
        if (b && b->GetGameObject()->ActiveInHierarchy()) {
            b->Click();
            break;
        }
    return true;
}

void SkinViewUI::BtnEvnt_Close() {
    if (!AcceptsTaps()) return;
    if (UIManager* m = UIManager::Instance()) m->Close(NAME);
}

void SkinViewUI::BtnEvnt_Buy() {
    if (!AcceptsTaps() || !showSkin || IsDiamondSkin(showSkin)) return;
    // The offer lives in static fields that another opening can overwrite while the ad runs, so
    // everything the reward needs is copied here and captured by value.
    const AwardAdType type = AwardType();
    const std::string place = Place();
    const bool inShop = openInShop;
    if (!inShop) GameAnalyticMgr::Prop_Skin_Get(showSkinType, ESkinGetWay::ads_redeem, LevelText());
    GameAnalyticMgr::AwardVideo(EnumName(type), EAdAnaState::clickbtn, place);
    AdController* ads = AdController::Instance();
    if (!ads) return;
    engine::Ref<SkinViewUI> self(this);
    ESkinType kind = showSkinType;
    Record skin = showSkin;
    engine::Ref<ShopUI_BallPage> page = shopPage;
    engine::Ref<ShopUI_BallItem> item = shopItem;
    ads->ShowIncentivizedAd(
        place,
        [self, type, inShop, kind, skin, page, item](const std::string& name) {
            // The reward is accepted only under the name of the award type that was requested.
            if (name != EnumName(type)) return;
            // Set before the one-frame wait, so that neither a close tap nor a second buy tap gets
            // through until Grant has run.
            if (SkinViewUI* ui = self.Get()) ui->_granting = true;
            Scheduler::Instance().AddFrame(1, false, [self, inShop, kind, skin, page, item] {
                if (SkinViewUI* ui = self.Get()) ui->Grant(inShop, kind, skin, page, item);
            });
        },
        type, place, true);
}

// Expects a non-null skin, which BtnEvnt_Buy has checked. In the shop the page chooses and equips
// the item, if the page still exists; in the game the skin is unlocked, made current and then
// refreshed on the object.
void SkinViewUI::Grant(bool inShop, ESkinType type, Record skin, engine::Ref<ShopUI_BallPage> page,
                       engine::Ref<ShopUI_BallItem> item) {
    SkinManager& skins = SkinManager::Instance();
    if (inShop) {
        GameAnalyticMgr::Prop_Skin_Get(type, ESkinGetWay::ads_redeem, type == ESkinType::Tail ? "shop_tail" : "shop_ball");
        skins.UnlockSkin(type, skin->ID);
        if (ShopUI_BallPage* p = page.Get()) {
            p->RandomChooseItem(skin, item.Get());
            p->AutoEquip();
        }
    } else {
        skins.UnlockSkin(type, skin->ID);
        skins.SetCurSkin(type, skin->ID);
        skins.RefreshSkinObj();
    }
    _granting = false;
    // Closes through the manager directly, since BtnEvnt_Close would depend on the tap check.
    if (UIManager* m = UIManager::Instance()) m->Close(NAME);
}
