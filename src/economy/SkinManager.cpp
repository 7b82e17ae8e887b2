/*
 * Joins the skin tables with the saved ownership and puts the matching models on the player's ball
 * and on clone balls. Initialize finds the holders, loads ownership, builds the advertisement
 * lists and then the models, in that order, since each step reads the one before. Equipping only
 * changes and stores an ID; RefreshSkinObj later compares model names and rebuilds what differs.
 * Ownership questions go through Skin, which creates the manager of a kind on first use.
 */
#include "economy/SkinManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "foundation/ScreenNavigator.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/config/GameParams.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/KeyValueStore.h"

using Assets::Config::EGetSkinWay;

namespace {
// The pattern is an ordinary string, so fmt::runtime is needed to turn off the compile-time format
// check. "Prefabs/Skin/{0}" with "Fire" gives "Prefabs/Skin/Fire".
std::string WithName(const std::string& pattern, const std::string& name) {
    return fmt::format(fmt::runtime(pattern), name);
}

// A template because the two kinds have separate tables. The copied records are shared pointers,
// so the list shares the table's data; a null table gives an empty list.
template <class Table>
std::vector<SkinManager::Record> RecordsOf(Table* table) {
    std::vector<SkinManager::Record> out;
    if (!table) return out;
    for (const auto& r : table->GetDataList()) out.push_back(r);
    return out;
}
}  // namespace

void SkinManager::Initialize() {
    _configMgr = &ConfigManger::Instance();
    engine::Scene* scene = engine::Scene::Active();
    _ballParent = scene ? scene->Find(BallParentPath) : nullptr;
    _tailParent = scene ? scene->Find(TailParentPath) : nullptr;
    if (!_ballParent) engine::Log::Errorf("SkinManager: no ball model holder at \"{}\"", BallParentPath);
    if (!_tailParent) engine::Log::Errorf("SkinManager: no tail model holder at \"{}\"", TailParentPath);
    InitData();
    // The holders are new (a new scene): whatever was worn before is not on them.
    _curBallName.clear();
    _curTailName.clear();
    // An offer drawn before this start may name a skin that is owned by now.
    _lastAdSkinOffer.reset();
    RefreshSkinObj();
}

// The advertisement lists come last because they leave out skins already owned.
void SkinManager::InitData() {
    InitBallSkinData();
    InitTailSkinData();
    InitADSkinData();
}

void SkinManager::InitBallSkinData() {
    // Skin can get here before Initialize has set the pointer.
    if (!_configMgr) _configMgr = &ConfigManger::Instance();
    _ballSkin = std::make_unique<SingleSkinMgr>(ESkinType::Ball, BALL_SKIN_KEY, GOT_BALL_SKIN_KEY,
                                                _configMgr->GameParam()->DefaultBallSkin,
                                                static_cast<int>(GetSkinList(ESkinType::Ball).size()));
    // Has to follow the assignment above, because it dereferences _ballSkin directly.
    EnsureEquippedHasRecord(ESkinType::Ball);
}

void SkinManager::InitTailSkinData() {
    if (!_configMgr) _configMgr = &ConfigManger::Instance();
    _tailSkin = std::make_unique<SingleSkinMgr>(ESkinType::Tail, TAIL_SKIN_KEY, GOT_TAIL_SKIN_KEY,
                                                _configMgr->GameParam()->DefaultTailSkin,
                                                static_cast<int>(GetSkinList(ESkinType::Tail).size()));
    EnsureEquippedHasRecord(ESkinType::Tail);
}

void SkinManager::InitADSkinData() {
    // Cleared first, so that a second start does not list each skin twice.
    adballskins.clear();
    adtailskins.clear();
    for (ESkinType type : {ESkinType::Ball, ESkinType::Tail}) {
        auto& list = type == ESkinType::Ball ? adballskins : adtailskins;
        for (const Record& r : GetSkinList(type))
            if (r->GetSkinWay == EGetSkinWay::SeeAD && !IsSkinUnlock(type, r->ID)) list.push_back(r);
    }
}

// Do not keep the returned reference across InitBallSkinData or InitTailSkinData: both replace the
// object and destroy the old one. The local mgr refers to the pointer member itself, so it sees
// the object that was just created.
SingleSkinMgr& SkinManager::Skin(ESkinType type) {
    auto& mgr = type == ESkinType::Ball ? _ballSkin : _tailSkin;
    if (!mgr) {
        if (type == ESkinType::Ball) InitBallSkinData();
        else InitTailSkinData();
    }
    return *mgr;
}

const SingleSkinMgr& SkinManager::Skin(ESkinType type) const {
    // Even a const query may have to create the manager, hence the cast.
    return const_cast<SkinManager*>(this)->Skin(type);
}

uint32_t SkinManager::GetCurSkinID(ESkinType type) const { return Skin(type).CurSkinID; }

