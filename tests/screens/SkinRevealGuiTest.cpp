// GUI test: the in-game skin offer in the real game, rendered in a window under Xvfb: the preview
// stage's camera draws the offered skin into its texture, which the screen shows, lit and turning.
// The offer is made the way the level manager makes it (SkinManager::CheckShowADSkinView); the
// screenshots stay in <build>/artifacts/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "economy/SkinManager.h"
#include "game/SceneSetup.h"
#include "level/Game.h"
#include "platform/app/AppOptions.h"
#include "platform/app/AppUI.h"
#include "platform/app/WindowedRunner.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "screens/UIManager.h"
#include "support/PngImage.h"
#include "support/Xvfb.h"

namespace {

std::string Artifact(const std::string& name) {
    auto dir = std::filesystem::path(CAROM_BUILD_DIR) / "artifacts";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Runs the game windowed for `frames` frames, makes the offer of `kind` at frame 40 and keeps the
// last frame as `file`.
testsupport::Image OfferAndCapture(ESkinType kind, const std::string& file, int frames) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    auto store = engine::KeyValueStore::OpenInMemory();
    engine::KeyValueStore::SetCurrent(store.get());
    testsupport::Image img;
    {
        engine::Scene scene;
        scene.MakeActive();
        engine::AppOptions o;
        o.width = 360;
        o.height = 640;
        o.frames = frames;
        o.screenshot = Artifact(file);
        std::filesystem::remove(o.screenshot);
        engine::Screen::SetSize(o.width, o.height);
        scene.GetInput().SetScreenSize(o.width, o.height);
        engine::WindowedRunner runner(scene, o);
        runner.SetPauseOnFocusLoss(false);
        std::string error;
        if (!runner.Open(&error)) {
            ADD_FAILURE() << error;
            return img;
        }
        int frame = 0;
        runner.AddFrameStartHook([&](double) {
            scene.GetInput().BeginFrame();
            ++frame;
            if (frame == 20) GameLogic::Game::Instance()->StartGame();
            if (frame == 40) {
                SkinManager& skins = SkinManager::Instance();
                // Leave only advertisement skins of the wanted kind to be drawn.
                auto& other = kind == ESkinType::Ball ? skins.adtailskins : skins.adballskins;
                while (!other.empty()) skins.UnlockSkin(kind == ESkinType::Ball ? ESkinType::Tail : ESkinType::Ball, other.front()->ID);
                skins.CheckShowADSkinView();
            }
        });
        engine::AppUI ui(scene);
        ui.Attach(runner);
        std::string layerError;
        EXPECT_TRUE(carom::SceneSetup::LoadLayers(&layerError)) << layerError;
        EXPECT_TRUE(carom::SceneSetup::Build(scene, std::nullopt));
        EXPECT_EQ(runner.Run(), 0);
        EXPECT_TRUE(UIManager::Instance()->IsOpening("SkinViewUI"));
        img = testsupport::LoadPng(o.screenshot);
    }
    engine::KeyValueStore::SetCurrent(nullptr);
    return img;
}

// Pixels of the in-game background (deep violet) and of the lit model in the middle of the card.
int Count(const testsupport::Image& img, int x0, int y0, int x1, int y1, bool (*match)(int, int, int)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto c = img.At(x, y);
            n += match(c[0], c[1], c[2]);
        }
    return n;
}
bool InGameBackground(int r, int g, int b) { return b > r + 30 && b > g + 40 && r < 80 && g < 60; }

TEST(SkinRevealGui, TheInGameOfferShowsTheSkinTurningOnTheStage) {
    testsupport::Xvfb display;
    ASSERT_TRUE(display.Ok()) << display.Error();
    for (ESkinType kind : {ESkinType::Ball, ESkinType::Tail}) {
        std::string file = kind == ESkinType::Ball ? "reveal_in_game_ball.png" : "reveal_in_game_tail.png";
        testsupport::Image img = OfferAndCapture(kind, file, 150);
        ASSERT_EQ(img.width, 360) << file;
        EXPECT_GT(Count(img, 0, 560, 360, 640, InGameBackground), 2000) << file << ": the in-game background";
        // The preview: the middle of the card is neither the card's flat colour nor empty.
        auto centre = img.At(180, 270);
        auto card = img.At(40, 270);
        int diff = std::abs(centre[0] - card[0]) + std::abs(centre[1] - card[1]) + std::abs(centre[2] - card[2]);
        EXPECT_GT(diff, 60) << file << ": no model on the stage";
    }
}

}  // namespace
