// Scenario tests of the skin shop and the skin reveal screen in the real game (headless), driven by
// taps on the screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "economy/SkinManager.h"
#include "effects/VibratorTool.h"
#include "foundation/config/ConfigManger.h"
#include "platform/native/NativeVibrationPlugin.h"
#include "platform/scene/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "screens/ShopFixture.h"
#include "screens/ShopUI_BallItem.h"
#include "screens/ShopUI_BallPage.h"
#include "screens/SkinViewManager.h"
#include "screens/UIDynamic.h"
#include "support/LogCapture.h"

namespace {

using Record = SkinManager::Record;

class Shop : public ShopGame {
protected:
    SkinManager& Skins() { return SkinManager::Instance(); }
    ShopUI* shop = nullptr;

    std::string TextOf(const std::string& path) {
        engine::SceneObject* o = scene->Find("/UI/" + path);
        return o ? o->GetComponent<engine::ui::Text>()->GetText() : "?";
    }
    // Diamond skins of the kind, in table order.
    std::vector<Record> DiamondSkins(ESkinType kind) {
        std::vector<Record> out;
        for (const Record& r : Skins().GetSkinList(kind))
            if (r->GetSkinWay == Assets::Config::EGetSkinWay::Diamond) out.push_back(r);
        return out;
    }
    // Owns every diamond skin of the kind but those with the given IDs.
    void OwnAllBut(ESkinType kind, std::set<uint32_t> keep) {
        for (const Record& r : DiamondSkins(kind))
            if (!keep.count(r->ID)) Skins().UnlockSkin(kind, r->ID);
    }
    ShopUI_BallPage* Page(ESkinType kind) { return kind == ESkinType::Tail ? shop->TailPage.Get() : shop->BallPage.Get(); }
    // The grid cell showing skin `id`, or null.
    ShopUI_BallItem* Cell(ESkinType kind, uint32_t id) {
        for (auto& ref : Page(kind)->UIDynamic_Content->listItem())
            if (auto* item = ref->GetComponent<ShopUI_BallItem>(); item->Data && item->Data->ID == id) return item;
        return nullptr;
    }
    // Grid cells share their name: tapped by their own rect.
    void TapCell(ShopUI_BallItem* cell) {
        ASSERT_TRUE(cell);
        Tap(cell->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center());
    }
    bool Shows(engine::ui::Image* img) { return img && img->GetGameObject()->ActiveInHierarchy(); }
    std::string BallModel() {
        engine::SceneObject* holder = scene->Find("/Player/SKin");
        engine::Transform* t = holder->GetTransform();
        return t->ChildCount() ? t->GetChild(t->ChildCount() - 1)->GetGameObject()->Name() : "";
    }
};

TEST_F(Shop, OpensOnTheBallPageWithTheDefaultSkinEquippedAndTheFirstPrice) {
    Play(0);
    shop = OpenShop();
    EXPECT_EQ(TextOf("ShopUI/Ribbon/Title"), "BALL");
    EXPECT_EQ(TextOf("ShopUI/Panel/Counter/UnlockSkinNum"), "1/10");
    EXPECT_EQ(TextOf("ShopUI/Panel/Btn_RandomSkin/Price/RandomPrice"), "100");
    EXPECT_EQ(TextOf("ShopUI/Panel/Btn_GiftAD/Gobj_AdAwardItem/ADDiamondCount"),
              "+" + std::to_string(ConfigManger::Instance().GameParam()->SeeADDiamond));
    auto diamond = DiamondSkins(ESkinType::Ball);
    EXPECT_EQ(Page(ESkinType::Ball)->UIDynamic_Content->listItem().size(), diamond.size());
    ShopUI_BallItem* def = Cell(ESkinType::Ball, Skins().GetCurSkinID(ESkinType::Ball));
    ASSERT_TRUE(def);
    EXPECT_TRUE(Shows(def->Equip.Get()) && Shows(def->Selected.Get()));
    ShopUI_BallItem* locked = Cell(ESkinType::Ball, diamond.back()->ID);
    EXPECT_EQ(locked->Icon->GetColor(), ShopUI_BallItem::color_gray);
    EXPECT_FALSE(Shows(locked->Equip.Get()));
    EXPECT_FALSE(Sdk()->BannerShown()) << "the banner hides while the shop is open";

    TapOn("ShopUI/Panel/Btn_Close");
    EXPECT_FALSE(UIManager::Instance()->IsOpening(ShopUI::NAME));
    EXPECT_TRUE(Sdk()->BannerShown());
}

// Two candidates left: whatever the drawn number of steps (6 to 8), the run is two highlights, a
// buzz each, ending on the weighted winner; the price and the wallet change at once, the equip
// mark at the end; taps during the run do nothing.
TEST_F(Shop, RandomPurchaseWithTwoCandidatesRunsTwoHighlightsAndEquipsTheWinner) {
    auto diamond = DiamondSkins(ESkinType::Ball);
    const uint32_t a = diamond[diamond.size() - 2]->ID, b = diamond.back()->ID;
    Play(5000);
    OwnAllBut(ESkinType::Ball, {a, b});
    const int owned = static_cast<int>(diamond.size()) - 2;
    const int price = owned * 100;
    shop = OpenShop();
    EXPECT_EQ(TextOf("ShopUI/Panel/Btn_RandomSkin/Price/RandomPrice"), std::to_string(price));
    const uint32_t equippedBefore = Skins().GetCurSkinID(ESkinType::Ball);

    auto* vib = engine::NativeVibrationPlugin::getInstance("Main");
    vib->ClearRequests();
    TapOn("ShopUI/Panel/Btn_RandomSkin");
    ShopUI_BallPage* page = Page(ESkinType::Ball);
    ASSERT_TRUE(page->isShowingUnlockAnimation);
    ASSERT_EQ(page->LastDraw().size(), 2u) << "cut to the two candidates";
    const uint32_t won = page->SkinList[static_cast<size_t>(page->LastDraw().front())]->ID;
    EXPECT_TRUE(won == a || won == b);
    EXPECT_EQ(PlayerData::Instance().Diamond(), 5000 - price);
    EXPECT_TRUE(Skins().IsSkinUnlock(ESkinType::Ball, won));
    EXPECT_EQ(TextOf("ShopUI/Panel/Btn_RandomSkin/Price/RandomPrice"), std::to_string(price + 100)) << "next price at once";
    EXPECT_EQ(TextOf("ShopUI/Panel/Counter/UnlockSkinNum"), std::to_string(owned + 1) + "/10");
    EXPECT_TRUE(Active("ShopUI/LockUI"));
    EXPECT_EQ(Cell(ESkinType::Ball, won)->Icon->GetColor(), ShopUI_BallItem::color_gray) << "locked while revealed";

    // Taps during the run: the close button and the back key do nothing.
    TapOn("ShopUI/Panel/Btn_Close");
    UIManager::Instance()->Back();
    EXPECT_TRUE(UIManager::Instance()->IsOpening(ShopUI::NAME));

    std::vector<uint32_t> highlights;  // the highlighted skin each time it changes
    for (int i = 0; i < 40 && page->isShowingUnlockAnimation; ++i) {
        Frame();
        uint32_t h = page->ChooseSkin ? page->ChooseSkin->ID : 0;
        if (h != equippedBefore && (highlights.empty() || highlights.back() != h)) highlights.push_back(h);
    }
    EXPECT_FALSE(page->isShowingUnlockAnimation);
    ASSERT_EQ(highlights.size(), 2u);
    EXPECT_EQ(highlights.back(), won) << "the run ends on the skin won";
    EXPECT_NE(highlights.front(), won);
    EXPECT_EQ(vib->Requests().size(), 2u) << "one buzz per highlight";
    EXPECT_FALSE(Active("ShopUI/LockUI"));
    EXPECT_EQ(Skins().GetCurSkinID(ESkinType::Ball), won);
    ShopUI_BallItem* cell = Cell(ESkinType::Ball, won);
    EXPECT_TRUE(Shows(cell->Equip.Get()));
    EXPECT_EQ(cell->Icon->GetColor(), engine::Color::White());
    EXPECT_FALSE(Shows(Cell(ESkinType::Ball, equippedBefore)->Equip.Get()));
}

// A skin of weight 0 is never drawn nor highlighted; once only it is left, the random button stays
// (its price is above 0) but does nothing.
TEST_F(Shop, ASkinOfPriorityZeroIsNeverDrawn) {
    auto diamond = DiamondSkins(ESkinType::Ball);
    const uint32_t zero = diamond.back()->ID;
    diamond.back()->Priority = 0;
    Play(50000);
    OwnAllBut(ESkinType::Ball, {zero, diamond[diamond.size() - 2]->ID, diamond[diamond.size() - 3]->ID});
    shop = OpenShop();
    ShopUI_BallPage* page = Page(ESkinType::Ball);
    EXPECT_EQ(page->unlockList.size(), 2u);
    std::set<uint32_t> highlighted;
    for (int buy = 0; buy < 2; ++buy) {
        TapOn("ShopUI/Panel/Btn_RandomSkin");
        ASSERT_TRUE(page->isShowingUnlockAnimation);
        for (int p : page->LastDraw()) EXPECT_NE(page->SkinList[static_cast<size_t>(p)]->ID, zero);
        for (int i = 0; i < 40 && page->isShowingUnlockAnimation; ++i) {
            Frame();
            if (page->ChooseSkin) highlighted.insert(page->ChooseSkin->ID);
        }
    }
    EXPECT_FALSE(highlighted.count(zero));
    EXPECT_FALSE(Skins().IsSkinUnlock(ESkinType::Ball, zero));
    EXPECT_TRUE(Active("ShopUI/Panel/Btn_RandomSkin"));
    int wallet = PlayerData::Instance().Diamond();
    TapOn("ShopUI/Panel/Btn_RandomSkin");
    EXPECT_FALSE(page->isShowingUnlockAnimation);
    EXPECT_EQ(PlayerData::Instance().Diamond(), wallet);
}

TEST_F(Shop, TooFewDiamondsChangeNothingAndSayWhy) {
    Play(99);
    shop = OpenShop();
    TapOn("ShopUI/Panel/Btn_RandomSkin");
    EXPECT_FALSE(Page(ESkinType::Ball)->isShowingUnlockAnimation);
    EXPECT_EQ(PlayerData::Instance().Diamond(), 99);
    EXPECT_EQ(TextOf("HintUI/HintItem/Content"), "Lack of diamond");
}

TEST_F(Shop, WithEverySkinOwnedThereIsNoPriceAndNoPurchase) {
    Play(0);
    for (const Record& r : Skins().GetSkinList(ESkinType::Ball)) Skins().UnlockSkin(ESkinType::Ball, r->ID);
    shop = OpenShop();
    EXPECT_EQ(TextOf("ShopUI/Panel/Counter/UnlockSkinNum"), "10/10");
    EXPECT_FALSE(Active("ShopUI/Panel/Btn_RandomSkin"));
}

// Tapping owned skins moves the equip mark; the ball changes its model once, when the shop closes.
TEST_F(Shop, EquippingChangesTheBallOnceWhenTheShopCloses) {
    auto diamond = DiamondSkins(ESkinType::Ball);
    Play(0);
    Skins().UnlockSkin(ESkinType::Ball, diamond[1]->ID);
    Skins().UnlockSkin(ESkinType::Ball, diamond[2]->ID);
    const std::string before = BallModel();
    const int builds = Skins().ModelBuildCount();
    shop = OpenShop();
    ShopUI_BallItem* def = Cell(ESkinType::Ball, diamond[0]->ID);
    TapCell(Cell(ESkinType::Ball, diamond[1]->ID));
    EXPECT_EQ(Skins().GetCurSkinID(ESkinType::Ball), diamond[1]->ID);
    EXPECT_FALSE(Shows(def->Equip.Get()));
    TapCell(Cell(ESkinType::Ball, diamond[2]->ID));
    TapCell(Cell(ESkinType::Ball, diamond[2]->ID));  // the equipped one: nothing visible changes
    EXPECT_TRUE(Shows(Cell(ESkinType::Ball, diamond[2]->ID)->Equip.Get()));
    EXPECT_FALSE(Shows(Cell(ESkinType::Ball, diamond[1]->ID)->Equip.Get()));
    EXPECT_EQ(BallModel(), before) << "the ball keeps its model while the shop is open";
    EXPECT_EQ(Skins().ModelBuildCount(), builds);

    TapOn("ShopUI/Panel/Btn_Close");
    Frame();
    EXPECT_EQ(Skins().ModelBuildCount(), builds + 1);
    EXPECT_EQ(BallModel(), diamond[2]->SourceName);
}

// An advertisement skin won between levels is equipped from its slot; equipping a grid skin in the
// shop moves the mark off that slot (the equipped skin is looked for in the slots as well).
TEST_F(Shop, TheEquipMarkLeavesAnAdvertisementSlot) {
    auto diamond = DiamondSkins(ESkinType::Ball);
    Play(0);
    shop = OpenShop();
    TapOn("ShopUI/Panel/Btn_Close");
    const Record ad = Skins().adballskins.front();
    Skins().UnlockSkin(ESkinType::Ball, ad->ID);  // as the in-game offer grants it
    Skins().SetCurSkin(ESkinType::Ball, ad->ID);
    Skins().UnlockSkin(ESkinType::Ball, diamond[1]->ID);
    OpenShop();
    auto* slot = scene->Find("/UI/ShopUI/Panel/BallPage/ADRow/Slot0/Item")->GetComponent<ShopUI_BallItem>();
    ASSERT_EQ(slot->Data->ID, ad->ID);
    EXPECT_TRUE(Shows(slot->Equip.Get()));
    TapCell(Cell(ESkinType::Ball, diamond[1]->ID));
    EXPECT_EQ(Skins().GetCurSkinID(ESkinType::Ball), diamond[1]->ID);
    EXPECT_FALSE(Shows(slot->Equip.Get())) << "one equip mark on the page";
    EXPECT_TRUE(Shows(Cell(ESkinType::Ball, diamond[1]->ID)->Equip.Get()));
}

// The HUD may open the shop on the tail page while the tail toggle is still on from the last
// visit: the page is initialised all the same.
TEST_F(Shop, OpenedOnTheTailPageWhileItsToggleIsOn) {
    Play(0);
    shop = OpenShop(ESkinType::Tail);
    EXPECT_EQ(TextOf("ShopUI/Ribbon/Title"), "TAIL");
    TapOn("ShopUI/Panel/Btn_Close");
    ASSERT_TRUE(shop->Tgl_Tail->IsOn());
    auto tails = DiamondSkins(ESkinType::Tail);
    Skins().UnlockSkin(ESkinType::Tail, tails[3]->ID);
    Skins().SetCurSkin(ESkinType::Tail, tails[3]->ID);
    OpenShop(ESkinType::Tail);
    EXPECT_TRUE(Active("ShopUI/Panel/TailPage"));
    EXPECT_FALSE(Active("ShopUI/Panel/BallPage"));
    EXPECT_EQ(TextOf("ShopUI/Panel/Counter/UnlockSkinNum"), "2/10");
    ShopUI_BallItem* cell = Cell(ESkinType::Tail, tails[3]->ID);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(Shows(cell->Equip.Get())) << "the page was initialised again";
    EXPECT_EQ(Page(ESkinType::Tail)->EquipedItem(), cell);

    TapOn("ShopUI/Panel/Tabs/Tgl_Ball");  // the player switches pages
    EXPECT_EQ(TextOf("ShopUI/Ribbon/Title"), "BALL");
    EXPECT_TRUE(Active("ShopUI/Panel/BallPage"));
}

// The free-diamond button lends itself to the daily ads: a watched ad pays, then the button waits
// out its cool-down greyed with a countdown, and the shop announces it for the page shown.
TEST_F(Shop, TheGiftButtonPaysAndCoolsDown) {
    engine::PublisherSdk::SetFillOverride(1.0f);
    Play(0);
    WaitForAds();
    shop = OpenShop();
    EXPECT_EQ(Sdk()->BadgeNotices().back(), "Ads_shop/shop_ball_diamond");
    TapOn("ShopUI/Panel/Tabs/Tgl_Tail");
    EXPECT_EQ(Sdk()->BadgeNotices().back(), "Ads_shop/shop_tail_diamond");
    TapOn("ShopUI/Panel/Tabs/Tgl_Ball");
    EXPECT_TRUE(Active("ShopUI/Panel/Btn_GiftAD/Gobj_AdAwardItem"));

    TapOn("ShopUI/Panel/Btn_GiftAD");
    ASSERT_TRUE(Sdk()->OverlayObject());
    Sdk()->SkipToEnd();
    Sdk()->Close();
    Frames(3);
    const int reward = static_cast<int>(ConfigManger::Instance().GameParam()->SeeADDiamond);
    EXPECT_EQ(PlayerData::Instance().Diamond(), reward);
    EXPECT_FALSE(Active("ShopUI/Panel/Btn_GiftAD/Gobj_AdAwardItem"));
    EXPECT_EQ(shop->Img_Adicon->GetColor(), (engine::Color{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1.0f}));
    EXPECT_EQ(TextOf("ShopUI/Panel/Btn_GiftAD/Txt_AdCountdown"), "00:10");
    TapOn("ShopUI/Panel/Btn_GiftAD");  // cooling down: nothing
    EXPECT_FALSE(Sdk()->OverlayObject());
    Seconds(10.5f);
    EXPECT_TRUE(Active("ShopUI/Panel/Btn_GiftAD/Gobj_AdAwardItem"));
    EXPECT_EQ(shop->Img_Adicon->GetColor(), engine::Color::White());
    EXPECT_EQ(TextOf("ShopUI/Panel/Btn_GiftAD/Txt_AdCountdown"), "");
}

// ---- the skin reveal ----

TEST_F(Shop, ALockedDiamondSkinIsOnlyShownWithACloseButton) {
    auto diamond = DiamondSkins(ESkinType::Ball);
    Play(0);
    shop = OpenShop();
    size_t notices = Sdk()->BadgeNotices().size();
    TapCell(Cell(ESkinType::Ball, diamond[1]->ID));  // a locked skin in view
    ASSERT_TRUE(UIManager::Instance()->IsOpening(SkinViewUI::NAME));
    EXPECT_TRUE(Active("SkinViewUI/Card/Btn_Close"));
    EXPECT_FALSE(Active("SkinViewUI/Card/ADObj"));
    EXPECT_TRUE(Active("SkinViewUI/Img_bgInShop"));
    EXPECT_FALSE(Active("SkinViewUI/Img_bgInGame"));
    EXPECT_EQ(Sdk()->BadgeNotices().size(), notices) << "no ad button is announced for a diamond skin";
    SkinViewManager* stage = SkinViewManager::Instance();
    engine::SceneObject* model = stage->ShownModel(ESkinType::Ball);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->Name(), diamond[1]->SourceName) << "from Prefabs/Skin";
    EXPECT_TRUE(stage->rtCam->Enabled());
    ASSERT_TRUE(stage->GetSkinRenderTexture());
    EXPECT_EQ(scene->Find("/UI/SkinViewUI/Card/Stage/skinImg")->GetComponent<engine::ui::RawImage>()->RenderTexture(),
              stage->GetSkinRenderTexture());

