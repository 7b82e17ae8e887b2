// Skin ownership and the equipped models: the owned-list encoding and its repair, prices, the
// advertisement skins and their draw, models rebuilt only on change, a missing model.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "economy/SkinManager.h"
#include "platform/core/Random.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

namespace {

// The game fixture's ball with both model holders, and whatever `stored` holds in the store
// before the skin manager starts.
class SkinGame {
public:
    // Strings go into the store before Initialize so that start-up reads them, and NormalTail is
    // created first so that the tail model has a holder to go under. The holder named "SKin" is
    // not created here and must already be under the fixture's player.
    explicit SkinGame(const std::map<std::string, std::string>& stored = {}) {
        game.scene.CreateObject("NormalTail", game.player->GetTransform());
        for (auto& [k, v] : stored) game.Store().SetString(k, v);
        skins.Initialize();
    }
    // The result of Find is used unchecked, so the name must be that of an existing object under
    // the player.
    engine::SceneObject* Holder(const char* name) const { return game.player->GetTransform()->Find(name)->GetGameObject(); }
    // Names of the live models under a holder.
    std::vector<std::string> Models(const char* holder) const {
        std::vector<std::string> out;
        engine::Transform* t = Holder(holder)->GetTransform();
        // Dead children are skipped because the tests read this right after RefreshSkinObj, with
        // no frame in between, when a replaced model may still hang under its holder.
        for (size_t i = 0; i < t->ChildCount(); ++i)
            if (t->GetChild(i)->GetGameObject()->IsAlive()) out.push_back(t->GetChild(i)->GetGameObject()->Name());
        return out;
    }
    // The marker "<absent>" tells a key that was never written from one that holds an empty
    // string.
    std::string Stored(const std::string& key) { return game.Store().ValueText(key).value_or("<absent>"); }

    // Declared before skins, so the fixture and its store are up before the manager is first asked
    // for.
    GameFixture game;
    // Only a reference: the manager is not owned here and can outlive a test. The Initialize call
    // in the constructor is what starts it over from this game's store.
    SkinManager& skins = SkinManager::Instance();
};

// Keeps the order of the records, so comparing the result with a list checks their order as well.
std::vector<uint32_t> Ids(const std::vector<SkinManager::Record>& records) {
    std::vector<uint32_t> out;
    for (auto& r : records) out.push_back(r->ID);
    return out;
}

}  // namespace

TEST(SkinOwnership, FreshInstallUnlocksAndPrices) {
    SkinGame g;
    int unlocks = 0;
    g.skins.UnlockCallback += [&] { ++unlocks; };
    // The default skin 1 is owned in memory only. Start-up writes nothing on a fresh install, and
    // the key first appears with the first unlock.
    EXPECT_EQ(g.Stored("GOT_BALL_SKIN_KEY"), "<absent>");
    EXPECT_EQ(g.skins.Skin(ESkinType::Ball).HasGotSkins, std::vector<uint32_t>{1});
    EXPECT_EQ(g.skins.GetUnlockNumString(ESkinType::Ball), "1/10");
    // The total adds both kinds: one default owned in each gives 2, and ten records in each give
    // 20.
    EXPECT_EQ(g.skins.GetAllUnlockNumString(), "2/20");
    // The ball price follows the number owned: 100 with one skin, 300 with the three skins 1, 4
    // and 7, and 0 once all ten are owned and nothing is left to buy.
    EXPECT_EQ(g.skins.GetRandomPrice(ESkinType::Ball), 100);

    g.skins.UnlockSkin(ESkinType::Ball, 4);
    g.skins.UnlockSkin(ESkinType::Ball, 7);
    EXPECT_EQ(g.Stored("GOT_BALL_SKIN_KEY"), "1,4,7,");
    EXPECT_EQ(g.skins.GetRandomPrice(ESkinType::Ball), 300);
    // Writing the list again would give the same text "1,4,7," and go unnoticed, so a marker
    // replaces it. If the marker survives the next unlock, nothing was stored.
    g.game.Store().SetString("GOT_BALL_SKIN_KEY", "sentinel");
    g.skins.UnlockSkin(ESkinType::Ball, 4);  // owned: nothing stored, the event still comes
    EXPECT_EQ(g.Stored("GOT_BALL_SKIN_KEY"), "sentinel");
    // Three calls give three events: 4, 7, and 4 once more although it was already owned.
    EXPECT_EQ(unlocks, 3);
    EXPECT_EQ(g.skins.GetRandomPrice(ESkinType::Tail), 100) << "the kinds are priced apart";

    // The loop also passes the owned IDs 1, 4 and 7, which must not be counted twice. Reaching
    // 10/10 also shows that the list in memory is what counts, since the store holds the marker
    // when the loop begins.
    for (uint32_t id = 1; id <= 10; ++id) g.skins.UnlockSkin(ESkinType::Ball, id);
    EXPECT_EQ(g.skins.GetUnlockNumString(ESkinType::Ball), "10/10");
    EXPECT_EQ(g.skins.GetRandomPrice(ESkinType::Ball), 0);
}

