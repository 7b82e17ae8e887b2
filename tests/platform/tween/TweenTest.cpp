/*
 * Checks easing curves and the tweener that applies them to transforms, numbers and colours. Most
 * tests advance their own tweener directly by fixed frames of 1/60 s, so elapsed time is a frame
 * count and expected values can be worked out by hand. The last ones let a scene component drive
 * the tweener instead, covering pause and the lifetime of the clock it is given. Exact comparisons
 * are used where a tween must land on its end value, near ones while it is under way.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweener.h"

namespace engine {
namespace {

constexpr double Frame = 1.0 / 60.0;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, from zero up to OutElastic. A curve declared after that one would
    // not be covered until this bound is moved.
    for (int i = 0; i <= static_cast<int>(EEase::OutElastic); ++i) {
        auto e = static_cast<EEase>(i);
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f) << EaseName(e);
        // Time outside 0 to 1 is clamped, so a late frame cannot push a value past its end.
        EXPECT_EQ(EvaluateEase(e, -3.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 7.0f), 1.0f) << EaseName(e);
        EXPECT_EQ(ParseEase(EaseName(e)), e);
        // Continuous at the ends: no jump at the first or last step.
        EXPECT_NEAR(EvaluateEase(e, 1e-4f), 0.0f, 0.01f) << EaseName(e);
        EXPECT_NEAR(EvaluateEase(e, 1.0f - 1e-4f), 1.0f, 0.01f) << EaseName(e);
    }
}

TEST(Ease, ShapesInBetween) {
    struct Case {
        EEase ease;
        float t;
        float expected;
    };
    // Values follow from the usual formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutQuad
    // at 0.25 is 2 * 0.25 * 0.25 = 0.125.
    const Case cases[] = {
        {EEase::Linear, 0.3f, 0.3f},         {EEase::InQuad, 0.5f, 0.25f},
        {EEase::OutQuad, 0.5f, 0.75f},       {EEase::InOutQuad, 0.25f, 0.125f},
        {EEase::InCubic, 0.5f, 0.125f},      {EEase::OutCubic, 0.5f, 0.875f},
        {EEase::InOutCubic, 0.5f, 0.5f},     {EEase::InSine, 0.5f, 0.2928932f},
        {EEase::OutSine, 0.5f, 0.7071068f},  {EEase::InOutSine, 0.5f, 0.5f},
        {EEase::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
    EXPECT_GT(EvaluateEase(EEase::OutBack, 0.7f), 1.05f);  // overshoots
    EXPECT_LT(EvaluateEase(EEase::InBack, 0.3f), 0.0f);    // pulls back first
    EXPECT_GT(EvaluateEase(EEase::OutElastic, 0.15f), 1.0f);
    // Names are matched with their case, and an unknown one gives an empty result rather than a
    // fallback curve.
    EXPECT_FALSE(ParseEase("outback"));
}

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { obj = scene.CreateObject("Box"); }
    Transform* T() { return obj->GetTransform(); }
    // Advances only the tweener, not the scene, so no component hooks run and the scene's clock
    // plays no part.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) tw.Advance(Frame);
    }

    Scene scene;
    SceneObject* obj = nullptr;
    Tweener tw;
};

TEST_F(TweenTest, MoveReachesTheTargetExactlyAtItsDuration) {
    T()->SetPosition({1, 2, 3});
    const Vector3 to{-4.1f, 0.3f, 7.7f};
    int completed = 0;
    Tween t = tw.DoMove(T(), to, 0.5f).SetEase(EEase::InOutCubic).OnComplete([&] { ++completed; });
    // 0.5 s is 30 frames. The move must still be running after 29 and done on the 30th, so
    // rounding in the summed 1/60 s steps may not cost an extra frame.
    Frames(29);
    EXPECT_NE(T()->Position(), to);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(T()->Position(), to);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tw.ActiveCount(), 0);
}

TEST_F(TweenTest, LinearMoveIsHalfWayAtHalfTime) {
    tw.DoLocalMove(T(), {10, 0, 0}, 1.0f).SetEase(EEase::Linear);
    Frames(30);
    EXPECT_NEAR(T()->LocalPosition().x, 5.0f, 1e-4f);
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItStarts) {
    Tween t = tw.DoLocalMove(T(), {10, 0, 0}, 0.5f).SetEase(EEase::Linear).SetDelay(0.25f);
    Frames(6);
    T()->SetLocalPosition({4, 0, 0});  // moved by someone else during the delay
    Frames(8);                         // 14 frames: still inside the 15-frame delay
    EXPECT_EQ(T()->LocalPosition(), Vector3(4, 0, 0));
    EXPECT_FALSE(t.IsPlaying());
    Frames(1 + 15);  // delay over, then half of the move
    EXPECT_TRUE(t.IsPlaying());
    // The 15 frames after the delay are half of the 30-frame move, from 4 to 10, hence 7. A start
    // value taken when the tween was made would have given 5.
    EXPECT_NEAR(T()->LocalPosition().x, 7.0f, 1e-4f);
    Frames(15);
    EXPECT_EQ(T()->LocalPosition(), Vector3(10, 0, 0));
}

TEST_F(TweenTest, YoyoLoopsGoOutAndBackThenComplete) {
    int completed = 0;
    tw.DoScale(T(), 1.2f, 0.2f).SetEase(EEase::Linear).SetLoops(2, ELoopType::Yoyo).OnComplete([&] {
        ++completed;
    });
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        // One play lasts 12 frames, so the samples fall at the middle and end of the way out, then
        // at the middle and end of the way back. Two yoyo loops are one full round trip with a
        // single completion.
        Frames(6);  // 0.1 s
        xs.push_back(T()->LocalScale().x);
    }
    EXPECT_NEAR(xs[0], 1.1f, 1e-4f);
    EXPECT_NEAR(xs[1], 1.2f, 1e-4f);
    EXPECT_NEAR(xs[2], 1.1f, 1e-4f);
    EXPECT_EQ(xs[3], 1.0f);  // exactly back
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, RestartLoopsJumpBackAndInfiniteLoopsNeverComplete) {
    int completed = 0;
    tw.DoLocalMove(T(), {1, 0, 0}, 0.5f).SetEase(EEase::Linear).SetLoops(3).OnComplete([&] { ++completed; });
    Frames(36);  // 0.6 s: 0.1 s into the second play
    // A play is 30 frames; frame 36 is 6 frames into the second, a fifth of the way. The next 54
    // frames reach 90, the end of the third play.
    EXPECT_NEAR(T()->LocalPosition().x, 0.2f, 1e-4f);
    Frames(54);
    EXPECT_EQ(T()->LocalPosition().x, 1.0f);
    EXPECT_EQ(completed, 1);

    Tween endless =
        tw.DoLocalMove(T(), {5, 0, 0}, 0.1f).SetLoops(-1, ELoopType::Yoyo).OnComplete([&] { ++completed; });
    // Ten seconds are about a hundred plays of 0.1 s. The count stays at 1, which came from the
    // earlier three-loop tween.
    Frames(600);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndKillCompleteJumpsToTheEnd) {
    int completed = 0;
    Tween a = tw.DoLocalMove(T(), {10, 0, 0}, 1.0f).SetEase(EEase::Linear).OnComplete([&] { ++completed; });
    Frames(30);
    a.Kill();
    Vector3 stopped = T()->LocalPosition();
    Frames(60);
    EXPECT_EQ(T()->LocalPosition(), stopped);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(a.IsActive());
    a.Kill(true);  // an ended tween stays ended
    EXPECT_EQ(completed, 0);

    Tween b = tw.DoScale(T(), {2, 3, 4}, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completed; });
    // Completing by hand skips the remaining delay, writes the end value and runs the completion
    // callback once.
    b.Kill(true);  // even before its delay is over
    EXPECT_EQ(T()->LocalScale(), Vector3(2, 3, 4));
    EXPECT_EQ(completed, 1);

    Tween c = tw.DoScale(T(), 3.0f, 0.2f).SetLoops(2, ELoopType::Yoyo);
    Frames(3);
    c.Kill(true);
    // The end of an even number of yoyo loops is the start value, so completing early gives back
    // the scale set by the previous tween, not 3.
    EXPECT_EQ(T()->LocalScale(), Vector3(2, 3, 4));  // an even yoyo ends where it began
}

TEST_F(TweenTest, KillByTransformAndById) {
    SceneObject* other = scene.CreateObject("Other");
    tw.DoLocalMove(T(), {1, 0, 0}, 1.0f);
    tw.DoScale(T(), 2.0f, 1.0f);
    Tween keep = tw.DoLocalMove(other->GetTransform(), {1, 0, 0}, 1.0f);
    Tween named = tw.DoFloat([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetId("scroll");
    EXPECT_TRUE(tw.IsTweening(T()));
    // Both tweens on this transform go, whatever property they drive, and the count of killed
    // tweens is returned. The one on the other object and the one known by its id are untouched.
    EXPECT_EQ(tw.Kill(T()), 2);
    EXPECT_FALSE(tw.IsTweening(T()));
    EXPECT_TRUE(keep.IsActive());
    EXPECT_EQ(tw.Kill("scroll"), 1);
    EXPECT_FALSE(named.IsActive());
    EXPECT_EQ(tw.ActiveCount(), 1);
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenWithoutCompleting) {
    int completed = 0;
    Tween t = tw.DoMove(T(), {5, 5, 5}, 0.5f).OnComplete([&] { ++completed; });
    float value = 0.0f;
    // This tween writes to a local variable and has no object of its own. SetTarget ties its life
    // to the object, so it stops when that object is destroyed.
    Tween tied = tw.DoFloat([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f).SetTarget(obj);
    Frames(3);
    scene.Destroy(obj);
    // Destruction is carried through to the end of the frame before the value is sampled, so any
    // later change could come only from a tween that wrongly kept running.
    scene.EndFrame();
    float before = value;
    Frames(60);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(tied.IsActive());
    EXPECT_EQ(value, before);
    EXPECT_EQ(completed, 0);
    t.Kill(true);  // nothing to complete on a lost target
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, PunchScaleSwingsAndComesBackExactly) {
    T()->SetLocalScale({1, 1, 1});
    Tween t = tw.DoPunchScale(T(), {0.2f, 0.2f, 0.2f}, 1.0f, 10, 0.0f);
    float highest = 1.0f, lowest = 1.0f;
    for (int i = 0; i < 60; ++i) {
        tw.Advance(Frame);
        highest = std::max(highest, T()->LocalScale().x);
        lowest = std::min(lowest, T()->LocalScale().x);
    }
    EXPECT_GT(highest, 1.15f);
    // The punch of 0.2 is the furthest the scale may swing from its start of 1, so the peak lies
    // at or just under 1.2.
    EXPECT_LE(highest, 1.2f);
    EXPECT_EQ(lowest, 1.0f);  // elasticity 0: never under the start
    EXPECT_EQ(T()->LocalScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, MoveZLeavesXAndYToOthers) {
    T()->SetPosition({1, 2, 0});
    tw.DoMoveZ(T(), 10.0f, 1.0f).SetEase(EEase::InSine);
    Frames(30);
    // Changes x and y halfway through. A tween that stored the whole position at its start would
    // put back 1 and 2 on its next frame.
    T()->SetPosition({7, 8, T()->Position().z});
    Frames(30);
    EXPECT_EQ(T()->Position(), Vector3(7, 8, 10));
}

TEST_F(TweenTest, RotateAndColorReachTheirEnds) {
    tw.DoRotate(T(), {0, 90, 0}, 0.5f);
    Color c = Color::Black();
    tw.DoColor([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0.25f, 0), 0.5f);
    Frames(30);
    // Angles are read back from the stored rotation, so they are compared with a tolerance, while
    // the colour must match exactly.
    EXPECT_NEAR(T()->EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(c, Color(1, 0.5f, 0.25f, 0));
}

TEST_F(TweenTest, CompletionCanChainANewTween) {
    // The wallet punch chain: each completion starts the next punch until a condition holds.
    int punches = 0;
    // Runs inside the tweener's own advance, so starting a tween from a completion must not
    // disturb the pass in progress. Three punches of 6 frames each fit well within the 30 frames,
    // and the third completion starts nothing. The function is captured by reference and must
    // outlive the tweens that call it.
    std::function<void()> next = [&] {
        if (++punches < 3)
            tw.DoPunchScale(T(), {0.2f, 0.2f, 0.2f}, 0.1f, 10, 0.0f).OnComplete([&] { next(); });
    };
    tw.DoPunchScale(T(), {0.2f, 0.2f, 0.2f}, 0.1f, 10, 0.0f).OnComplete([&] { next(); });
    Frames(30);
    EXPECT_EQ(punches, 3);
    EXPECT_EQ(tw.ActiveCount(), 0);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersRun) {
    int ran = 0;
    tw.DoScale(T(), 2.0f, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    tw.DoLocalMove(T(), {1, 0, 0}, 0.1f).OnComplete([&] { ++ran; });
    std::vector<std::string> errors;
    Log::SetSink([&](ELogLevel, std::string_view m) { errors.emplace_back(m); });
    // Both tweens end on the sixth frame, so the throwing callback and the counting one fall in
    // the same pass; the exception must not keep the second from running.
    Frames(6);
    Log::SetSink({});
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST(TweenRunner, RunsOnGameTimeAndStopsWhileThePauseHolds) {
    Scene scene;
    Tweener tw;
    SceneObject* host = scene.CreateObject("Tweens");
    host->AddComponent<TweenRunner>()->SetTweener(&tw);
    EXPECT_EQ(tw.Clock(), &scene.Clock());
    // Handing the runner another tweener also releases the default one, which must not be left
    // with this scene's clock.
    EXPECT_EQ(Tweener::Default().Clock(), nullptr);
    SceneObject* box = scene.CreateObject("Box");

    scene.Step(Frame);
    // Made mid-run, after the runner's Update of this frame: still counts from now.
    Tween t = tw.DoLocalMove(box->GetTransform(), {6, 0, 0}, 0.5f).SetEase(EEase::Linear);
    for (int i = 0; i < 15; ++i) scene.Step(Frame);
    EXPECT_NEAR(box->GetTransform()->LocalPosition().x, 3.0f, 1e-4f);
    scene.SetPaused(true);
    // These 30 paused steps would be enough to finish the move, so an unchanged x of 3 shows that
    // the tween follows game time and not the number of steps.
    for (int i = 0; i < 30; ++i) scene.Step(Frame);
    EXPECT_NEAR(box->GetTransform()->LocalPosition().x, 3.0f, 1e-4f);
    scene.SetPaused(false);
    for (int i = 0; i < 15; ++i) scene.Step(Frame);
    EXPECT_EQ(box->GetTransform()->LocalPosition().x, 6.0f);
    EXPECT_FALSE(t.IsActive());
}

// The default tweener outlives the scene, so the clock pointer it was given has to be cleared when
// the scene goes, or it would point at a destroyed object.
TEST(TweenRunner, GivesTheDefaultTweenerItsSceneClockAndTakesItBack) {
    {
        Scene scene;
        scene.CreateObject("Tweens")->AddComponent<TweenRunner>();
        EXPECT_EQ(Tweener::Default().Clock(), &scene.Clock());
    }
    EXPECT_EQ(Tweener::Default().Clock(), nullptr);
}

}  // namespace
}  // namespace engine
