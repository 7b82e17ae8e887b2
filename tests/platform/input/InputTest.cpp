/*
 * Drives Input one frame at a time, either directly or through a ScriptedInput, and checks touch
 * phases, deltas, finger ids and the mouse buttons that go with them. Each frame starts with
 * BeginFrame, which drops touches that ended and settles the others, then receives its events, and
 * is read last. A touch shows one phase per frame, so an event that would hide a Began or an Ended
 * is put off to the next frame.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace engine {
namespace {

// Runs the script frame by frame, returning touch 0's phase per frame ('-' for no touch):
// B(egan) M(oved) S(tationary) E(nded) C(anceled).
std::string PhasesOfTouch0(Input& input, const ScriptedInput& script, uint64_t frames) {
    std::string out;
    for (uint64_t f = 1; f <= frames; ++f) {
        input.BeginFrame();
        script.Apply(input, f);
        if (input.TouchCount() == 0) {
            out += '-';
            continue;
        }
        // The phase value is used as an index into the letters, so ETouchPhase must keep the order
        // Began, Moved, Stationary, Ended, Canceled, counted from 0.
        out += "BMSEC"[static_cast<int>(input.GetTouch(0).phase)];
    }
    return out;
}

TEST(Input, ScriptedTapPhasesAndMouseButton) {
    Input input;
    input.SetScreenSize(1080, 1920);
    ScriptedInput script(1080, 1920);
    script.AddTap(2, {100, 200}, 2);  // down in frame 2, up in frame 4

    std::string phases;
    std::string down, held, up;
    for (uint64_t f = 1; f <= 5; ++f) {
        input.BeginFrame();
        script.Apply(input, f);
        phases += input.TouchCount() ? "BMSEC"[static_cast<int>(input.GetTouch(0).phase)] : '-';
        down += input.GetMouseButtonDown(0) ? '1' : '0';
        held += input.GetMouseButton(0) ? '1' : '0';
        up += input.GetMouseButtonUp(0) ? '1' : '0';
        if (f == 2) {
            EXPECT_EQ(input.GetTouch(0).position, Vector2(100, 200));
            EXPECT_EQ(input.MousePosition(), Vector3(100, 200, 0));
        }
    }
    // One character per frame. In frame 4 the touch is still listed as Ended and the button
    // reports up, but it no longer counts as held; in frame 5 the touch is gone.
    EXPECT_EQ(phases, "-BSE-");
    EXPECT_EQ(down, "01000");
    EXPECT_EQ(held, "01100");
    EXPECT_EQ(up, "00010");
}

TEST(Input, DownAndUpInOneFrameIsSeenAsBeganThenEnded) {
    Input input;
    ScriptedInput script;
    script.AddTap(1, {10, 10}, 0);
    script.AddTap(1, {20, 20}, 0, 1);  // a second finger doing the same
    // The release is held back to frame 2 so that Began can be seen. Both fingers have to end
    // there: one that lingered would move to index 0 and replace the '-' of frame 3.
    EXPECT_EQ(PhasesOfTouch0(input, script, 3), "BE-");
}

TEST(Input, ScriptedDragPhasesAndDeltas) {
    Input input;
    ScriptedInput script;
    script.Add({1, ETouchPhase::Began, 100, 100});
    script.Add({1, ETouchPhase::Moved, 110, 100});  // same frame as Began: still Began, at the new place
    script.Add({2, ETouchPhase::Moved, 120, 90});
    script.Add({2, ETouchPhase::Moved, 130, 80});  // two moves in a frame add up
    script.Add({4, ETouchPhase::Moved, 130, 80});  // no change: stays Stationary
    script.Add({5, ETouchPhase::Ended, 140, 80});

    input.BeginFrame();
    script.Apply(input, 1);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(110, 100));
    // The move from 100 to 110 is absorbed into the starting position, so a touch that has just
    // begun reports no delta.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));

    input.BeginFrame();
    script.Apply(input, 2);
    EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(130, 80));
    // Measured from the end of the previous frame, (110, 100) to (130, 80), with both moves of
    // this frame included.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(20, -20));

    // Frame 3 has no event and frame 4 has one at the unchanged position; both must read the same.
    for (uint64_t f : {3, 4}) {
        input.BeginFrame();
        script.Apply(input, f);
        EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Stationary) << f;
        EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0)) << f;
    }

    input.BeginFrame();
    script.Apply(input, 5);
    EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Ended);
    // The release itself may carry movement: from x 130 to 140 the delta is 10, although the phase
    // is Ended and not Moved.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(10, 0));

    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(input.MousePosition(), Vector3(140, 80, 0));  // the pointer stays where it was lifted
}

TEST(Input, SecondFingerIsTouchOneAndKeepsItsIdWhenTheFirstLifts) {
    Input input;
    input.BeginFrame();
    input.TouchDown(input.FreeFingerId(), {10, 10});
    input.BeginFrame();
    int second = input.FreeFingerId();
    EXPECT_EQ(second, 1);
    input.TouchDown(second, {50, 50});
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).phase, ETouchPhase::Began);
    EXPECT_FALSE(input.GetMouseButtonDown(0));  // only finger 0 drives the button

    // Touches are listed without gaps, so when the first one goes the second moves down an index.
    // Code that follows a finger must compare fingerId, not the index.
    input.BeginFrame();
    input.TouchUp(0, {10, 10});
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);  // now at index 0, but no new Began
    EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Stationary);
    EXPECT_EQ(input.FreeFingerId(), 0);  // the lowest id is reused
}

TEST(Input, PressOnAFingerThatEndedThisFrameWaitsForTheNextFrame) {
    Input input;
    ScriptedInput script;
    script.AddTap(1, {10, 10}, 1);                // Ended in frame 2
    script.Add({2, ETouchPhase::Began, 30, 30});  // the same finger again in frame 2
    script.Add({4, ETouchPhase::Ended, 30, 30});
    // The tap ends in frame 2, where its finger is also pressed again. That press is kept for
    // frame 3, so the old Ended and the new Began are both visible; the release in frame 4 then
    // ends the second touch.
    EXPECT_EQ(PhasesOfTouch0(input, script, 5), "BEBE-");
}

TEST(Input, CancelAllCancelsTouchesAndReleasesButtons) {
    Input input;
    input.BeginFrame();
    input.TouchDown(0, {1, 1});
    input.MouseButtonDown(1);
    input.BeginFrame();
    input.TouchDown(1, {2, 2});  // began this frame: its cancel shows next frame
    // Touch 0 was already down in an earlier frame and can show Canceled at once. Button 0 is
    // released along with finger 0, and button 1, pressed without a touch, is released too.
    input.CancelAll();
    EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Canceled);
    EXPECT_EQ(input.GetTouch(1).phase, ETouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_TRUE(input.GetMouseButtonUp(1));
    EXPECT_FALSE(input.GetMouseButton(1));
    input.BeginFrame();
    // Touch 0 has been dropped after its Canceled frame, so finger 1 is now at index 0 and shows
    // the cancel that was put off.
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.GetTouch(0).phase, ETouchPhase::Canceled);
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

// Reading past the end of the touches gives a harmless value with finger id -1, and an unknown
// button number reads as not held, so callers need no bounds check for these.
TEST(Input, OutOfRangeTouchIsAnEmptyCanceledTouch) {
    Input input;
    Touch t = input.GetTouch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, ETouchPhase::Canceled);
    EXPECT_FALSE(input.GetMouseButton(7));
}

TEST(ScriptedInput, ScalesToTheInputScreen) {
    Input input;
    input.SetScreenSize(540, 960);
    ScriptedInput script(1080, 1920);
    script.Add({1, ETouchPhase::Began, 1000, 1800});
    input.BeginFrame();
    script.Apply(input, 1);
    // The script was made for a screen twice as large, so its positions are halved: 1000 becomes
    // 500 and 1800 becomes 900.
    EXPECT_EQ(input.GetTouch(0).position, Vector2(500, 900));
}

}  // namespace
}  // namespace engine
