/*
 * Drives a recycling scroll grid through simulated touches and direct calls, and checks which data
 * indices have live items, where those items sit and how many objects were ever created. The
 * fixture builds a canvas, a view with its scroll rect, a content node and the grid, then records
 * the index of each fill request. A test calls Init with an item count first, then scrolls and
 * compares the live and filled indices with hand-computed ranges. The last test builds a prefab
 * with bad references instead and reads the reported issues.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "screens/ScreensFixture.h"
#include "screens/UIDynamic.h"
#include "support/LogCapture.h"

namespace {

using engine::Vector2;

// A vertical grid of 3 cells a line in a 600 x 700 view at the centre of the reference screen:
// lines are 250 apart (200 + 50), so lines 0..2 are fully visible at the start and 4 lines live.
class RecyclingGrid : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        auto* root = game.scene.CreateObject("UI");
        root->AddComponent<engine::ui::RectTransform>();
        root->AddComponent<engine::ui::Canvas>();
        auto* view = game.scene.CreateObject("Grid", root->GetTransform());
        auto* vrt = view->AddComponent<engine::ui::RectTransform>();
        vrt->SetSizeDelta({600, 700});
        view->AddComponent<engine::ui::Image>()->SetColor({1, 1, 1, 0.1f});
        scroll = view->AddComponent<engine::ui::ScrollRect>();
        scroll->SetHorizontal(false);
        auto* content = game.scene.CreateObject("Content", view->GetTransform());
        scroll->SetContent(content->AddComponent<engine::ui::RectTransform>());
        grid = view->AddComponent<UIDynamic>();
        // The grid and the scroll rect must share this one content transform: dragging moves it,
        // and the grid places its items under it.
        grid->content = content->GetComponent<engine::ui::RectTransform>();
        grid->scrollRect = scroll;
        grid->maxPerLine = 3;
        grid->cellWidth = 180;
        grid->cellHeight = 200;
        grid->widthSpace = 30;
        grid->hegithSpace = 50;
        grid->viewCount = 4;
        grid->goItemPrefab = engine::Prefab::FromJson(
            "test item", {{"format", 1},
                          {"root", {{"name", "Cell"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}}}});
        // Set before any Init, so the first fills are recorded too.
        grid->UpdateItem = [this](engine::SceneObject*, int index) { filled.push_back(index); };
        ui.Layout(W, H);
    }
    // Data indices of the live items in list order, so comparing with a Range also checks that
    // they are ascending and without gaps.
    std::vector<int> Live() const {
        std::vector<int> out;
        for (auto& r : grid->listItem()) out.push_back(r->GetComponent<UIDynamicItem>()->DataIndex);
        return out;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> v;
        for (int i = from; i < to; ++i) v.push_back(i);
        return v;
    }
    // Drags the grid by `dy` screen pixels (negative: up, which scrolls towards the end).
    void Drag(float dy) {
        // Points here count y downwards while touches count it upwards, hence the H - y in each
        // touch call.
        Vector2 a{540, H / 2}, b{540, H / 2 + dy};
        Frame([=](engine::Input& in) { in.TouchDown(0, {a.x, H - a.y}); });
        for (int i = 1; i <= 6; ++i) {
            Vector2 p = a + (b - a) * (i / 6.0f);
            Frame([=](engine::Input& in) { in.TouchMove(0, {p.x, H - p.y}); });
        }
        for (int i = 0; i < 10; ++i) Frame([=](engine::Input& in) { in.TouchMove(0, {b.x, H - b.y}); });  // stop: no fling
        Frame([=](engine::Input& in) { in.TouchUp(0, {b.x, H - b.y}); });
    }

    engine::ui::ScrollRect* scroll = nullptr;
    UIDynamic* grid = nullptr;
    // Grows with each fill; a test clears it just before the step it wants to observe.
    std::vector<int> filled;
};

TEST_F(RecyclingGrid, ItemsOfTheLinesInViewAreReusedAsThePlayerScrolls) {
    grid->Init(20);  // 7 lines
    EXPECT_EQ(Live(), Range(0, 12));
    EXPECT_EQ(grid->CreatedCount(), 12);
    // 1700 of content less the 700 of the view: the offset can't exceed 1000.
    EXPECT_FLOAT_EQ(grid->MaxAnchorPos(), 7 * 250 - 50 - 700);
    filled.clear();

    Drag(-500);  // two lines on
    EXPECT_NEAR(grid->ScrollOffset(), 500, 15);  // the pointer moved 500 px (drag threshold, slack)
    EXPECT_EQ(grid->curScrollPerLineIndex(), 2);
    EXPECT_EQ(Live(), Range(6, 18));
    EXPECT_EQ(filled, Range(12, 18)) << "only the items that came in are filled";
    EXPECT_EQ(grid->CreatedCount(), 12) << "no new item while scrolling";
    // The reused item of data 13 sits in line 4, column 1.
    auto* rt = grid->ItemFor(13)->GetComponent<engine::ui::RectTransform>();
    // 13 = 4 * 3 + 1, so x = 1 * (180 + 30) and y = -4 * 250.
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(210, -1000));

    Drag(-2000);  // past the end: clamped, the last four lines live
    EXPECT_NEAR(grid->ScrollOffset(), grid->MaxAnchorPos(), 1);
    EXPECT_EQ(Live(), Range(9, 20));
    EXPECT_EQ(grid->CreatedCount(), 12);
}

TEST_F(RecyclingGrid, ReInitialisingKeepsTheLineOrTakesTheClampedOneWhenShorter) {
    grid->Init(20);
    grid->SetScrollOffset(500);
    // Lets the grid take up the new offset first, so that `filled` then holds only what the second
    // Init fills.
    Frame();
    filled.clear();
    grid->Init(20);
    EXPECT_EQ(grid->curScrollPerLineIndex(), 2);
    EXPECT_EQ(filled, Range(6, 18)) << "every live item is filled again";

    grid->Init(8);  // 3 lines fit the view: back to the start
    EXPECT_EQ(grid->curScrollPerLineIndex(), 0);
    EXPECT_EQ(Live(), Range(0, 8));
    // Shrinking to 8 items creates nothing: the 12 existing objects are enough.
    EXPECT_EQ(grid->CreatedCount(), 12);
    grid->Init(0);
    EXPECT_TRUE(grid->listItem().empty());
}

TEST_F(RecyclingGrid, HorizontalGridsRunDownAColumnThenOn) {
    grid->arrangement = 0;
    grid->maxPerLine = 2;
    // With two cells a column, nine items need five columns; item 3 is column 1, row 1.
    grid->Init(9);
    auto at = [&](int i) { return grid->ItemFor(i)->GetComponent<engine::ui::RectTransform>()->AnchoredPosition(); };
    EXPECT_EQ(at(0), Vector2(0, 0));
    EXPECT_EQ(at(1), Vector2(0, -250));
    EXPECT_EQ(at(3), Vector2(210, -250));
    EXPECT_EQ(grid->content->SizeDelta(), Vector2(5 * 210 - 30, 450));
}

// The cases run in order on one grid, each starting from the offset the previous one left. The
// callback is expected even when no move is needed.
TEST_F(RecyclingGrid, ScrollIntoViewMovesOnlyWhenNeededAndCallsBackWithTheItem) {
    grid->Init(20);
    std::vector<int> got;
    auto record = [&](engine::SceneObject* item) { got.push_back(item->GetComponent<UIDynamicItem>()->DataIndex); };
    struct Case {
        int index;
        float offset;  // where the view ends
    } cases[] = {
        {7, 0},            // line 2 is fully visible already: no move
        {17, 5 * 250 + 200 - 700},  // after the view: its line becomes the last visible
        {13, 5 * 250 + 200 - 700},  // line 4 is visible from there
        {1, 0},            // before the view: its line becomes the first
    };
    for (const Case& c : cases) {
        got.clear();
        grid->SetIndexInSightSmoothly(c.index, 0.075f, record);
        Frame();
        EXPECT_TRUE(got.empty()) << "the callback waits for the duration";
        game.Frames(5);
        EXPECT_NEAR(grid->ScrollOffset(), c.offset, 0.01f) << c.index;
        EXPECT_EQ(got, std::vector<int>{c.index});
    }
    // A newer request replaces a pending one.
    got.clear();
    grid->SetIndexInSightSmoothly(19, 0.075f, record);
    grid->SetIndexInSightSmoothly(4, 0.075f, record);
    game.Frames(8);
    EXPECT_EQ(got, std::vector<int>{4});
}

// The key `contnet` doesn't set `content`, which is therefore reported as missing; `scrollRect`
// names a node without that component, and the item prefab can't be found.
TEST(RecyclingGridPrefab, AMissingReferenceNamesTheFileTheNodeAndTheField) {
    GameFixture game;
    auto asset = engine::Prefab::FromJson(
        "Prefabs/UI/Broken", {{"format", 1},
                              {"root",
                               {{"name", "Shop"},
                                {"children",
                                 {{{"name", "Grid"},
                                   {"components",
                                    {{{"type", "RectTransform"}},
                                     {{"type", "UIDynamic"}, {"scrollRect", "Grid"}, {"contnet", "Grid"},
                                      {"goItemPrefab", "Prefabs/UI/NoSuchItem"}}}}}}}}}});
    std::vector<engine::PrefabIssue> issues;
    engine::Prefab::Build(asset, game.scene, issues);
    std::vector<std::string> lines;
    for (auto& i : issues) lines.push_back(i.ToString());
    // At least three, as other issues may be listed too; it also guards the lines[0] below.
    ASSERT_GE(lines.size(), 3u);
    auto has = [&](const std::string& s) {
        for (auto& l : lines)
            if (l.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Prefabs/UI/Broken: Shop/Grid: UIDynamic.content: missing")) << lines[0];
    EXPECT_TRUE(has("UIDynamic.scrollRect: object \"Grid\" has no such component"));
    EXPECT_TRUE(has("UIDynamic.goItemPrefab"));
}

}  // namespace