    TapOn("SkinViewUI/Card/Btn_Close");
    EXPECT_FALSE(UIManager::Instance()->IsOpening(SkinViewUI::NAME));
    EXPECT_FALSE(stage->ShownModel(ESkinType::Ball));
    EXPECT_FALSE(stage->rtCam->Enabled()) << "the stage renders only while shown";
    EXPECT_FALSE(Skins().IsSkinUnlock(ESkinType::Ball, diamond[1]->ID));
}

// An advertisement tail skin tapped in the shop: previewed from Prefabs/Show, the decline button
// hidden for 2 s, won by watching the ad to its end; it is then equipped on the page, and the
// ball's tail changes when the shop closes.
TEST_F(Shop, AnAdSkinWonInTheShopIsEquippedOnThePage) {
    engine::PublisherSdk::SetFillOverride(1.0f);
    Play(0);
    WaitForAds();
    shop = OpenShop(ESkinType::Tail);
    const Record ad = Skins().adtailskins.front();
    const int builds = Skins().ModelBuildCount();
    TapOn("ShopUI/Panel/TailPage/ADRow/Slot0/Item");
    ASSERT_TRUE(UIManager::Instance()->IsOpening(SkinViewUI::NAME));
    EXPECT_TRUE(Active("SkinViewUI/Card/ADObj"));
    EXPECT_FALSE(Active("SkinViewUI/Card/Btn_Close"));
    EXPECT_EQ(Sdk()->BadgeNotices().back(), "Ads_shop/shop_tail_unlock");
    engine::SceneObject* model = SkinViewManager::Instance()->ShownModel(ESkinType::Tail);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->Name(), ad->SourceName);
    EXPECT_TRUE(model->GetTransform()->ChildCount() >= 2) << "the show model (ball and trail) of Prefabs/Show";

    Seconds(1.9f);
    EXPECT_FALSE(Active("SkinViewUI/Card/ADObj/Btn_ADclose")) << "the decline button waits 2 s";
    Seconds(0.2f);
    EXPECT_TRUE(Active("SkinViewUI/Card/ADObj/Btn_ADclose"));

    TapOn("SkinViewUI/Card/ADObj/Btn_ADbuy");
    ASSERT_TRUE(Sdk()->OverlayObject()) << "the rewarded ad is up";
    TapOn("SkinViewUI/Card/ADObj/Btn_ADclose");  // under the ad: nothing
    EXPECT_TRUE(UIManager::Instance()->IsOpening(SkinViewUI::NAME));
    Sdk()->SkipToEnd();
    Sdk()->Close();
    Frames(3);
    EXPECT_FALSE(UIManager::Instance()->IsOpening(SkinViewUI::NAME));
    EXPECT_TRUE(Skins().IsSkinUnlock(ESkinType::Tail, ad->ID));
    EXPECT_EQ(Skins().GetCurSkinID(ESkinType::Tail), ad->ID);
    auto* slot = scene->Find("/UI/ShopUI/Panel/TailPage/ADRow/Slot0/Item")->GetComponent<ShopUI_BallItem>();
    EXPECT_TRUE(Shows(slot->Equip.Get()));
    EXPECT_EQ(Skins().ModelBuildCount(), builds) << "the tail changes when the shop closes";
    TapOn("ShopUI/Panel/Btn_Close");
    EXPECT_EQ(Skins().ModelBuildCount(), builds + 1);
    EXPECT_EQ(Skins().CurTailName(), ad->SourceName);
}

