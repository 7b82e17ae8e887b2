// GUI test: the window never shows a picture whose text was drawn with stand-in fonts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/SceneSetup.h"
#include "platform/app/AppOptions.h"
#include "platform/app/AppUI.h"
#include "platform/app/WindowedRunner.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "support/Xvfb.h"

namespace {

// The menu's first frame draws its texts before their sizes are in the font atlas (they are
// built between frames): that picture is held, the second is shown. A picture is never held two
// frames in a row.
TEST(FirstPictureGui, TheMenusFirstPictureWithStandInFontsIsNotShown) {
    testsupport::Xvfb display;
    ASSERT_TRUE(display.Ok()) << display.Error();
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    auto store = engine::KeyValueStore::OpenInMemory();
    engine::KeyValueStore::SetCurrent(store.get());
    {
        engine::Scene scene;
        scene.MakeActive();
        engine::AppOptions o;
        o.width = 360;
        o.height = 640;
        o.frames = 4;
        engine::Screen::SetSize(o.width, o.height);
        scene.GetInput().SetScreenSize(o.width, o.height);
        engine::WindowedRunner runner(scene, o);
        runner.SetPauseOnFocusLoss(false);
        std::string error;
        ASSERT_TRUE(runner.Open(&error)) << error;
        std::vector<uint64_t> shownAtStart;
        runner.AddFrameStartHook([&](double) {
            shownAtStart.push_back(runner.PicturesShown());
            // From frame 3 on every frame asks to be held: only every other one is.
            if (shownAtStart.size() >= 3) runner.HoldPicture();
        });
        engine::AppUI ui(scene);
        ui.Attach(runner);
        std::string layerError;
        ASSERT_TRUE(carom::SceneSetup::LoadLayers(&layerError)) << layerError;
        ASSERT_TRUE(carom::SceneSetup::Build(scene, std::nullopt));
        EXPECT_EQ(runner.Run(), 0);
        EXPECT_EQ(shownAtStart, (std::vector<uint64_t>{0, 0, 1, 1})) << "frame 1 held (fonts), 2 shown, 3 held, 4 shown";
        EXPECT_EQ(runner.PicturesShown(), 2u);
    }
    engine::KeyValueStore::SetCurrent(nullptr);
}

}  // namespace
