/*
 * Checks where the layout puts rectangles, first against worked-out numbers and then against
 * itself. The first tests cover the canvas scale, anchors and pivots, and screens built from
 * prefab JSON. The later ones use two routes to the same result: ui.Layout may redo only what
 * changed, while calling Layout on a Canvas does the whole canvas again. Their cases snapshot the
 * scene after the first route, run the second and require equal snapshots. Anchored positions and
 * layout rects have y pointing up; screen rects are in pixels with y pointing down.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"
#include "support/UIFixture.h"

using namespace engine;
using namespace engine::ui;
using uitest::UIFixture;

namespace {
void ExpectRect(const Rect& r, Rect e, const std::string& what) {
    EXPECT_NEAR(r.min.x, e.min.x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, e.min.y, 0.01f) << what;
    EXPECT_NEAR(r.max.x, e.max.x, 0.01f) << what;
    EXPECT_NEAR(r.max.y, e.max.y, 0.01f) << what;
}
// Every rect's layout and screen rectangle, in registry order: two equal snapshots mean two
// identical layouts.
std::vector<float> LayoutSnapshot(Scene& scene) {
    // Eight floats per transform: two rects with four coordinates each. Callers compare snapshots
    // exactly, so even a rounding difference counts, and a widget added between two snapshots
    // shows up as a different length.
    std::vector<float> v;
    for (RectTransform* r : scene.ComponentsOfType<RectTransform>())
        for (const Rect& x : {r->LayoutRect(), r->ScreenRect()}) v.insert(v.end(), {x.min.x, x.min.y, x.max.x, x.max.y});
    return v;
}
}  // namespace

using UILayout = UIFixture;

// The logarithms of the two window-to-reference ratios are mixed by match. For 1080x960 the width
// ratio is 1 and the height ratio 0.5, so match 0 gives 1, match 1 gives 0.5 and match 0.5 gives 2
// to the power -0.5, about 0.7071; a plain average would give 0.75.
TEST_F(UILayout, CanvasScaleBlendsWidthAndHeightLogarithmically) {
    auto* canvas = MakeCanvas()->GetComponent<Canvas>();
    struct Case {
        float w, h, match, scale;
    } cases[] = {
        {1080, 1920, 0.5f, 1.0f}, {540, 960, 0.5f, 0.5f},  {2160, 3840, 0.5f, 2.0f},
        {1080, 960, 0.0f, 1.0f},  {1080, 960, 1.0f, 0.5f}, {1080, 960, 0.5f, 0.70710678f},
    };
    for (auto& c : cases) {
        canvas->SetMatchWidthOrHeight(c.match);
        ui.Layout(c.w, c.h);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        // The canvas size is the window measured in canvas units: at 1080x960 with match 1 the
        // scale is 0.5 and the canvas is 2160x1920.
        EXPECT_NEAR(canvas->CanvasSize().x * c.scale, c.w, 0.01f);
        EXPECT_NEAR(canvas->CanvasSize().y * c.scale, c.h, 0.01f);
    }
}

TEST_F(UILayout, AnchorsPivotAndStretchFollowTheScreen) {
    auto* canvas = MakeCanvas();
    // Top-left corner widget, pivot at its top left, 20 px in from both edges.
    auto* corner = MakeWidget(canvas, "Corner", {20, -20}, {200, 100}, {0, 1});
    // With anchor and pivot both at the top left, y -20 means 20 units below the top edge.
    corner->GetComponent<RectTransform>()->SetPivot({0, 1});
    // Stretched panel with margins 40 left/right, 100 top, 200 bottom.
    auto* panel = scene.CreateObject("Panel", canvas->GetTransform());
    auto* prt = panel->AddComponent<RectTransform>();
    prt->SetAnchorMin({0, 0});
    prt->SetAnchorMax({1, 1});
    prt->SetAnchoredPosition({0, 50});  // centre moves up by half of (200 - 100)
    // On stretched axes sizeDelta is added to the span between the anchors: 1080 - 80 = 1000 wide
    // and 1920 - 300 = 1620 high.
    prt->SetSizeDelta({-80, -300});
    // Centred child of the panel, scaled 2x by its parent.
    auto* child = MakeWidget(panel, "Child", {100, 0}, {50, 50});
    // The parent's scale doubles the child's offset as well as its size: 100 becomes 200 and 50
    // becomes 100, so the child lies 150 to 250 units right of the panel's centre.
    panel->GetTransform()->SetLocalScale({2, 2, 1});
    // Bottom strip stretched horizontally.
    auto* strip = scene.CreateObject("Strip", canvas->GetTransform());
    auto* srt = strip->AddComponent<RectTransform>();
    srt->SetAnchorMin({0, 0});
    srt->SetAnchorMax({1, 0});
    srt->SetPivot({0.5f, 0});
    srt->SetSizeDelta({0, 150});

    struct Case {
        float w, h;
    } sizes[] = {{1080, 1920}, {540, 960}};
    for (auto [w, h] : sizes) {
        float s = w / 1080.0f;
        ui.Layout(w, h);
        std::string at = std::to_string(int(w)) + "x" + std::to_string(int(h));
        ExpectRect(corner->GetComponent<RectTransform>()->ScreenRect(), {{20 * s, 20 * s}, {220 * s, 120 * s}}, "corner " + at);
        // The layout rect is in canvas units and leaves out the panel's own 2x scale, so the same
        // numbers hold at both window sizes.
        ExpectRect(prt->LayoutRect(), {{40, 200}, {1040, 1820}}, "panel layout " + at);
        // Panel scaled 2x about its centre (540, 1010 up) = screen (540 s, 910 s).
        Vector2 c{540 * s, (1920 - 1010) * s};
        ExpectRect(prt->ScreenRect(), {{c.x - 1000 * s, c.y - 1620 * s}, {c.x + 1000 * s, c.y + 1620 * s}}, "panel " + at);
        ExpectRect(child->GetComponent<RectTransform>()->ScreenRect(),
                   {{c.x + 150 * s, c.y - 50 * s}, {c.x + 250 * s, c.y + 50 * s}}, "child " + at);
        ExpectRect(srt->ScreenRect(), {{0, h - 150 * s}, {w, h}}, "strip " + at);
    }
}

TEST_F(UILayout, PrefabScreenInstantiatesAndLaysOut) {
    auto doc = nlohmann::json::parse(R"({"format": 1, "root": {"name": "HudCanvas", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5, "sortingOrder": 2}],
      "children": [
        {"name": "Panel", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100]},
            {"type": "Image", "color": "#202830E0", "cornerRadius": 24}],
         "children": [
            {"name": "Btn_Start", "components": [
                {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                 "anchoredPosition": [0, 150], "sizeDelta": [400, 120]},
                {"type": "Image", "color": [0.2, 0.7, 0.3, 1]},
                {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1], "punchScale": 0.1}],
             "children": [
                {"name": "Label", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Text", "text": "START", "fontSize": 56, "alignment": "MiddleCenter", "bold": true,
                     "raycastTarget": false}]}]}]}]}})");
    SceneObject* root = Prefab::Instantiate(Prefab::FromJson("Prefabs/UI/Hud", doc), scene);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<Canvas>()->SortingOrder(), 2);
    auto* btnObj = root->GetTransform()->Find("Panel/Btn_Start")->GetGameObject();
    auto* label = root->GetTransform()->Find("Panel/Btn_Start/Label")->GetGameObject()->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Alignment(), ETextAnchor::MiddleCenter);
    EXPECT_TRUE(label->Bold());

    screen = {540, 960};
    // At scale 0.5 the panel's 50 unit inset is 25 px, the button's 150 unit offset 75 px and its
    // 400x120 size 200x60 px, which gives x 170 to 370 and y 800 to 860.
    ui.Layout(540, 960);
    // Panel inset 50 units on each side; button 150 units above its bottom edge.
    ExpectRect(btnObj->GetComponent<RectTransform>()->ScreenRect(), {{170, 960 - 25 - 75 - 60}, {370, 960 - 25 - 75}}, "button");
    int clicks = 0;
    btnObj->GetComponent<Button>()->OnClick() += [&] { ++clicks; };
    // The label covers the whole button, this point included, but it is no raycast target and so
    // does not take the press.
    Press({270, 850});
    Release({270, 850});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UILayout, PrefabFieldErrorsNameNodeAndField) {
    auto doc = nlohmann::json::parse(R"({"format": 1, "root": {"name": "C", "children": [
        {"name": "Bar", "components": [{"type": "Image", "fillMethod": "Diagonal"}]},
        {"name": "Tog", "components": [{"type": "Toggle", "group": "Nowhere"}]}]}})");
    std::vector<PrefabIssue> issues;
    // Build hands the issues back to the caller and goes on after the first, so one pass reports
    // both bad fields.
    Prefab::Build(Prefab::FromJson("Prefabs/UI/Bad", doc), scene, issues);
    ASSERT_EQ(issues.size(), 2u);
    EXPECT_EQ(issues[0].ToString(),
              "Prefabs/UI/Bad: C/Bar: Image.fillMethod: expected one of Horizontal, Vertical, Radial360");
    EXPECT_EQ(issues[1].ToString(), "Prefabs/UI/Bad: C/Tog: Toggle.group: no object at \"Nowhere\"");
}

// A layout pass redoes only what changed since the last one; after any kind of change what it
// shows must be what laying out everything from scratch shows.
TEST_F(UILayout, LayingOutOnlyWhatChangedMatchesAFullLayout) {
    auto* canvasObj = MakeCanvas();
    auto* canvas = canvasObj->GetComponent<Canvas>();
    auto* panel = MakeWidget(canvasObj, "Panel", {-100, 200}, {600, 800});
    auto* bare = scene.CreateObject("Bare", panel->GetTransform());  // no RectTransform: fills its parent
    auto* leaf = MakeWidget(bare, "Leaf", {50, -60}, {100, 80}, {0, 1});
    auto* other = MakeWidget(canvasObj, "Other", {300, -400}, {200, 200});
    auto* otherChild = MakeWidget(other, "OtherChild", {10, 10}, {50, 50});
    auto rt = [](SceneObject* o) { return o->GetComponent<RectTransform>(); };
    // The screen size case changes this variable through its capture, and the cases after it run
    // at the new size.
    Vector2 size{1080, 1920};

    auto snapshot = [&] { return LayoutSnapshot(scene); };
    // The cases run in order on one scene and their changes add up: when the leaf is resized at
    // the end it already has a new parent and a new canvas scale. The moves flag tells whether the
    // change must be visible; setting an equal value or moving the canvas root must leave the
    // rects as they were. It also keeps a case from passing merely because its change had no
    // effect.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    } cases[] = {
        {"leaf anchoredPosition", [&] { rt(leaf)->SetAnchoredPosition({70, -20}); }, true},
        {"panel sizeDelta (leaf follows through a bare node)", [&] { rt(panel)->SetSizeDelta({500, 900}); }, true},
        {"panel pivot", [&] { rt(panel)->SetPivot({0, 0}); }, true},
        {"panel anchors", [&] { rt(panel)->SetAnchorMin({0.2f, 0.1f}), rt(panel)->SetAnchorMax({0.8f, 0.9f}); }, true},
        {"panel local scale", [&] { panel->GetTransform()->SetLocalScale({1.5f, 0.5f, 1}); }, true},
        {"leaf extra scale", [&] { rt(leaf)->SetExtraScale(1.2f); }, true},
        {"child, then its parent", [&] { rt(otherChild)->SetSizeDelta({80, 20}), rt(other)->SetAnchoredPosition({0, 0}); }, true},
        {"same values again", [&] { rt(leaf)->SetAnchoredPosition(rt(leaf)->AnchoredPosition()); }, false},
        {"screen size", [&] { size = {900, 1900}; }, true},
        {"canvas match", [&] { canvas->SetMatchWidthOrHeight(1.0f); }, true},
        {"changed while inactive", [&] { other->SetActive(false), rt(otherChild)->SetAnchoredPosition({-50, 0}), other->SetActive(true); }, true},
        {"reparented", [&] { leaf->GetTransform()->SetParent(other->GetTransform(), false); }, true},
        {"new widget", [&] { MakeWidget(bare, "New", {5, 5}, {10, 10}); }, true},
        {"root placement (ignored)", [&] { rt(canvasObj)->SetAnchoredPosition({33, 33}); }, false},
        {"leaf again after all that", [&] { rt(leaf)->SetSizeDelta({10, 300}); }, true},
    };
    ui.Layout(size.x, size.y);
    for (auto& c : cases) {
        auto before = snapshot();
        c.change();
        ui.Layout(size.x, size.y);
        auto incremental = snapshot();
        // Calling the canvas directly lays all of it out again and gives the reference for the
        // partial pass. The partial result has to be recorded before this, since the full pass
        // writes to the same rects.
        canvas->Layout(size.x, size.y);
        EXPECT_EQ(incremental, snapshot()) << c.what;
        EXPECT_EQ(incremental != before, c.moves) << c.what;
    }
}

// A canvas is laid out whole again only when a change reaches its subtree (made in it or above
// it); objects coming and going elsewhere leave it to its incremental refresh. Either way the
// result is that of a full layout.
TEST_F(UILayout, HierarchyChangesRelayOutOnlyTheCanvasesTheyReach) {
    // The tree is UI over canvas a and Holder, Holder over canvas b, and World on its own. Holder
    // is above b but not above a, so switching it may reach b alone.
    auto* uiRoot = scene.CreateObject("UI");
    auto* a = MakeCanvas(0);
    a->GetTransform()->SetParent(uiRoot->GetTransform(), false);
    auto* holder = scene.CreateObject("Holder", uiRoot->GetTransform());
    auto* b = MakeCanvas(1);
    b->GetTransform()->SetParent(holder->GetTransform(), false);
    auto* aWidget = MakeWidget(a, "A1", {-100, 200}, {300, 300});
    auto* bWidget = MakeWidget(b, "B1", {100, -200}, {200, 400});
    auto* bChild = MakeWidget(bWidget, "B1Child", {10, 10}, {50, 50}, {0, 1});
    auto* world = scene.CreateObject("World");
    Canvas* canvases[] = {a->GetComponent<Canvas>(), b->GetComponent<Canvas>()};
    const Vector2 size{1080, 1920};
    auto snapshot = [&] { return LayoutSnapshot(scene); };
    // The two flags say which canvas must get a full pass. Moving a widget between canvases
    // touches both, the one it leaves and the one it enters.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool relaysA, relaysB;
    } cases[] = {
        {"objects come and go outside the UI",
         [&] {
             auto* effect = scene.CreateObject("Effect", world->GetTransform());
             // A RectTransform with no canvas above it: creating, toggling and destroying it must
             // not cost either canvas a full pass.
             effect->AddComponent<RectTransform>();
             effect->SetActive(false);
             effect->SetActive(true);
             scene.Destroy(effect);
         },
         false, false},
        {"a widget added to one canvas", [&] { MakeWidget(bWidget, "B2", {-20, 0}, {30, 30}); }, false, true},
        {"a widget moved between canvases", [&] { aWidget->GetTransform()->SetParent(bWidget->GetTransform(), false); }, true, true},
        {"a canvas's ancestor off and on, changed meanwhile",
         [&] {
             holder->SetActive(false);
             // Made while the canvas's branch is off, so the change has to be picked up once
             // Holder is active again.
             bChild->GetComponent<RectTransform>()->SetAnchoredPosition({-40, 5});
             holder->SetActive(true);
         },
         false, true},
        {"a rect added to a bare object under one canvas",
         [&] { scene.CreateObject("Bare", a->GetTransform())->AddComponent<RectTransform>()->SetSizeDelta({10, 10}); }, true, false},
        {"a component destroyed under one canvas", [&] { scene.Destroy(bChild->GetComponent<RectTransform>()); }, false, true},
    };
    ui.Layout(size.x, size.y);
    for (auto& c : cases) {
        // Read afresh for each case, so that only passes caused by this change and the layout
        // after it count.
        const uint64_t passesA = canvases[0]->FullPasses(), passesB = canvases[1]->FullPasses();
        c.change();
        ui.Layout(size.x, size.y);
        EXPECT_EQ(canvases[0]->FullPasses() != passesA, c.relaysA) << c.what;
        EXPECT_EQ(canvases[1]->FullPasses() != passesB, c.relaysB) << c.what;
        auto incremental = snapshot();
        for (Canvas* canvas : canvases) canvas->Layout(size.x, size.y);
        EXPECT_EQ(incremental, snapshot()) << c.what;
        // The frame ends only after the checks, so the layout has to cope with a destroyed object
        // or component within the frame that destroyed it.
        scene.EndFrame();
    }
}

// A pass over a UI where nothing changed does nothing; after such a pass every input of the
// layout still brings its change (canvases switched, reordered, a new window size, a rect).
TEST_F(UILayout, AfterAPassThatFoundNothingEveryChangeStillLaysOut) {
    auto* a = MakeCanvas(0);
    auto* b = MakeCanvas(1);
    auto* aWidget = MakeWidget(a, "A1", {-100, 200}, {300, 300});
    MakeWidget(b, "B1", {100, -200}, {200, 400});
    Canvas* canvases[] = {a->GetComponent<Canvas>(), b->GetComponent<Canvas>()};
    Vector2 size{1080, 1920};
    // Switching a canvas on or off, or changing its sorting order, gives each enabled canvas a
    // full pass; a new reference resolution concerns only its own canvas. A changed rect needs no
    // full pass, so there the snapshot comparison alone shows that the change was laid out.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool relaysA, relaysB;
    } cases[] = {
        {"nothing", [] {}, false, false},
        {"a canvas disabled (the other is laid out again)", [&] { canvases[1]->SetEnabled(false); }, true, false},
        {"and enabled again", [&] { canvases[1]->SetEnabled(true); }, true, true},
        {"sorting order swapped", [&] { canvases[0]->SetSortingOrder(2); }, true, true},
        {"window size", [&] { size = {900, 1900}; }, true, true},
        {"canvas reference resolution", [&] { canvases[1]->SetReferenceResolution({720, 1280}); }, false, true},
        {"a rect (incremental)", [&] { aWidget->GetComponent<RectTransform>()->SetSizeDelta({10, 20}); }, false, false},
    };
    for (auto& c : cases) {
        // The first pass settles whatever the previous case left behind and the second is idle.
        // Each change thus comes right after an idle pass, where a layout wrongly skipped as
        // unneeded would show up below.
        ui.Layout(size.x, size.y);
        ui.Layout(size.x, size.y);  // finds nothing to do
        const uint64_t passesA = canvases[0]->FullPasses(), passesB = canvases[1]->FullPasses();
        c.change();
        ui.Layout(size.x, size.y);
        EXPECT_EQ(canvases[0]->FullPasses() != passesA, c.relaysA) << c.what;
        EXPECT_EQ(canvases[1]->FullPasses() != passesB, c.relaysB) << c.what;
        auto incremental = LayoutSnapshot(scene);
        // A disabled canvas is left out here, so its rects read the same in both snapshots.
        for (Canvas* canvas : canvases)
            if (canvas->Enabled()) canvas->Layout(size.x, size.y);
        EXPECT_EQ(incremental, LayoutSnapshot(scene)) << c.what;
    }
}
