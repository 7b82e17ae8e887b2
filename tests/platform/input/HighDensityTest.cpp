// A high-density window: SDL reports the pointer in window points while the drawable has twice as
// many pixels. Input, Screen and the camera measure drawable pixels; the UI is laid out in points.
// The pointer must land on the same spot for all of them.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInputAdapter.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIPointerInput.h"

namespace engine {
namespace {

constexpr int kPointsW = 540, kPointsH = 960, kScale = 2;

TEST(HighDensity, PointerAgreesWithCameraAndUi) {
    Screen::SetSize(kPointsW * kScale, kPointsH * kScale);  // what the windowed runner sets
    Scene scene;
    scene.MakeActive();
    SceneObject* o = scene.CreateObject("Main Camera");
    o->GetTransform()->SetPosition({0, 8, -6});
    o->GetTransform()->SetEulerAngles({50, 0, 0});
    Camera* cam = o->AddComponent<Camera>();
    Input& input = scene.GetInput();
    input.SetScreenSize(kPointsW * kScale, kPointsH * kScale);
    SdlInputAdapter adapter(input);
    adapter.SetWindowSize(kPointsW, kPointsH);

    struct Case {
        int x, y;          // window points, y down
        float vx, vy;      // the same spot as a fraction of the picture, y up
    };
    for (const Case& c : {Case{135, 240, 0.25f, 0.75f}, Case{270, 480, 0.5f, 0.5f}, Case{540, 0, 1.0f, 1.0f}}) {
        input.BeginFrame();
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.x = c.x;
        down.button.y = c.y;
        ASSERT_TRUE(adapter.Handle(down));
        Vector2 touch = input.GetTouch(0).position;
        EXPECT_EQ(touch, Vector2(c.vx * kPointsW * kScale, c.vy * kPointsH * kScale)) << c.x << "," << c.y;
        // The aim ray goes through the spot the player sees under the pointer.
        Ray fromTouch = cam->ScreenPointToRay(touch), expected = cam->ViewportPointToRay({c.vx, c.vy});
        EXPECT_LT(Vector3::Angle(fromTouch.direction, expected.direction), 1e-3f) << c.x << "," << c.y;
        // The UI hears the pointer in its own points, and a tool's tap on a UI point lands there.
        ui::PointerState p = ui::UIPointerInput::FromInput(input, kPointsW, kPointsH);
        EXPECT_EQ(p.position, Vector2(static_cast<float>(c.x), static_cast<float>(c.y)));
        EXPECT_EQ(ui::UIPointerInput::ToInput(input, p.position, kPointsW, kPointsH), touch);
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        input.BeginFrame();
        adapter.Handle(up);
    }
    Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace engine
