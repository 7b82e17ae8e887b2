/*
 * Feeds hand-made SDL events to SdlInputAdapter and checks what arrives in Input. SDL measures y
 * downwards, in window units for the mouse and as a fraction of the window for fingers; Input
 * measures screen pixels with y upwards. The left mouse button and real fingers become touches,
 * while events SDL makes up from the other kind of device are refused, so that one press is not
 * counted twice. Each test calls BeginFrame before the events of a frame.
 */
#include <SDL2/SDL_touch.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInputAdapter.h"

namespace engine {
namespace {

// The which argument tells a real mouse from one that SDL simulates for a finger, marked
// SDL_TOUCH_MOUSEID; the default 0 stands for a real one.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// Here x and y are fractions from 0 to 1. The default device is an arbitrary id that differs from
// SDL_MOUSE_TOUCHID, the mark of a touch simulated from a mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlInputAdapterTest : public ::testing::Test {
protected:
    void SetUp() override { input.SetScreenSize(800, 600); }
    // Must stay declared before adapter: members are built in this order, and the adapter is
    // constructed from it.
    Input input;
    SdlInputAdapter adapter{input};
};

TEST_F(SdlInputAdapterTest, LeftMouseIsTouchZeroWithYFlipped) {
    input.BeginFrame();
    adapter.Handle(MouseMotion(10, 20));
    // The height is 600, so a y of 20 from the top becomes 600 - 20 = 580 from the bottom.
    EXPECT_EQ(input.MousePosition(), Vector3(10, 580, 0));
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_TRUE(adapter.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100)));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(100, 500));
    EXPECT_TRUE(input.GetMouseButtonDown(0));

    input.BeginFrame();
    adapter.Handle(MouseMotion(150, 50));
    EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Moved);
    // The pointer went up the window from y 100 to 50, which is +50 once y is flipped.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(50, 50));

    input.BeginFrame();
    adapter.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 50));
    EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));

    input.BeginFrame();
    adapter.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1));
    // The right button makes no touch and appears as button 1, although SDL gives it the number 3.
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_TRUE(input.GetMouseButtonDown(1));
}

TEST_F(SdlInputAdapterTest, WindowCoordinatesScaleToScreenPixels) {
    adapter.SetWindowSize(400, 300);  // a high-density display: 2 pixels per window unit
    input.BeginFrame();
    adapter.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    // 800 / 400 makes two pixels per unit: x is 200, and y is scaled before it is flipped, 600 -
    // 200 = 400.
    EXPECT_EQ(input.GetTouch(0).position, Vector2(200, 400));
}

TEST_F(SdlInputAdapterTest, FingersBecomeTouchesInOrderAndSyntheticEventsAreIgnored) {
    input.BeginFrame();
    adapter.Handle(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f));
    // The mouse SDL makes up for the same finger must not add a touch.
    EXPECT_FALSE(
        adapter.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 150, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(adapter.Handle(MouseMotion(210, 150, SDL_TOUCH_MOUSEID)));
    // Nor the touch SDL makes up from a real mouse.
    EXPECT_FALSE(adapter.Handle(Finger(SDL_FINGERDOWN, 0, 0.9f, 0.9f, SDL_MOUSE_TOUCHID)));
    ASSERT_EQ(input.TouchCount(), 1);
    // A quarter of 800 is 200, and a quarter of 600 from the top leaves 450. The simulated events
    // above must not have moved the touch.
    EXPECT_EQ(input.GetTouch(0).position, Vector2(200, 450));

    input.BeginFrame();
    adapter.Handle(Finger(SDL_FINGERDOWN, 1002, 0.5f, 0.5f));
    ASSERT_EQ(input.TouchCount(), 2);
    // SDL's ids can be any number, such as 1002; the adapter gives each finger the lowest free
    // small id.
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).phase, ETouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Stationary);

    input.BeginFrame();
    adapter.Handle(Finger(SDL_FINGERMOTION, 1002, 0.5f, 0.25f));
    adapter.Handle(Finger(SDL_FINGERUP, 1001, 0.25f, 0.25f));
    // The lifted finger keeps index 0 during its Ended frame, so the second is still found at
    // index 1.
    EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, ETouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(1).position, Vector2(400, 450));
}

TEST_F(SdlInputAdapterTest, FocusLossCancelsAndTheNextPressStartsFresh) {
    input.BeginFrame();
    adapter.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    input.BeginFrame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // While the window is out of focus the release may not arrive, so the press is cancelled here
    // instead of staying down.
    adapter.Handle(focus);
    EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Canceled);
    input.BeginFrame();
    adapter.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10));  // the stray release
    // The canceled touch is already gone, so the late release must neither bring it back nor
    // disturb the next press, which starts with its own Began in this same frame.
    EXPECT_EQ(input.TouchCount(), 0);
    adapter.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 20));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Began);
}

}  // namespace
}  // namespace engine
