#pragma once
#include <memory>
#include <string>

#include "ads/AdEnums.h"
#include "economy/ESkinType.h"
#include "foundation/config/SkinDataBase.h"
#include "platform/core/Object.h"
#include "screens/UIBase.h"

namespace engine::ui {
class Button;
class Image;
class RawImage;
}  // namespace engine::ui
class ShopUI_BallItem;
class ShopUI_BallPage;

// The skin reveal screen: one skin turning on the preview stage (SkinViewManager), shown through
// a raw image. A diamond skin is only shown, with a close button; an advertisement skin is offered
// for a rewarded ad, with a decline button that appears 2 s after opening.
//
// Two ways in: OpenInShop (a locked skin tapped in the shop; a won skin is highlighted and
// equipped on the shop's page, the ball changes when the shop closes) and OpenInGame (the offer
// between levels; a won skin is equipped on the ball at once). The skin manager's in-game offer
// opens the screen by name: an opening not made through either call is the in-game offer of
// SkinManager::LastAdSkinOffer.
//
// Taps while the screen is closing (the reward of a won ad is pending) or while an ad is up do
// nothing.
//
// Scene data: "skinImg", "ADObj", "Btn_ADbuy", "Btn_ADclose", "Btn_Close", "Img_bgInGame",
// "Img_bgInShop" — paths inside the screen, all required.
class SkinViewUI : public UIBase {
public:
    using Record = std::shared_ptr<Assets::Config::SkinDataBase>;
    static constexpr const char* NAME = "SkinViewUI";
    // Seconds after opening before the decline button of an offer shows.
    static constexpr float DeclineDelay = 2.0f;

    static inline bool openInShop = false;
    static inline engine::Ref<ShopUI_BallItem> shopItem;
    static inline engine::Ref<ShopUI_BallPage> shopPage;
    static inline Record showSkin;
    static inline ESkinType showSkinType = ESkinType::Ball;

    engine::Ref<engine::ui::RawImage> skinImg;
    engine::Ref<engine::SceneObject> ADObj;
    engine::Ref<engine::ui::Button> Btn_ADbuy;
    engine::Ref<engine::ui::Button> Btn_ADclose;
    engine::Ref<engine::ui::Button> Btn_Close;
    engine::Ref<engine::ui::Image> Img_bgInGame;
    engine::Ref<engine::ui::Image> Img_bgInShop;

    static void OpenInShop(ShopUI_BallPage* page, ShopUI_BallItem* item);
    static void OpenInGame(ESkinType skinType, Record skinData);

    void Init() override;
    void Open() override;
    void Close() override;
    void SendAwardBtnOpen() override;
    // The back key declines or closes as the visible button would (nothing before the decline
    // button shows); the key is always used.
    bool OnBack() override;
    void BtnEvnt_Close();
    void BtnEvnt_Buy();

    // The award type and the ad's place for the current way of opening and kind.
    AwardAdType AwardType() const;
    std::string Place() const;

    void OnDestroy() override;
    ~SkinViewUI() override;
    void Deserialize(engine::FieldReader& reader) override;

private:
    bool AcceptsTaps() const;
    void ShowDecline();
    void Grant(bool inShop, ESkinType type, Record skin, engine::Ref<ShopUI_BallPage> page,
               engine::Ref<ShopUI_BallItem> item);
    std::string ShowReportParam() const;
    static inline bool _explicitOpening = false;
    bool _granting = false;
    bool _declineTimer = false;
};