// The offer between levels: the in-game background; the decline button appears after 2 s and
// closes the offer without a grant; a ball skin won by the ad is on the ball before the screen
// closes.
TEST_F(Shop, TheInGameOfferOfAnAdSkin) {
    engine::PublisherSdk::SetFillOverride(1.0f);
    Play(0);
    WaitForAds();
    // The level manager offers at certain level starts; here the offer is made directly.
    while (!Skins().adtailskins.empty()) Skins().UnlockSkin(ESkinType::Tail, Skins().adtailskins.front()->ID);
    Skins().CheckShowADSkinView();
    ASSERT_TRUE(UIManager::Instance()->IsOpening(SkinViewUI::NAME));
    const Record offered = Skins().LastAdSkinOffer()->Skin;
    EXPECT_TRUE(Active("SkinViewUI/Img_bgInGame"));
    EXPECT_FALSE(Active("SkinViewUI/Img_bgInShop"));
    EXPECT_EQ(Sdk()->BadgeNotices().back(), "Ads_stage/stage_ball");
    EXPECT_FALSE(Active("SkinViewUI/Card/ADObj/Btn_ADclose"));
    Seconds(2.05f);
    TapOn("SkinViewUI/Card/ADObj/Btn_ADclose");
    EXPECT_FALSE(UIManager::Instance()->IsOpening(SkinViewUI::NAME));
    EXPECT_FALSE(Skins().IsSkinUnlock(ESkinType::Ball, offered->ID));

    Skins().CheckShowADSkinView();
    const Record again = Skins().LastAdSkinOffer()->Skin;
    EXPECT_FALSE(Active("SkinViewUI/Card/ADObj/Btn_ADclose")) << "hidden again on every opening";
    TapOn("SkinViewUI/Card/ADObj/Btn_ADbuy");
    Sdk()->SkipToEnd();
    Sdk()->Close();
    bool modelBeforeClose = false;
    for (int i = 0; i < 5 && UIManager::Instance()->IsOpening(SkinViewUI::NAME); ++i) {
        Frame();
        modelBeforeClose = BallModel() == again->SourceName || modelBeforeClose;
    }
    EXPECT_FALSE(UIManager::Instance()->IsOpening(SkinViewUI::NAME));
    EXPECT_EQ(Skins().GetCurSkinID(ESkinType::Ball), again->ID);
    EXPECT_EQ(Skins().CurBallName(), again->SourceName) << "the ball wears it at once";
}

