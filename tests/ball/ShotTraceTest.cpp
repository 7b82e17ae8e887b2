#include <gtest/gtest.h>

#include <cmath>

#include "ball/ControlPlayer.h"
#include "ball/NearMissWatcher.h"
#include "ball/ShotTrace.h"
#include "effects/SoCloseMark.h"
#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "game/Solution.h"
#include "level/LevelManager.h"
#include "objects/LevelTarget.h"
#include "platform/render/LineRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

using GameLogic::LevelID;
using GameLogic::NearMissWatcher;
using GameLogic::ShotTrace;

namespace {

carom::Solution Stored(LevelID id) {
    std::string error;
    auto sol = carom::Solution::Load(carom::Solution::PathFor(CAROM_SOURCE_DATA_DIR, id), &error);
    EXPECT_TRUE(sol) << error;
    return sol ? *sol : carom::Solution{};
}

class BallPathFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        std::string error;
        ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    }
    void TearDown() override { engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR); }

    template <class T>
    static T* Only(carom::GameSession& s) {
        auto all = s.Scene().FindObjectsOfType<T>();
        return all.size() == 1 ? all[0] : nullptr;
    }
    static int EnabledLines(carom::GameSession& s) {
        int n = 0;
        for (auto* lr : s.Scene().FindObjectsOfType<engine::LineRenderer>())
            n += lr->GetGameObject()->Name() == "TraceLine" && lr->Enabled();
        return n;
    }
    // Plays one planned shot (as touches) and runs until the ball is ready again.
    static void Shoot(carom::GameSession& s, engine::Vector3 dir, float pull) {
        ASSERT_TRUE(s.RunUntil([&] { return s.Driver().BallReady(); }, 600));
        s.Driver().SetShots({carom::ShotDriver::PlanShot(s.Scene(), dir, pull)}, 5);
        ASSERT_TRUE(s.RunUntil([&] { return s.Driver().Done() && s.Driver().BallReady(); }, 2000));
    }
};

}  // namespace

// The first shot's real path stays on the table while the next ball is aimed: from the start
// position, at table height, with its bounces on it; the level's next play clears it.
TEST_F(BallPathFixture, TheLastShotsPathStaysUntilTheLevelChanges) {
    const LevelID level{0, 3};
    carom::Solution sol = Stored(level);
    ASSERT_GE(sol.shots.size(), 2u);
    carom::GameSession s({level, sol.seed});
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.RunUntil([&] { return s.Driver().BallReady(); }, 600));
    auto* trace = Only<ShotTrace>(s);
    ASSERT_TRUE(trace);
    EXPECT_TRUE(trace->Pieces().empty());
    engine::Vector3 start = GameLogic::ControlPlayer::Instance()->OriginalPosition();

    s.Driver().SetShots(sol.shots, sol.waitFrames);
    ASSERT_TRUE(s.RunUntil([&] { return s.Driver().ShotsFired() == 1 && s.Driver().BallReady(); }, 3000));
    ASSERT_FALSE(trace->Pieces().empty());
    const auto& first = trace->Pieces().front();
    ASSERT_GE(first.size(), 4u);
    EXPECT_NEAR(first.front().x, start.x, 0.05f);
    EXPECT_NEAR(first.front().z, start.z, 0.05f);
    float travelled = 0.0f;
    for (const auto& piece : trace->Pieces())
        for (size_t i = 0; i < piece.size(); ++i) {
            EXPECT_NEAR(piece[i].y, start.y - 0.5f + trace->lift, 1e-4f);
            if (i > 0) travelled += engine::Vector3::Distance(piece[i - 1], piece[i]);
        }
    EXPECT_GT(travelled, 3.0f);
    ASSERT_FALSE(trace->Bounces().empty()) << "the shot touched nothing from the side";
    for (auto b : trace->Bounces()) {
        float nearest = 1e9f;
        for (const auto& piece : trace->Pieces())
            for (auto p : piece) nearest = std::min(nearest, engine::Vector3::Distance(p, b));
        EXPECT_LT(nearest, 0.01f) << "a bounce mark off the path";
    }
    s.Frame();
    EXPECT_GE(EnabledLines(s), 1);
    EXPECT_FALSE(trace->Recording()) << "still drawing while the next ball is aimed";

    // The second shot wins; the level's next play (test mode replays it) starts with no trace.
    ASSERT_TRUE(s.RunUntil([&] { return s.Won(); }, 3000));
    ASSERT_TRUE(s.RunUntil([&] { return s.Levels()->LevelState() == GameLogic::ELevelState::Playing; }, 600));
    s.Frame();
    EXPECT_TRUE(trace->Pieces().empty());
    EXPECT_TRUE(trace->Bounces().empty());
    EXPECT_EQ(EnabledLines(s), 0);
}

