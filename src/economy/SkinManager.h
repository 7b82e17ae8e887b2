#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/ESkinType.h"
#include "economy/SingleSkinMgr.h"
#include "foundation/Singleton.h"
#include "foundation/config/SkinDataBase.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class ConfigManger;
namespace engine {
class PrefabAsset;
class SceneObject;
}  // namespace engine

// The skin catalogue at run time: which ball and tail skins the player owns and wears, the models
// on the player's ball ("/Player/SKin", "/Player/NormalTail") and on the clone balls, the random
// purchase price, and the not-yet-owned skins won by advertisement with the draw of the in-game
// offer.
//
// Resources: models "Prefabs/Skin/{SourceName}" (ball and tail models alike), icons
// "Image/Icon/{Icon}". A model that cannot be loaded is logged as an error and the default skin's
// model is worn instead.
//
// A damaged save never leaves the ball bare: an equipped ID without a catalogue record falls back
// to the default skin of its kind, and that repair is stored.
//
// Persisted: "BALL_SKIN_KEY", "TAIL_SKIN_KEY" (equipped IDs), "GOT_BALL_SKIN_KEY",
// "GOT_TAIL_SKIN_KEY" (owned lists, see SingleSkinMgr).
class SkinManager : public Singleton<SkinManager> {
public:
    using Record = std::shared_ptr<Assets::Config::SkinDataBase>;
    using SingleSkinMgr = ::SingleSkinMgr;

    static inline const std::string PATH_ICON = "Image/Icon/{0}";
    static inline const std::string PATH_PREFAB = "Prefabs/Skin/{0}";
    static inline const std::string BALL_SKIN_KEY = "BALL_SKIN_KEY";
    static inline const std::string TAIL_SKIN_KEY = "TAIL_SKIN_KEY";
    static inline const std::string GOT_BALL_SKIN_KEY = "GOT_BALL_SKIN_KEY";
    static inline const std::string GOT_TAIL_SKIN_KEY = "GOT_TAIL_SKIN_KEY";
    // Scene paths of the two model holders on the player's ball.
    static inline const std::string BallParentPath = "/Player/SKin";
    static inline const std::string TailParentPath = "/Player/NormalTail";
    // Name of the screen of the in-game skin offer.
    static inline const std::string SkinViewUIName = "SkinViewUI";

    // Raised after every UnlockSkin, also for a skin already owned.
    engine::Event<> UnlockCallback;
    // Advertisement skins not owned yet, in table order.
    std::vector<Record> adballskins;
    std::vector<Record> adtailskins;

    // Start-up (after the tables, the wallet and the skills): the holders, ownership, the
    // advertisement lists, the models. Calling it again (a new game in the same process) starts
    // over.
    void Initialize();
    void InitData();
    void InitBallSkinData();
    void InitTailSkinData();
    void InitADSkinData();

    uint32_t GetCurSkinID(ESkinType type) const;
    bool IsSkinUnlock(ESkinType type, uint32_t id) const;
    // Equips and stores; the models change only at the next RefreshSkinObj.
    void SetCurSkin(ESkinType type, uint32_t id);
    void UnlockSkin(ESkinType type, uint32_t id);
    void RefreshADSkinData(ESkinType type);
    // Draws one advertisement skin, each not-yet-owned one of either kind equally likely (engine
    // random generator). False, with type Ball and no record, when none is left.
    bool GetAdSkin(ESkinType& type, Record& record) const;
    // Offers a drawn advertisement skin in game: remembers it (LastAdSkinOffer) and opens
    // "SkinViewUI". Nothing when none is left.
    void CheckShowADSkinView();
    // Rebuilds the model of a kind only when its equipped skin changed since the last call.
    void RefreshSkinObj();
    // Puts the current ball model under `parent` (a clone ball's skin root).
    void RefreshSkillBall(engine::SceneObject* parent);
    // Destroys every child of `parent` (at the end of the frame) and instantiates the model `name`
    // under it; a model that cannot be loaded is replaced by the default one. Returns the new
    // model or null.
    engine::SceneObject* ClearSkinObjAndInstantiateNew(engine::SceneObject* parent, const std::string& name);
    // The model "Prefabs/Skin/{name}"; null with an error logged when it cannot be loaded.
    std::shared_ptr<engine::PrefabAsset> GetSkinObj(const std::string& name) const;
    // The icon resource name "Image/Icon/{name}" (a sprite name for engine::ui::Image).
    std::string LoadSkinIcon(const std::string& name) const;

    std::string GetUnlockNumString(ESkinType type) const;
    std::string GetAllUnlockNumString() const;
    // n x 100 with n owned skins of the kind, 0 once all are owned.
    int GetRandomPrice(ESkinType type) const;
    void SaveList(const std::string& key, const std::vector<uint32_t>& list);

    // The catalogue record of `id`, or null.
    Record GetSkinData(ESkinType type, uint32_t id) const;
    // Every record of a kind, in table order.
    std::vector<Record> GetSkinList(ESkinType type) const;
    SingleSkinMgr& Skin(ESkinType type);
    const SingleSkinMgr& Skin(ESkinType type) const;
    const std::string& CurBallName() const { return _curBallName; }
    const std::string& CurTailName() const { return _curTailName; }
    // The offer last opened by CheckShowADSkinView (the skin reveal screen reads it).
    struct AdSkinOffer {
        ESkinType Type = ESkinType::Ball;
        Record Skin;
    };
    const std::optional<AdSkinOffer>& LastAdSkinOffer() const { return _lastAdSkinOffer; }
    // Times a model was instantiated by RefreshSkinObj (tests, benchmarks).
    int ModelBuildCount() const { return _modelBuildCount; }

private:
    void EnsureEquippedHasRecord(ESkinType type);
    std::string DefaultSourceName(ESkinType type) const;
    void RefreshOne(ESkinType type, const engine::Ref<engine::SceneObject>& parent, std::string& curName);

    ConfigManger* _configMgr = nullptr;
    std::unique_ptr<SingleSkinMgr> _ballSkin;
    std::unique_ptr<SingleSkinMgr> _tailSkin;
    engine::Ref<engine::SceneObject> _ballParent;
    engine::Ref<engine::SceneObject> _tailParent;
    std::string _stringBuilder;
    std::string _curBallName;
    std::string _curTailName;
    std::optional<AdSkinOffer> _lastAdSkinOffer;
    int _modelBuildCount = 0;
};
