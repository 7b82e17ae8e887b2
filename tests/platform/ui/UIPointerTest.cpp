/*
 * Exercises pointer handling: hit testing, button clicks, toggle groups and scrolling. The hit
 * tests mostly call the raycast directly, while the others feed whole frames through Press, Move,
 * Release, Tap and Frame. Each fixture class builds its widgets in SetUp after the base one has
 * run, then lays them out so that they have screen rectangles to aim at. Pointer positions are in
 * window pixels, while widget sizes and scroll offsets are in canvas units.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/LogCapture.h"
#include "support/UIFixture.h"

using namespace engine;
using namespace engine::ui;
using uitest::UIFixture;

namespace {
// Screen point of the centre of a widget (canvas at 1080x1920: one unit per pixel).
Vector2 CentreOf(SceneObject* o) { return o->GetComponent<RectTransform>()->ScreenRect().Center(); }
}  // namespace

// Back covers x 240 to 840 and y 660 to 1260; Front, its later sibling, covers x 540 to 740 and y
// 860 to 1060, wholly inside it. A point on Front therefore hits both, and the order between them
// decides the winner.
class UIHitTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas = MakeCanvas(0);
        back = MakeWidget(canvas, "Back", {0, 0}, {600, 600});
        back->AddComponent<Image>();
        front = MakeWidget(canvas, "Front", {100, 0}, {200, 200});
        front->AddComponent<Image>();
        ui.Layout(1080, 1920);
    }
    Graphic* At(Vector2 p) { return ui.Raycast(p); }
    SceneObject* canvas;
    SceneObject* back;
    SceneObject* front;
};

TEST_F(UIHitTest, TopmostLaterSiblingWinsAndEmptySpaceIsNotUI) {
    Vector2 onFront{640, 960}, onBackOnly{340, 960}, empty{20, 20};
    EXPECT_EQ(At(onFront), front->GetComponent<Image>());
    EXPECT_EQ(ui.RaycastAll(onFront).size(), 2u);
    EXPECT_EQ(At(onBackOnly), back->GetComponent<Image>());
    EXPECT_FALSE(ui.IsOverUI(empty));

    // IsOverUI asks about a given point, IsPointerOverUI about the pointer itself. The latter
    // follows the current position: a press on empty space does not keep it false once the pointer
    // is released over Front.
    Press(empty);
    EXPECT_FALSE(ui.IsPointerOverUI());
    Release(onFront);
    EXPECT_TRUE(ui.IsPointerOverUI());
}

TEST_F(UIHitTest, IgnoresNonTargetsInactiveAndNonBlockingSubtrees) {
    Vector2 onFront{640, 960};
    // Each change to Front is undone before the next, so every check sees a single reason for it
    // being skipped.
    front->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(At(onFront), back->GetComponent<Image>()) << "non-target lets the hit through";
    front->GetComponent<Image>()->SetRaycastTarget(true);

    front->SetActive(false);
    EXPECT_EQ(At(onFront), back->GetComponent<Image>()) << "inactive object";
    front->SetActive(true);
    front->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(At(onFront), back->GetComponent<Image>()) << "disabled graphic";
    front->GetComponent<Image>()->SetEnabled(true);

    // A group that does not block raycasts removes its whole subtree, children included.
    auto* group = canvas->AddComponent<CanvasGroup>();
    // The group sits on the canvas, so Back drops out as well and nothing is left to hit.
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(At(onFront), nullptr);
    group->SetBlocksRaycasts(true);
    group->SetAlpha(0.0f);
    EXPECT_EQ(At(onFront), front->GetComponent<Image>()) << "invisible by alpha still blocks";
}

// The hit test keeps what it knows of the widgets between calls: widgets coming, going and moving
// in the hierarchy after a hit test are seen by the next one.
TEST_F(UIHitTest, SeesWidgetsAddedRemovedAndMovedSinceTheLastHitTest) {
    Vector2 onFront{640, 960};
    auto image = [](SceneObject* o) -> Graphic* { return o->GetComponent<Image>(); };
    ASSERT_EQ(At(onFront), image(front));
    auto* top = MakeWidget(canvas, "Top", {100, 0}, {50, 50});
    top->AddComponent<Image>();
    ui.Layout(1080, 1920);
    EXPECT_EQ(At(onFront), image(top)) << "added on top";
    // The offset of (100, 0) now counts from Back's centre, which is the canvas centre too, so Top
    // stays where it was and only its drawing order changes.
    top->GetTransform()->SetParent(back->GetTransform(), false);  // drawn before front now
    ui.Layout(1080, 1920);
    EXPECT_EQ(At(onFront), image(front)) << "moved below front";
    scene.Destroy(front);
    scene.EndFrame();
    EXPECT_EQ(At(onFront), image(top)) << "the one above it destroyed";
    scene.Destroy(top->GetComponent<Image>());
    scene.EndFrame();
    EXPECT_EQ(At(onFront), image(back)) << "its graphic destroyed";
}

TEST_F(UIHitTest, HigherSortingOrderCanvasIsOnTopWhateverSceneOrder) {
    auto* low = MakeCanvas(-1);  // created last, sorted first
    auto* cover = MakeWidget(low, "Cover", {0, 0}, {1080, 1920});
    cover->AddComponent<Image>();
    ui.Layout(1080, 1920);
    EXPECT_EQ(At({640, 960}), front->GetComponent<Image>());
    EXPECT_EQ(At({20, 20}), cover->GetComponent<Image>());
    // The new order must count at once: no layout runs before the next hit test.
    low->GetComponent<Canvas>()->SetSortingOrder(5);
    EXPECT_EQ(At({640, 960}), cover->GetComponent<Image>());
}

// A covers x 240 to 440 and B x 640 to 840, both centred on y 960. The label is centred on A, so a
// tap at A's centre lands on the label and reaches the button only through its parent. Each button
// counts its own clicks, which exposes a click that went to the wrong one.
class UIButtonTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        auto* canvas = MakeCanvas();
        a = MakeWidget(canvas, "A", {-200, 0}, {200, 100});
        a->AddComponent<Image>();
        a->AddComponent<Button>()->OnClick() += [this] { ++clicksA; };
        b = MakeWidget(canvas, "B", {200, 0}, {200, 100});
        b->AddComponent<Image>();
        b->AddComponent<Button>()->OnClick() += [this] { ++clicksB; };
        // A label over A that is a raycast target: hits bubble up to the button.
        auto* label = MakeWidget(a, "Label", {0, 0}, {100, 50});
        label->AddComponent<Text>()->SetText("A");
        ui.Layout(screen.x, screen.y);
    }
    SceneObject* a;
    SceneObject* b;
    int clicksA = 0;
    int clicksB = 0;
};

TEST_F(UIButtonTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    Vector2 pa = CentreOf(a), pb = CentreOf(b), off{20, 20};
    struct Case {
        const char* what;
        Vector2 press, release;
        int expectA;
    } cases[] = {
        {"press and release inside (on the child label)", pa, pa, 1},
        {"press inside, release outside", pa, off, 0},
        {"press outside, release inside", off, pa, 0},
        {"press on A, release on B", pa, pb, 0},
    };
    for (auto& c : cases) {
        clicksA = clicksB = 0;
        Press(c.press);
        // Brings the pointer to within a pixel of the release point in a frame of its own, so it
        // is already over the target when the release comes.
        Move(c.release + Vector2{0, 1});
        Release(c.release);
        EXPECT_EQ(clicksA, c.expectA) << c.what;
        EXPECT_EQ(clicksB, 0) << c.what;
    }
    clicksA = 0;
    // The values are held, pressed this frame, released this frame and position; held is false
    // because the button is up again by the end of the frame.
    Frame({false, true, true, pa});  // press and release within one frame
    EXPECT_EQ(clicksA, 1);

    a->GetComponent<Button>()->SetInteractable(false);
    Tap(pa);
    EXPECT_EQ(clicksA, 1) << "not interactable";
    a->GetComponent<Button>()->SetInteractable(true);
    // The button's own flag is on again here, so only the group can be what blocks the tap.
    auto* group = a->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap(pa);
    EXPECT_EQ(clicksA, 1) << "group not interactable";
}

// A button made after the UI has run is ticked like the others: its press punch plays and ends.
TEST_F(UIButtonTest, AButtonAddedLaterPlaysItsPressPunch) {
    Frame({false, false, false, {0, 0}});
    auto* late = MakeWidget(a->GetTransform()->Parent()->GetGameObject(), "Late", {0, -600}, {200, 100});
    late->AddComponent<Image>();
    auto* button = late->AddComponent<Button>();
    button->SetPunchScale(0.2f);
    button->SetPunchDuration(0.1f);
    auto* rt = late->GetComponent<RectTransform>();
    ui.Layout(screen.x, screen.y);
    const Vector2 at = CentreOf(late);
    Press(at);
    Frame({true, false, false, at});
    EXPECT_LT(rt->ExtraScale(), 1.0f) << "punching";
    // The pointer stays down throughout, so the punch has to end by itself and not through a
    // release, and the scale must return to exactly 1.
    for (int i = 0; i < 10; ++i) Frame({true, false, false, at});
    EXPECT_EQ(rt->ExtraScale(), 1.0f) << "punch over";
}

TEST_F(UIButtonTest, PressedTintAndHandlerThatThrowsIsContained) {
    auto* btn = a->GetComponent<Button>();
    Press(CentreOf(a));
    EXPECT_TRUE(btn->IsPressed());
    btn->RefreshVisual();
    EXPECT_EQ(a->GetComponent<Image>()->Tint(), btn->PressedColor());
    Move({20, 20});
    EXPECT_FALSE(btn->IsPressed()) << "pointer left the button";
    Release({20, 20});

    // Added next to the counting handler. The click must still be counted, the exception's text
    // must reach the log, and the exception must not come out of Tap, where it would fail the
    // test.
    btn->OnClick() += [] { throw std::runtime_error("handler failed"); };
    LogCapture log;
    Tap(CentreOf(a));
    EXPECT_EQ(clicksA, 1);
    EXPECT_TRUE(log.Contains("handler failed"));
    btn->SetInteractable(false);
    btn->RefreshVisual();
    EXPECT_EQ(a->GetComponent<Image>()->Tint(), btn->DisabledColor());
}

TEST_F(UIFixture, ToggleGroupKeepsOneOn) {
    auto* canvas = MakeCanvas();
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<std::string> events;
    Toggle* toggles[3];
    SceneObject* objs[3];
    for (int i = 0; i < 3; ++i) {
        objs[i] = MakeWidget(canvas, "T" + std::to_string(i), {-300.0f + 300.0f * i, 0}, {200, 200});
        objs[i]->AddComponent<Image>();
        auto* mark = MakeWidget(objs[i], "Mark", {0, 0}, {50, 50})->AddComponent<Image>();
        toggles[i] = objs[i]->AddComponent<Toggle>();
        // The toggles are put in the off state first, so that the start of the group has to switch
        // one on.
        toggles[i]->SetIsOnWithoutNotify(false);
        toggles[i]->SetGraphic(mark);
        toggles[i]->SetGroup(group);
        // The index is captured by value, as the handlers run after the loop has ended; the list
        // by reference, so that all three write to one sequence and the order between toggles can
        // be checked.
        toggles[i]->OnValueChanged() += [&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); };
    }
    Frame({});  // group starts: the first toggle is switched on
    EXPECT_EQ(events, std::vector<std::string>{"0+"});
    EXPECT_TRUE(toggles[0]->GetGraphic()->Enabled());

    events.clear();
    Tap(CentreOf(objs[2]));
    EXPECT_EQ(events, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_FALSE(toggles[0]->GetGraphic()->Enabled());
    EXPECT_TRUE(toggles[2]->IsOn());

    events.clear();
    Tap(CentreOf(objs[2]));
    toggles[2]->SetIsOn(true);
    EXPECT_TRUE(events.empty()) << "the only one on cannot be switched off, and setting the same value raises nothing";
    EXPECT_TRUE(toggles[2]->IsOn());

    group->SetAllowSwitchOff(true);
    Tap(CentreOf(objs[2]));
    EXPECT_EQ(events, std::vector<std::string>{"2-"});
    EXPECT_FALSE(group->AnyTogglesOn());

    events.clear();
    // The silent setter raises no event but still counts for the group, whose list of active
    // toggles names it.
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[1]});
}

// At half scale the 800x400 view covers x 70 to 470 and y 380 to 580 in pixels. The content is
// 2000 wide, which leaves 2000 - 800 = 1200 units to scroll: its x runs from 0 at the left end to
// -1200 at the right end. Inertia is off by default here, so the position after a drag comes from
// the drag alone.
class UIScrollTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        screen = {540, 960};  // half scale: 1 pixel = 2 canvas units
        auto* canvas = MakeCanvas();
        view = MakeWidget(canvas, "View", {0, 0}, {800, 400});
        view->AddComponent<Image>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetVertical(false);
        scroll->SetInertia(false);
        // Content 2000 wide, left-aligned in the view.
        auto* content = scene.CreateObject("Content", view->GetTransform());
        crt = content->AddComponent<RectTransform>();
        crt->SetAnchorMin({0, 0});
        crt->SetAnchorMax({0, 1});
        crt->SetPivot({0, 0.5f});
        crt->SetSizeDelta({2000, 0});
        scroll->SetContent(crt);
        item = MakeWidget(content, "Item", {100, 0}, {150, 150}, {0, 0.5f});
        item->AddComponent<Image>();
        item->AddComponent<Button>()->OnClick() += [this] { ++clicks; };
        // Something outside the view, inside the content: clipped away.
        outside = MakeWidget(content, "Far", {820, 0}, {150, 150}, {0, 0.5f});
        outside->AddComponent<Image>();
        ui.Layout(screen.x, screen.y);
    }
    SceneObject* view;
    ScrollRect* scroll;
    RectTransform* crt;
    SceneObject* item;
    SceneObject* outside;
    int clicks = 0;
};

TEST_F(UIScrollTest, DragMovesContentClampsAndCancelsTheClick) {
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.0f);
    // Far starts at unit 820 of the content, pixel 480. Its centre, 517.5, is still inside the 540
    // px window, so it is the view's edge at 470 that hides it.
    EXPECT_EQ(ui.Raycast(CentreOf(outside)), nullptr) << "clipped child is not hit";

    Vector2 start = CentreOf(item);
    Press(start);
    Move(start + Vector2{-5, 0});  // under the drag threshold: nothing moves yet
    EXPECT_FLOAT_EQ(crt->AnchoredPosition().x, 0.0f);
    Move(start + Vector2{-20, 0});  // the drag begins and catches up with the pointer
    EXPECT_FLOAT_EQ(crt->AnchoredPosition().x, -40.0f);
    Move(start + Vector2{-120, 40});
    EXPECT_FLOAT_EQ(crt->AnchoredPosition().x, -240.0f) << "120 px at half scale, vertical locked";
    EXPECT_FLOAT_EQ(crt->AnchoredPosition().y, 0.0f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 240.0f / 1200.0f, 1e-5f);
    Release(start + Vector2{-120, 40});
    EXPECT_EQ(clicks, 0) << "a drag is not a click";

    // Dragging far past either end stops at the end.
    Press(start);
    // A move of -2000 px asks for 4000 units more, but the content stops at -1200. The item has
    // scrolled away from the start point by now, so this drag begins on the view itself.
    Move(start + Vector2{-2000, 0});
    Release(start + Vector2{-2000, 0});
    EXPECT_FLOAT_EQ(crt->AnchoredPosition().x, -1200.0f);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1.0f);
    Press(start);
    Move(start + Vector2{3000, 0});
    Release(start + Vector2{3000, 0});
    EXPECT_FLOAT_EQ(crt->AnchoredPosition().x, 0.0f);

    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(crt->AnchoredPosition().x, -600.0f);
    ui.Layout(screen.x, screen.y);
    // At -600 units the item's centre has moved 300 px to the left, from 157.5 to -142.5, outside
    // both view and window.
    Tap(CentreOf(item));
    EXPECT_EQ(clicks, 0) << "the item scrolled out of view";
    scroll->SetHorizontalNormalizedPosition(0.0f);
    Tap(CentreOf(item));
    EXPECT_EQ(clicks, 1) << "a tap on a scrolled item clicks";
}

TEST_F(UIScrollTest, InertiaCarriesOnAfterReleaseAndStopsAtTheEnd) {
    scroll->SetInertia(true);
    Vector2 p = CentreOf(item);
    Press(p);
    // Six steps of 15 px move the content 180 units out of 1200, which leaves room to glide on,
    // and spread the drag over several frames so that it has a speed when released.
    for (int i = 1; i <= 6; ++i) Move(p + Vector2{-15.0f * i, 0});
    Release(p + Vector2{-90, 0});
    float atRelease = crt->AnchoredPosition().x;
    EXPECT_LT(scroll->Velocity().x, 0.0f);
    for (int i = 0; i < 10; ++i) Frame({false, false, false, p});
    EXPECT_LT(crt->AnchoredPosition().x, atRelease) << "keeps moving";
    // Whether the glide dies out or runs into the end, the velocity must be exactly 0 afterwards
    // and the content not beyond its limit.
    for (int i = 0; i < 600; ++i) Frame({false, false, false, p});
    EXPECT_EQ(scroll->Velocity().x, 0.0f);
    EXPECT_GE(crt->AnchoredPosition().x, -1200.0f);
}