// The path trace and the near-miss watcher only look: a stored solution ends in the same state
// with them as without them.
TEST_F(BallPathFixture, TraceAndNearMissesLeaveThePhysicsAlone) {
    const LevelID level{0, 2};
    carom::Solution sol = Stored(level);
    auto play = [&](bool withVisuals) {
        carom::GameSession s({level, sol.seed});
        EXPECT_TRUE(s.Start());
        if (!withVisuals) {
            for (auto* c : s.Scene().FindObjectsOfType<ShotTrace>()) s.Scene().Destroy(c);
            for (auto* c : s.Scene().FindObjectsOfType<NearMissWatcher>()) s.Scene().Destroy(c);
        }
        s.Driver().SetShots(sol.shots, sol.waitFrames);
        EXPECT_TRUE(s.RunUntil([&] { return s.Won(); }, 6000));
        EXPECT_EQ(s.Scene().FindObjectsOfType<ShotTrace>().size(), withVisuals ? 1u : 0u);
        return s.StateHash();
    };
    EXPECT_EQ(play(true), play(false));
}

class NearMissTest : public BallPathFixture {
protected:
    void SetUp() override {
        BallPathFixture::SetUp();
        engine::Resources::SetRoots({CAROM_TEST_FIXTURES_DIR "/nearmiss", CAROM_SOURCE_DATA_DIR});
    }
    static GameLogic::LevelTarget* Pin(carom::GameSession& s, const std::string& name) {
        for (auto* t : s.Scene().FindObjectsOfType<GameLogic::LevelTarget>(true))
            if (t->GetGameObject()->Name() == name) return t;
        return nullptr;
    }
};

// A straight shot passes one pin by a quarter of the ball's radius and another by more than the
// radius: one brief mark, at the gap beside the close pin; neither pin is touched.
TEST_F(NearMissTest, APinPassedByLessThanTheBallsRadiusIsMarked) {
    carom::GameSession s({LevelID{0, 1}, 1});
    ASSERT_TRUE(s.Start());
    Shoot(s, {0, 0, 1}, 3.0f);
    auto* watcher = Only<NearMissWatcher>(s);
    ASSERT_TRUE(watcher);
    ASSERT_EQ(watcher->LastMisses().size(), 1u);
    const auto& miss = watcher->LastMisses()[0];
    EXPECT_NEAR(miss.gap, 0.25f, 0.08f);
    EXPECT_NEAR(miss.spot.x, 1.1f - 0.35f - miss.gap * 0.5f, 0.1f);
    EXPECT_NEAR(miss.spot.z, 0.0f, 0.3f);
    EXPECT_NEAR(miss.spot.y, -0.5f, 1e-3f);
    EXPECT_FALSE(Pin(s, "Near")->HitReasonIsPlayer);
    EXPECT_FALSE(Pin(s, "Far")->HitReasonIsPlayer);
    auto marks = s.Scene().FindObjectsOfType<SoCloseMark>();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0]->GetTransform()->Position().x, miss.spot.x, 1e-4f);
    // Brief: gone after its lifetime.
    float lifetime = marks[0]->lifetime;
    s.RunUntil([] { return false; }, static_cast<int>(lifetime * 60.0f) + 10);
    EXPECT_TRUE(s.Scene().FindObjectsOfType<SoCloseMark>().empty());
}

// A pin passed closely on the way out and hit on the way back, in the same shot, is no near miss.
TEST_F(NearMissTest, APinHitLaterInTheSameShotIsNoNearMiss) {
    carom::GameSession s({LevelID{0, 2}, 1});
    ASSERT_TRUE(s.Start());
    engine::Vector3 dir{0.04783f, 0.0f, 1.0f};
    // The hit wins the level, and test mode then plays it again in a fresh copy: look at the
    // level while it is won.
    ASSERT_TRUE(s.RunUntil([&] { return s.Driver().BallReady(); }, 600));
    s.Driver().SetShots({carom::ShotDriver::PlanShot(s.Scene(), dir, 3.0f)}, 5);
    ASSERT_TRUE(s.RunUntil([&] { return s.Won(); }, 2000)) << "the ball came back past the pin";
    EXPECT_TRUE(Pin(s, "Later")->HitReasonIsPlayer);
    EXPECT_TRUE(Only<NearMissWatcher>(s)->LastMisses().empty());
    EXPECT_TRUE(s.Scene().FindObjectsOfType<SoCloseMark>().empty());
}

// A transport gate moves the ball across the table in one step: the trace breaks there instead of
// drawing a line from gate to gate.
TEST_F(NearMissTest, ATransportGateBreaksTheTraceIntoPieces) {
    carom::GameSession s({LevelID{0, 3}, 1});
    ASSERT_TRUE(s.Start());
    Shoot(s, {0, 0, 1}, 3.0f);
    auto* trace = Only<ShotTrace>(s);
    ASSERT_TRUE(trace);
    ASSERT_GE(trace->Pieces().size(), 2u) << "the trace did not break at the gate";
    for (const auto& piece : trace->Pieces())
        for (size_t i = 1; i < piece.size(); ++i)
            EXPECT_LT(engine::Vector3::Distance(piece[i - 1], piece[i]), ShotTrace::JumpDistance) << "a line across the jump";
    // The first piece ends at the entry gate (where the ball meets its trigger), the second starts
    // at the exit gate.
    EXPECT_NEAR(trace->Pieces()[0].back().z, -4.0f, 1.5f);
    EXPECT_NEAR(trace->Pieces()[1].front().x, 4.5f, 1.0f);
    EXPECT_NEAR(trace->Pieces()[1].front().z, 8.0f, 1.5f);
}
