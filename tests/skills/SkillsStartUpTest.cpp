// Start-up of the shipped scene brings the skills, the skins and the line rental up, and a damaged
// save still starts with a dressed ball and a working shop.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "economy/SkinManager.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/pool/GameObjPool.h"
#include "game/SceneSetup.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "skills/LineStateManager.h"
#include "skills/ResetCountManager.h"
#include "skills/SkillManager.h"
#include "support/LogCapture.h"

namespace {

// Joins the names of the holder's direct children with commas, so comparing with one name also
// fails on an extra model: two children give "A,B". A missing holder gives "<no holder>", which
// keeps it apart from a holder with no children, which gives "".
std::string ModelUnder(engine::Scene& s, const char* holder) {
    engine::SceneObject* h = s.Find(holder);
    if (!h) return "<no holder>";
    std::string names;
    for (size_t i = 0; i < h->GetTransform()->ChildCount(); ++i)
        names += (names.empty() ? "" : ",") + h->GetTransform()->GetChild(i)->GetGameObject()->Name();
    return names;
}

// Runs one start-up over a given save. The store is declared before the scene, so the scene is
// destroyed first.
struct Launched {
    explicit Launched(const std::map<std::string, std::string>& stored) {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        store = engine::KeyValueStore::OpenInMemory();
        engine::KeyValueStore::SetCurrent(store.get());
        // The save is filled before Build, so start-up code finds these values already in place.
        for (auto& [k, v] : stored) store->SetString(k, v);
        scene.MakeActive();
        std::string error;
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and gtest
        // does not allow that in a constructor. A failed load is recorded and the build still
        // runs.
        EXPECT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
        EXPECT_TRUE(carom::SceneSetup::Build(scene, std::nullopt));
        // One whole frame passes before a test looks, so the checks see the state after a step,
        // not straight after Build.
        scene.Step(1.0 / 60.0);
        scene.EndFrame();
    }
    // Runs before the members are destroyed, so the current-store pointer never outlives the
    // store.
    ~Launched() { engine::KeyValueStore::SetCurrent(nullptr); }
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Scene scene;
};

}  // namespace

TEST(SkillsStartUp, AFreshInstallStartsDressedWithAFullBar) {
    // Created before the launch so that its lifetime covers start-up, which the error count at the
    // end relies on.
    LogCapture log;
    Launched g({});
    const auto& params = ConfigManger::Instance().GameParam();
    auto* skills = GameLogic::SkillManager::Instance();
    ASSERT_TRUE(skills);
    // Compared with the loaded configuration rather than a literal, so retuning the value does not
    // break the test.
    EXPECT_EQ(skills->MaxEnergy, params->FullEnergyCount);
    EXPECT_TRUE(skills->IsEnergyFull());
    ASSERT_TRUE(skills->ObjPool());
    EXPECT_EQ(skills->ObjPool()->PooledCount(), static_cast<size_t>(params->SkillSpawnBallCount));
    EXPECT_EQ(ModelUnder(g.scene, "/Player/SKin"), "Ball_Classic");
    EXPECT_EQ(ModelUnder(g.scene, "/Player/NormalTail"), "Tail_Plain");
    auto* line = GameLogic::LineStateManager::Instance();
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->NewUse);
    EXPECT_FALSE(line->IsAvailable);
    EXPECT_EQ(GameLogic::ResetCountManager::Instance().StoredResetCount(), params->DefaultResetCount);
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 0u);
}

TEST(SkillsStartUp, ADamagedSaveStillStartsDressedWithAWorkingShop) {
    LogCapture log;
    Launched g({{"GOT_BALL_SKIN_KEY", "x,,9,-1"},
                {"BALL_SKIN_KEY", "42"},
                {"TAIL_SKIN_KEY", "junk"},
                {"key_LineStateRemainTimer", "-3"},
                {"key_ResetCount  ", "many"},
                {"key_FirstSetupGiveSkill", "yes"}});
    EXPECT_EQ(ModelUnder(g.scene, "/Player/SKin"), "Ball_Classic");
    EXPECT_EQ(ModelUnder(g.scene, "/Player/NormalTail"), "Tail_Plain");
    SkinManager& skins = SkinManager::Instance();
    // From "x,,9,-1" only 9 survives; 1 is owned although the save never lists it.
    EXPECT_EQ(skins.Skin(ESkinType::Ball).HasGotSkins, (std::vector<uint32_t>{1, 9}));
    EXPECT_EQ(skins.GetRandomPrice(ESkinType::Ball), 200);
    // The repaired list must also reach the store, with a comma after each id.
    EXPECT_EQ(g.store->GetString("GOT_BALL_SKIN_KEY"), "1,9,");
    // 42 is a well-formed number but not among the owned skins 1 and 9, so the choice falls back
    // to 1.
    EXPECT_EQ(g.store->GetInt("BALL_SKIN_KEY"), 1);
    EXPECT_EQ(g.store->GetInt("TAIL_SKIN_KEY"), 1);
    EXPECT_FALSE(GameLogic::LineStateManager::Instance()->IsAvailable);
    // The default of -1 tells a missing key from a stored 0, so this passes only if the 0 was
    // written.
    EXPECT_EQ(g.store->GetInt("key_LineStateRemainTimer", -1), 0);
    EXPECT_FALSE(GameLogic::SkillManager::Instance()->IsEnergyFull()) << "a damaged gift flag is no first launch";
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 0u);
}