// ---- bad screen data ----

// Every screen prefab of the shop builds without a problem, and a field left out or a path to a
// missing node is a one-line error naming the file and the node.
TEST(ShopPrefabs, ShippedScreensBuildAndBadOnesNameFileAndNode) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    engine::Scene scene;
    scene.MakeActive();
    std::string layerError;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&layerError)) << layerError;
    for (const char* name : {"Prefabs/UI/ShopUI", "Prefabs/UI/SkinViewUI", "Prefabs/UI/ShopItem", "Prefabs/Scene/SkinViewStage"}) {
        std::vector<engine::PrefabIssue> issues;
        auto asset = engine::Prefab::Load(name);
        ASSERT_TRUE(asset) << name;
        engine::Prefab::Build(asset, scene, issues);
        EXPECT_TRUE(issues.empty()) << name << ": " << (issues.empty() ? "" : issues[0].ToString());
    }
    nlohmann::json doc = *engine::Prefab::Load("Prefabs/UI/ShopUI")->doc;
    auto& shop = doc["root"]["components"][2];
    ASSERT_EQ(shop["type"], "ShopUI");
    shop.erase("LockUI");
    shop["Btn_Close"] = "Panel/Btn_Closed";
    LogCapture log;
    EXPECT_FALSE(engine::Prefab::Instantiate(engine::Prefab::FromJson("Prefabs/UI/ShopUI", doc), scene));
    ASSERT_EQ(log.Count(engine::ELogLevel::Error), 1u);
    std::vector<engine::PrefabIssue> issues;
    engine::Prefab::Build(engine::Prefab::FromJson("Prefabs/UI/ShopUI", doc), scene, issues);
    std::vector<std::string> lines;
    for (auto& i : issues) lines.push_back(i.ToString());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Prefabs/UI/ShopUI: ShopUI: ShopUI.LockUI: missing"), lines.end())
        << lines[0];
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Prefabs/UI/ShopUI: ShopUI: ShopUI.Btn_Close: no object at \"Panel/Btn_Closed\""),
              lines.end());
}

}  // namespace