// How stored owned lists and equipped IDs read back, damaged ones included. A repair is stored.
TEST(SkinOwnership, StoredListsAndEquippedIds) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> stored;
        std::vector<uint32_t> owned;
        uint32_t equipped;
        const char* storedAfter;  // GOT_BALL_SKIN_KEY after start-up
        // True if start-up logs at least one warning. Damage is repaired with a warning, and an
        // error is not expected in any of the cases.
        bool warns;
    };
    // In "1,x,5,-2,,7,5" the pieces x, -2 and the empty one are dropped, and so is the second 5.
    // That leaves 1, 5, 7, which is written back as "1,5,7,". A list that merely lacks the final
    // comma is not damage, so its text stays as it was.
    for (const Case& c : {
             Case{"with the final comma", {{"GOT_BALL_SKIN_KEY", "1,5,10,"}}, {1, 5, 10}, 1, "1,5,10,", false},
             Case{"without it", {{"GOT_BALL_SKIN_KEY", "1,5,10"}}, {1, 5, 10}, 1, "1,5,10", false},
             Case{"garbage pieces skipped", {{"GOT_BALL_SKIN_KEY", "1,x,5,-2,,7,5"}}, {1, 5, 7}, 1, "1,5,7,", true},
             Case{"the default always owned", {{"GOT_BALL_SKIN_KEY", "4,7,"}}, {1, 4, 7}, 1, "1,4,7,", true},
             Case{"nothing but garbage", {{"GOT_BALL_SKIN_KEY", "%%%"}}, {1}, 1, "1,", true},
             Case{"equipped owned skin", {{"GOT_BALL_SKIN_KEY", "1,6,"}, {"BALL_SKIN_KEY", "6"}}, {1, 6}, 6, "1,6,", false},
             Case{"equipped ID without a record", {{"BALL_SKIN_KEY", "99"}}, {1}, 1, "<absent>", true},
             Case{"equipped ID that is text", {{"BALL_SKIN_KEY", "abc"}}, {1}, 1, "<absent>", true},
         }) {
        SCOPED_TRACE(c.what);
        // The capture has to exist before SkinGame, because the warnings are logged while its
        // constructor runs Initialize.
        LogCapture log;
        SkinGame g(c.stored);
        EXPECT_EQ(g.skins.Skin(ESkinType::Ball).HasGotSkins, c.owned);
        EXPECT_EQ(g.skins.GetCurSkinID(ESkinType::Ball), c.equipped);
        EXPECT_EQ(g.Stored("GOT_BALL_SKIN_KEY"), c.storedAfter);
        // Checked only where the case stored an equipped ID. For "99" and "abc" the fallback to
        // skin 1 must also reach the store, as "1".
        if (c.stored.count("BALL_SKIN_KEY")) {
            EXPECT_EQ(g.Stored("BALL_SKIN_KEY"), std::to_string(c.equipped));
        }
        EXPECT_EQ(log.Count(engine::ELogLevel::Warning) > 0, c.warns);
        EXPECT_EQ(log.Count(engine::ELogLevel::Error), 0u);
        auto expectedModel = g.skins.GetSkinData(ESkinType::Ball, c.equipped)->SourceName;
        EXPECT_EQ(g.Models("SKin"), std::vector<std::string>{expectedModel}) << "the ball always wears a model";
    }
}

TEST(SkinOwnership, AdvertisementSkinsAndTheirDraw) {
    // Tail 9 is owned; ball 9 (same ID, the other kind) is not.
    SkinGame g(std::map<std::string, std::string>{{"GOT_TAIL_SKIN_KEY", "1,9,"}});
    // Ownership is looked up per kind: owning tail 9 does not take ball 9 out of the ball list.
    EXPECT_EQ(Ids(g.skins.adballskins), (std::vector<uint32_t>{4, 7, 9}));
    EXPECT_EQ(Ids(g.skins.adtailskins), (std::vector<uint32_t>{3, 6}));

    // A fixed seed makes the 500 draws, and so the counts below, the same on every run.
    engine::Random::Seed(7);
    // Keyed by kind and ID together, because an ID alone can mean a ball or a tail.
    std::map<std::pair<int, uint32_t>, int> drawn;
    for (int i = 0; i < 500; ++i) {
        ESkinType type;
        SkinManager::Record r;
        ASSERT_TRUE(g.skins.GetAdSkin(type, r));
        ++drawn[{static_cast<int>(type), r->ID}];
    }
    ASSERT_EQ(drawn.size(), 5u) << "every advertisement skin of either kind can be drawn";
    // An even draw over five skins gives about 100 each. Choosing the kind first would give about
    // 83 for each of three balls and 125 for each of two tails. The bound of 60 lies below both,
    // so it catches a neglected skin without fixing the method of drawing.
    for (auto& [key, n] : drawn) EXPECT_GT(n, 60) << "kind " << key.first << " ID " << key.second;

    // The offer opens the reveal screen by name (not part of this fixture: the manager logs it).
    auto offers = [&] {
        // A new capture for each call, so the count covers this one offer and not earlier ones.
        LogCapture log;
        g.skins.CheckShowADSkinView();
        return std::count_if(log.lines.begin(), log.lines.end(),
                             [](const LogCapture::Line& l) { return l.text.find("SkinViewUI") != std::string::npos; });
    };
    EXPECT_EQ(offers(), 1);
    ASSERT_TRUE(g.skins.LastAdSkinOffer());

    // Won ones leave the lists; none left, no offer.
    for (uint32_t id : {4u, 7u, 9u}) g.skins.UnlockSkin(ESkinType::Ball, id);
    for (uint32_t id : {3u, 6u}) g.skins.UnlockSkin(ESkinType::Tail, id);
    // The unlocks alone empty the lists; there is no second Initialize.
    EXPECT_TRUE(g.skins.adballskins.empty());
    EXPECT_TRUE(g.skins.adtailskins.empty());
    ESkinType type;
    SkinManager::Record r;
    EXPECT_FALSE(g.skins.GetAdSkin(type, r));
    // The kind was left uninitialized above, so this shows that GetAdSkin sets it to Ball even
    // when it returns false. The record stays empty, so callers must test the result before using
    // it.
    EXPECT_EQ(type, ESkinType::Ball);
    EXPECT_FALSE(r);
    EXPECT_EQ(offers(), 0);
}

