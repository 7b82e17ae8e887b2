/*
 * Loads, repairs and stores the ownership of one skin kind. The constructor reads the equipped ID
 * and the owned list, drops what it cannot use and writes back only what it had to change.
 * Afterwards each change goes to memory first and then straight to the store, the list by way of
 * SkinManager::SaveList.
 */
#include "economy/SingleSkinMgr.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "economy/SkinManager.h"
#include "foundation/CommonFunction.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {
engine::KeyValueStore* Store() { return engine::KeyValueStore::Current(); }

// An unsigned 32-bit decimal with nothing else (no sign, no spaces).
bool ParseId(const std::string& piece, uint32_t& out) {
    if (piece.empty()) return false;
    const char* end = piece.data() + piece.size();
    auto [p, ec] = std::from_chars(piece.data(), end, out);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12x". "4294967296" fails through ec, being one above the range.
    return ec == std::errc() && p == end;
}
}  // namespace

SingleSkinMgr::SingleSkinMgr(ESkinType type, std::string curSkinKey, std::string gotSkinKey, uint32_t defaultSkin,
                             int maxCount)
    : Type(type), MaxCount(maxCount), CUR_SKIN_KEY(std::move(curSkinKey)), GOT_SKIN_KEY(std::move(gotSkinKey)),
      _defaultSkin(defaultSkin) {
    engine::KeyValueStore* store = Store();
    CurSkinID = defaultSkin;
    if (store && store->HasKey(CUR_SKIN_KEY)) {
        // A text or a negative number is no ID; GetInt would turn either into something plausible.
        std::optional<std::string> text = store->ValueText(CUR_SKIN_KEY);
        uint32_t id = 0;
        if (text && ParseId(*text, id)) {
            CurSkinID = id;
        } else {
            engine::Log::Warningf("skins: \"{}\" holds \"{}\", not a skin ID; the default skin {} is equipped",
                                  CUR_SKIN_KEY, text.value_or(""), defaultSkin);
            // Overwrites the unusable text, so the next start loads the default without warning
            // again.
            SaveBallSkinData();
        }
    }

    // A missing key reads as a list of just the default skin, so a first start needs no repair and
    // writes nothing.
    const std::string stored =
        store ? store->GetString(GOT_SKIN_KEY, std::to_string(defaultSkin)) : std::to_string(defaultSkin);
    bool repaired = false;
    // With default 1, the text "7,x,7," keeps 7, skips x, drops the second 7, then gets 1 put in
    // front, and is stored as "1,7,".
    for (const std::string& piece : CommonFunction::ToStringList(stored, ',')) {
        // The encoding ends with a comma, so an empty piece is normal and does not count as
        // damage.
        if (piece.empty()) continue;
        uint32_t id = 0;
        if (!ParseId(piece, id)) {
            engine::Log::Warningf("skins: \"{}\": \"{}\" is not a skin ID; skipped", GOT_SKIN_KEY, piece);
            repaired = true;
            continue;
        }
        // A repeated ID would inflate the owned count, from which SkinManager derives the price
        // and the progress text.
        if (std::find(HasGotSkins.begin(), HasGotSkins.end(), id) != HasGotSkins.end()) {
            repaired = true;
            continue;
        }
        HasGotSkins.push_back(id);
    }
    // The default skin is owned whatever the save says, so the ball always has a model to wear.
    if (std::find(HasGotSkins.begin(), HasGotSkins.end(), defaultSkin) == HasGotSkins.end()) {
        if (store && store->HasKey(GOT_SKIN_KEY))
            engine::Log::Warningf("skins: \"{}\" did not list the default skin {}; added", GOT_SKIN_KEY, defaultSkin);
        HasGotSkins.insert(HasGotSkins.begin(), defaultSkin);
        repaired = repaired || (store && store->HasKey(GOT_SKIN_KEY));
    }
    if (repaired) SaveBallListData();
}

// Checks neither ownership nor the catalogue; the caller has to pass an ID that may be worn.
void SingleSkinMgr::SetCurSkin(uint32_t id) {
    CurSkinID = id;
    SaveBallSkinData();
}

bool SingleSkinMgr::IsSkinUnlock(uint32_t id) const {
    return std::find(HasGotSkins.begin(), HasGotSkins.end(), id) != HasGotSkins.end();
}

void SingleSkinMgr::UnlockSkin(uint32_t id) {
    if (IsSkinUnlock(id)) return;
    HasGotSkins.push_back(id);
    SaveBallListData();
}

void SingleSkinMgr::SaveBallSkinData() {
    // Stored as a 32-bit integer: catalogue IDs stay below 2^31.
    if (engine::KeyValueStore* store = Store()) store->SetInt(CUR_SKIN_KEY, static_cast<int>(CurSkinID));
}

void SingleSkinMgr::SaveBallListData() { SkinManager::Instance().SaveList(GOT_SKIN_KEY, HasGotSkins); }