bool SkinManager::IsSkinUnlock(ESkinType type, uint32_t id) const { return Skin(type).IsSkinUnlock(id); }

void SkinManager::SetCurSkin(ESkinType type, uint32_t id) { Skin(type).SetCurSkin(id); }

void SkinManager::UnlockSkin(ESkinType type, uint32_t id) {
    Skin(type).UnlockSkin(id);
    // Runs after the unlock, because it finds the entry to remove by ownership. Listeners are
    // called last and see both the owned list and the advertisement list updated.
    RefreshADSkinData(type);
    UnlockCallback.Invoke();
}

void SkinManager::RefreshADSkinData(ESkinType type) {
    auto& list = type == ESkinType::Ball ? adballskins : adtailskins;
    auto it = std::find_if(list.begin(), list.end(), [&](const Record& r) { return IsSkinUnlock(type, r->ID); });
    // Removes at most one entry, which suits one call per unlocked ID. Several unlocks made
    // directly through Skin would need as many calls.
    if (it != list.end()) list.erase(it);
}

bool SkinManager::GetAdSkin(ESkinType& type, Record& record) const {
    const int b = static_cast<int>(adballskins.size());
    const int t = static_cast<int>(adtailskins.size());
    type = ESkinType::Ball;
    record = nullptr;
    // Leaves before the draw, which needs at least one candidate.
    if (b + t == 0) return false;
    // One draw over both lists laid end to end. With 3 ball and 2 tail skins k runs from 0 to 4,
    // and k = 4 picks tail entry 1.
    const int k = engine::Random::Range(0, b + t);
    if (k < b) {
        record = adballskins[k];
    } else {
        type = ESkinType::Tail;
        record = adtailskins[k - b];
    }
    return true;
}

void SkinManager::CheckShowADSkinView() {
    ESkinType type;
    Record record;
    if (!GetAdSkin(type, record)) return;
    // Set before the screen opens, so the screen can already read the offer while it is being
    // opened.
    _lastAdSkinOffer = AdSkinOffer{type, record};
    if (ScreenNavigator* ui = ScreenNavigator::Current()) ui->Open(SkinViewUIName);
}

// ---- models ----

std::string SkinManager::DefaultSourceName(ESkinType type) const {
    if (!_configMgr) return {};
    const auto& params = const_cast<ConfigManger*>(_configMgr)->GameParam();
    Record r = GetSkinData(type, type == ESkinType::Ball ? params->DefaultBallSkin : params->DefaultTailSkin);
    return r ? r->SourceName : std::string();
}

// Needs the manager of this kind to exist already. The default is equipped without checking that
// it has a record itself; RefreshOne handles that case.
void SkinManager::EnsureEquippedHasRecord(ESkinType type) {
    SingleSkinMgr& mgr = type == ESkinType::Ball ? *_ballSkin : *_tailSkin;
    if (GetSkinData(type, mgr.CurSkinID)) return;
    engine::Log::Warningf("skins: the equipped {} skin {} has no catalogue record; the default skin {} is equipped",
                          type == ESkinType::Ball ? "ball" : "tail", mgr.CurSkinID, mgr.DefaultSkin());
    mgr.SetCurSkin(mgr.DefaultSkin());
}

void SkinManager::RefreshSkinObj() {
    RefreshOne(ESkinType::Ball, _ballParent, _curBallName);
    RefreshOne(ESkinType::Tail, _tailParent, _curTailName);
}

void SkinManager::RefreshOne(ESkinType type, const engine::Ref<engine::SceneObject>& parent, std::string& curName) {
    Record record = GetSkinData(type, GetCurSkinID(type));
    if (!record) {
        // SetCurSkin accepts any ID, so one without a record can be equipped after start-up. If
        // the default has no record either, the model worn so far stays.
        EnsureEquippedHasRecord(type);
        record = GetSkinData(type, GetCurSkinID(type));
        if (!record) return;
    }
    if (!curName.empty() && curName == record->SourceName) return;
    // Holds the requested name even if the default model ends up being worn, so a missing model is
    // not loaded and logged again at every refresh.
    curName = record->SourceName;
    ++_modelBuildCount;
    ClearSkinObjAndInstantiateNew(parent.Get(), curName);
}

void SkinManager::RefreshSkillBall(engine::SceneObject* parent) {
    // Clones follow the model last refreshed on the player's ball, not an ID equipped since. The
    // name is empty only while no refresh has set it.
    if (_curBallName.empty()) {
        Record r = GetSkinData(ESkinType::Ball, GetCurSkinID(ESkinType::Ball));
        _curBallName = r ? r->SourceName : DefaultSourceName(ESkinType::Ball);
    }
    // A clone keeps its model while the ball skin is the same: rebuilding costs a prefab
    // instantiation per clone and shot.
    if (parent && parent->GetTransform()->ChildCount() == 1 &&
        parent->GetTransform()->GetChild(0)->GetGameObject()->Name() == _curBallName)
        return;
    ClearSkinObjAndInstantiateNew(parent, _curBallName);
}

