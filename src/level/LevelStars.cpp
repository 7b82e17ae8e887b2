/*
 * Rates won levels by shots against the stored solution's length, or by the share of diamonds
 * collected, and keeps the best rating per source level in the key-value store. LevelStarted
 * clears the counts of the previous play and looks up par and best; OnShot then counts, and
 * LevelWon turns the counts into a StarResult. Both of these do nothing until LevelStarted has run
 * once. Pars are cached for the component's lifetime, while the best is read back from the store.
 */
#include "level/LevelStars.h"

#include <fmt/format.h>

#include "ball/ControlPlayer.h"
#include "level/Solution.h"
#include "level/LevelManager.h"
#include "platform/core/ParseNumber.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/store/KeyValueStore.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(LevelStars);

std::string LevelStars::KeyFor(LevelID source) { return fmt::format("key_LevelStars_{}_{}", source.FirID, source.SecID); }

int LevelStars::StarsFor(int shots, int par) {
    if (par <= 0) return 0;
    if (shots <= par) return 3;
    return shots == par + 1 ? 2 : 1;
}

int LevelStars::DiamondStars(int collected, int laidOut) {
    if (laidOut <= 0) return 0;
    if (collected >= laidOut) return 3;
    // Doubling the count avoids a rounded half: of 5 laid out, 3 collected gives 6 >= 5 and two
    // stars, 2 gives 4 and one.
    return collected * 2 >= laidOut ? 2 : 1;
}

int LevelStars::LoadPar(LevelID source) {
    std::string name = fmt::format("Solutions/Level_{}_{}", source.FirID, source.SecID);
    auto file = engine::Resources::Resolve(name, {".json"});
    if (!file) {
        engine::Log::Warningf("{}.json: no stored solution; level {} has no par and earns no stars", name, source.ToString());
        return 0;
    }
    std::string error;
    auto solution = carom::Solution::Load(*file, &error);
    if (!solution) {
        engine::Log::Warningf("{}; level {} has no par and earns no stars", error, source.ToString());
        return 0;
    }
    // Solution::Load rejects an empty shot list, so a loaded solution gives at least 1 and 0 stays
    // free to mean no par.
    return static_cast<int>(solution->shots.size());
}

void LevelStars::Init() { Subscribe(); }

void LevelStars::Subscribe() {
    // The ball lives as long as the scene; a new scene (tools, tests) brings a new one.
    ControlPlayer* player = ControlPlayer::Instance();
    // The second test keeps the repeated calls from LevelStarted from adding the handler again to
    // a player that already has it.
    if (!player || player == _player.Get()) return;
    _player = player;
    player->OnAddForceEvnt += engine::Delegate<void()>(this, &LevelStars::OnShot);
}

void LevelStars::OnDestroy() {
    if (auto* p = _player.Get()) p->OnAddForceEvnt -= engine::Delegate<void()>(this, &LevelStars::OnShot);
    _player.Reset();
}

int LevelStars::BestStars(LevelID source) const {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store) return 0;
    std::string key = KeyFor(source);
    auto text = store->ValueText(key);
    if (!text) return 0;
    int stars = 0;
    if (!engine::ParseNumber(*text, stars) || stars < 1 || stars > MaxStars) {
        engine::Log::Warningf("stored \"{}\" = \"{}\" is not a star count from 1 to {}; reset", key, *text, MaxStars);
        store->DeleteKey(key);
        return 0;
    }
    return stars;
}

void LevelStars::LevelStarted(LevelID source, bool diamondLevel) {
    Subscribe();
    _level = source;
    _hasLevel = true;
    _diamondLevel = diamondLevel;
    _shots = 0;
    _diamondsLaidOut = 0;
    _last.reset();
    auto cached = _parCache.find(source);
    // A par of 0 is cached as well, so a level without a solution is looked up and warned about
    // once rather than at each start.
    if (cached == _parCache.end()) cached = _parCache.emplace(source, LoadPar(source)).first;
    _par = cached->second;
    _best = BestStars(source);
}

void LevelStars::OnShot() {
    if (!_hasLevel) return;
    ++_shots;
    // Diamonds are laid out when play starts, before any shot can be fired.
    if (_shots == 1)
        if (auto* lm = LevelManager::Instance()) _diamondsLaidOut = static_cast<int>(lm->SmallLevelDiamonds().size());
}

void LevelStars::LevelWon(int diamonds) {
    if (!_hasLevel) return;
    StarResult r;
    r.level = _level;
    r.par = _par;
    r.shots = _shots;
    r.diamondLevel = _diamondLevel;
    r.diamonds = diamonds;
    r.diamondsLaidOut = _diamondsLaidOut;
    // Read before the store is written below; afterwards it would hold this win's own stars and
    // NewBest could not be true.
    r.previousBest = BestStars(_level);
    // Without a par the stars stay 0, even on a diamond level.
    if (_par > 0) r.stars = _diamondLevel && _diamondsLaidOut > 0 ? DiamondStars(diamonds, _diamondsLaidOut) : StarsFor(_shots, _par);
    if (r.stars > r.previousBest)
        if (engine::KeyValueStore* store = engine::KeyValueStore::Current()) store->SetInt(KeyFor(_level), r.stars);
    _best = r.Best();
    _last = r;
}

}  // namespace GameLogic