TEST(SkinModels, RebuiltOnlyOnChangeAndMissingOnesReplaced) {
    SkinGame g;
    EXPECT_EQ(g.Models("SKin"), std::vector<std::string>{"Ball_Classic"});
    EXPECT_EQ(g.Models("NormalTail"), std::vector<std::string>{"Tail_Plain"});
    // The manager may have built models before this point, so the test compares against this count
    // and expects no absolute number.
    const int built = g.skins.ModelBuildCount();
    g.skins.RefreshSkinObj();
    EXPECT_EQ(g.skins.ModelBuildCount(), built) << "nothing changed, nothing rebuilt";

    g.skins.SetCurSkin(ESkinType::Ball, 6);
    g.skins.SetCurSkin(ESkinType::Tail, 5);
    EXPECT_EQ(g.Stored("BALL_SKIN_KEY"), "6");
    EXPECT_EQ(g.Models("SKin"), std::vector<std::string>{"Ball_Classic"}) << "equipping alone leaves the model";
    g.skins.RefreshSkinObj();
    // One build for the ball and one for the tail, as both equipped IDs changed.
    EXPECT_EQ(g.skins.ModelBuildCount(), built + 2);
    EXPECT_EQ(g.Models("SKin"), std::vector<std::string>{"Ball_Sunburst"});
    EXPECT_EQ(g.Models("NormalTail"), std::vector<std::string>{"Tail_Flame"});

    // A record whose model resource is missing: an error, and the default model on the ball.
    auto record = g.skins.GetSkinData(ESkinType::Ball, 8);
    // The record is the manager's own, not a copy, so a changed SourceName is seen by the next
    // rebuild. It is put back before the checks, so that a failing check cannot leave the false
    // name behind for later tests.
    const std::string original = record->SourceName;
    record->SourceName = "Ball_NotShipped";
    LogCapture log;
    g.skins.SetCurSkin(ESkinType::Ball, 8);
    g.skins.RefreshSkinObj();
    record->SourceName = original;
    EXPECT_TRUE(log.Contains("Prefabs/Skin/Ball_NotShipped"));
    EXPECT_EQ(g.Models("SKin"), std::vector<std::string>{"Ball_Classic"});
}

// Level starts offer an advertisement skin at sub-level 1 of every third group, never at the
// first start of a run.
TEST(SkinOffer, AtTheFirstSubLevelOfEveryThirdGroup) {
    SkinGame g;
    g.game.StartUp();
    auto offers = [&](auto&& act) {
        LogCapture log;
        act();
        // The offer is looked for only after two frames, so one that comes a frame after the call
        // is counted too.
        g.game.Frames(2);
        return std::count_if(log.lines.begin(), log.lines.end(),
                             [](const LogCapture::Line& l) { return l.text.find("SkinViewUI") != std::string::npos; });
    };
    // Group 0, sub-level 1. Group 0 counts as a third group, so restarting here is enough to bring
    // the offer; skipping on to 0-2 leaves sub-level 1 and brings none.
    ASSERT_EQ(g.game.levelManager->CurLevel(), (GameLogic::LevelID{0, 1}));
    EXPECT_EQ(offers([&] { g.game.levelManager->StartLevel(-2.0f); }), 0) << "the first start of a run";
    EXPECT_EQ(offers([&] { g.game.levelManager->RestartLevel(); }), 1) << "0-1 again";
    EXPECT_EQ(offers([&] { g.game.levelManager->SkipLevel(); }), 0) << "0-2";
}