engine::SceneObject* SkinManager::ClearSkinObjAndInstantiateNew(engine::SceneObject* parent, const std::string& name) {
    if (!parent) {
        engine::Log::Errorf("SkinManager: no holder for the skin model \"{}\"", name);
        return nullptr;
    }
    engine::Scene* scene = parent->GetScene();
    engine::Transform* t = parent->GetTransform();
    // Collected before destroying, so the walk by index does not depend on when a destroyed child
    // leaves the list.
    std::vector<engine::SceneObject*> children;
    for (size_t i = 0; i < t->ChildCount(); ++i) children.push_back(t->GetChild(i)->GetGameObject());
    for (engine::SceneObject* child : children) scene->Destroy(child);

    std::shared_ptr<engine::PrefabAsset> asset = GetSkinObj(name);
    std::string built = name;
    if (!asset) {
        // Which kind the missing model belongs to decides the stand-in.
        bool isTail = false;
        // A name found in the tail table counts as a tail; any other name, even an unknown one,
        // gets the ball default.
        for (const Record& r : GetSkinList(ESkinType::Tail)) isTail = isTail || r->SourceName == name;
        const std::string fallback = DefaultSourceName(isTail ? ESkinType::Tail : ESkinType::Ball);
        if (fallback.empty() || fallback == name) {
            engine::Log::Errorf("SkinManager: skin model \"{}\" is missing and it is the default; no model is worn",
                                WithName(PATH_PREFAB, name));
            return nullptr;
        }
        engine::Log::Errorf("SkinManager: skin model \"{}\" is missing; wearing the default \"{}\" instead",
                            WithName(PATH_PREFAB, name), fallback);
        asset = GetSkinObj(fallback);
        built = fallback;
        if (!asset) return nullptr;
    }
    engine::SceneObject* model = engine::Prefab::Instantiate(asset, *scene, t);
    // RefreshSkillBall compares this name to tell whether a clone already wears the model, so it
    // must be the plain source name.
    if (model) model->SetName(built);
    return model;
}

std::shared_ptr<engine::PrefabAsset> SkinManager::GetSkinObj(const std::string& name) const {
    return engine::Prefab::Load(WithName(PATH_PREFAB, name));
}

std::string SkinManager::LoadSkinIcon(const std::string& name) const { return WithName(PATH_ICON, name); }

// ---- counts and prices ----

std::string SkinManager::GetUnlockNumString(ESkinType type) const {
    const SingleSkinMgr& mgr = Skin(type);
    return fmt::format("{}/{}", mgr.HasGotSkins.size(), mgr.MaxCount);
}

std::string SkinManager::GetAllUnlockNumString() const {
    const SingleSkinMgr& b = Skin(ESkinType::Ball);
    const SingleSkinMgr& t = Skin(ESkinType::Tail);
    return fmt::format("{}/{}", b.HasGotSkins.size() + t.HasGotSkins.size(), b.MaxCount + t.MaxCount);
}

int SkinManager::GetRandomPrice(ESkinType type) const {
    const SingleSkinMgr& mgr = Skin(type);
    const int n = static_cast<int>(mgr.HasGotSkins.size());
    // With 3 of 12 owned the price is 300. The owned list may hold IDs the table lacks, so the
    // count can pass MaxCount; the comparison gives 0 then too.
    return n < mgr.MaxCount ? n * 100 : 0;
}

// Also called from the SingleSkinMgr constructor, before _ballSkin or _tailSkin is assigned. It
// must not call Skin, which would find the pointer null and start constructing again.
void SkinManager::SaveList(const std::string& key, const std::vector<uint32_t>& list) {
    _stringBuilder.clear();
    for (uint32_t id : list) {
        _stringBuilder += std::to_string(id);
        _stringBuilder += ',';
    }
    if (engine::KeyValueStore* store = engine::KeyValueStore::Current()) store->SetString(key, _stringBuilder);
}

// ---- catalogue ----

SkinManager::Record SkinManager::GetSkinData(ESkinType type, uint32_t id) const {
    // Walks the table in place: the unchanged path of RefreshSkinObj runs this per kind.
    auto find = [id](auto* table) -> Record {
        if (!table) return nullptr;
        for (const auto& r : table->GetDataList())
            if (r->ID == id) return r;
        return nullptr;
    };
    // Asks the singleton rather than _configMgr, so lookups also work before Initialize.
    ConfigManger& cfg = ConfigManger::Instance();
    return type == ESkinType::Ball ? find(cfg.BallSkin.get()) : find(cfg.TailSkin.get());
}

std::vector<SkinManager::Record> SkinManager::GetSkinList(ESkinType type) const {
    ConfigManger& cfg = ConfigManger::Instance();
    return type == ESkinType::Ball ? RecordsOf(cfg.BallSkin.get()) : RecordsOf(cfg.TailSkin.get());
}
