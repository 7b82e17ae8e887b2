/*
 * Builds objects with a tween component from JSON scene data and steps a scene to see the tween
 * run, stop on request, or be refused when a field is bad. The component's tween lives in the
 * process-wide default tweener, which a runner object in the scene advances, so time passes only
 * through the scene's steps.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweener.h"

namespace engine {
namespace {

constexpr double Frame = 1.0 / 60.0;

class TweenAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The default tweener outlives each test, so tweens left by an earlier one are dropped
        // before the runner starts and again before this scene is destroyed.
        Tweener::Default().KillAll();
        scene.CreateObject("Tweens")->AddComponent<TweenRunner>();
    }
    void TearDown() override { Tweener::Default().KillAll(); }
    // Wraps one component description in a minimal prefab document. The object starts at x = 1,
    // which lets a test tell relative movement from absolute. The result is null when the data is
    // rejected.
    SceneObject* Build(nlohmann::json component) {
        component["type"] = "TweenAnimation";
        nlohmann::json doc = {
            {"format", 1},
            {"root", {{"name", "Mover"}, {"position", {1, 0, 0}}, {"components", {component}}}}};
        return Prefab::Instantiate(Prefab::FromJson("mover", doc), scene);
    }
    Scene scene;
};

TEST_F(TweenAnimationTest, PlaysFromSceneDataAndStopsWhereItIsWhenKilled) {
    SceneObject* mover = Build({{"animation", "LocalMove"},
                                {"to", {0, 0, 4}},
                                {"relative", true},
                                {"duration", 1.0},
                                {"ease", "Linear"},
                                {"loops", -1},
                                {"loopType", "Yoyo"}});
    ASSERT_TRUE(mover);
    auto* anim = mover->GetComponent<TweenAnimation>();
    for (int i = 0; i < 31; ++i) scene.Step(Frame);  // Start on the first frame, then 0.5 s
    // Thirty steps of 1/60 s are half of the one-second move, so z is 2 of 4. Being relative, the
    // target adds nothing to x, which stays 1; an absolute target would have pulled it towards 0.
    EXPECT_NEAR(mover->GetTransform()->LocalPosition().z, 2.0f, 1e-3f);
    EXPECT_EQ(mover->GetTransform()->LocalPosition().x, 1.0f);
    EXPECT_TRUE(anim->HasRunningTween());
    anim->Kill();
    Vector3 stopped = mover->GetTransform()->LocalPosition();
    for (int i = 0; i < 30; ++i) scene.Step(Frame);
    EXPECT_EQ(mover->GetTransform()->LocalPosition(), stopped);
    EXPECT_FALSE(anim->HasRunningTween());
}

TEST_F(TweenAnimationTest, BadFieldsAreReportedWithTheirNames) {
    std::vector<std::string> errors;
    Log::SetSink([&](ELogLevel, std::string_view m) { errors.emplace_back(m); });
    SceneObject* mover = Build({{"animation", "Spin"}});
    // The sink captures a local vector, so it is removed before the checks, whose failure could
    // leave the function early.
    Log::SetSink({});
    EXPECT_FALSE(mover);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("animation"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Spin"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace engine
