/*
 * Draws small UI scenes through the fixture and inspects the resulting ImGui draw lists: vertex
 * positions, texture ids, clip rectangles and texture coordinates. Widgets are painted pure red so
 * that their vertices can be picked out by colour. The window is mostly 1080x1920, where one
 * canvas unit is one pixel, so expected rectangles follow directly from the widget sizes. The
 * animator test is the exception: it draws nothing and steps the component by hand.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include "platform/ui/Animator.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"
#include "support/UIFixture.h"

using namespace engine;
using namespace engine::ui;
using uitest::UIFixture;

namespace {
// One colour in two forms: widgets take the float one, vertices carry the packed one. Vertices are
// selected by the packed value, so both constants must change together.
constexpr Color kRed{1, 0, 0, 1};
constexpr ImU32 kRed32 = IM_COL32(255, 0, 0, 255);
}  // namespace

using UIDraw = UIFixture;

// At half fill, origin 0 keeps the left half of a horizontal bar (x 340 to 540) and origin 1 the
// right half. Screen y grows downwards, so origin 0 of a vertical bar, which keeps y 960 to 1060,
// fills from the bottom.
TEST_F(UIDraw, FillAmountDrawsThePartOfTheRect) {
    auto* canvas = MakeCanvas();
    auto* bar = MakeWidget(canvas, "Bar", {0, 0}, {400, 200})->AddComponent<Image>();
    bar->SetColor(kRed);
    bar->SetType(EImageType::Filled);
    // The rect spans x 340..740, y 860..1060 on a 1080x1920 window.
    struct Case {
        EFillMethod method;
        int origin;
        Rect expected;
    } cases[] = {
        {EFillMethod::Horizontal, 0, {{340, 860}, {540, 1060}}},
        {EFillMethod::Horizontal, 1, {{540, 860}, {740, 1060}}},
        {EFillMethod::Vertical, 0, {{340, 960}, {740, 1060}}},
        {EFillMethod::Radial360, 2, {{540, 860}, {740, 1060}}},  // from the top, clockwise: right half
    };
    for (auto& c : cases) {
        bar->SetFillMethod(c.method);
        bar->SetFillOrigin(c.origin);
        bar->SetFillAmount(0.5f);
        Rect r = VertexBounds(DrawFrame(1080, 1920), kRed32);
        EXPECT_NEAR(r.min.x, c.expected.min.x, 0.5f) << int(c.method) << "/" << c.origin;
        EXPECT_NEAR(r.max.x, c.expected.max.x, 0.5f) << int(c.method) << "/" << c.origin;
        EXPECT_NEAR(r.min.y, c.expected.min.y, 0.5f) << int(c.method) << "/" << c.origin;
        EXPECT_NEAR(r.max.y, c.expected.max.y, 0.5f) << int(c.method) << "/" << c.origin;
    }
    bar->SetFillAmount(0.0f);
    // With no red vertex the bounds stay inverted, with a huge min.x, which is how an empty draw
    // is recognised.
    EXPECT_GT(VertexBounds(DrawFrame(1080, 1920), kRed32).min.x, 1e8f) << "nothing drawn at 0";
}

TEST_F(UIDraw, SpriteDrawsWithItsTextureAndAMissingOneIsReportedOnce) {
    textures.textures["Image/Icon/ball_1"] = {64, 32};
    auto* canvas = MakeCanvas();
    auto* icon = MakeWidget(canvas, "Icon", {0, 0}, {200, 200})->AddComponent<Image>();
    icon->SetSprite("Image/Icon/ball_1");
    // The 64x32 texture has to fit a 200x200 rect: full width 200, and height 200 * 32 / 64 = 100.
    icon->SetPreserveAspect(true);
    icon->SetColor(kRed);
    ImDrawData* dd = DrawFrame(1080, 1920);
    bool found = false;
    for (int l = 0; l < dd->CmdListsCount; ++l)
        for (const ImDrawCmd& cmd : dd->CmdLists[l]->CmdBuffer) found |= cmd.TextureId == textures.Get("Image/Icon/ball_1", nullptr, nullptr);
    EXPECT_TRUE(found);
    Rect r = VertexBounds(dd, kRed32);
    EXPECT_NEAR(r.Width(), 200.0f, 0.5f);
    EXPECT_NEAR(r.Height(), 100.0f, 0.5f) << "2:1 sprite keeps its aspect";

    LogCapture log;
    icon->SetSprite("Image/Icon/nope");
    // Two frames are drawn with the same missing sprite, yet one error is expected: the report
    // must not repeat with each draw.
    DrawFrame(1080, 1920);
    dd = DrawFrame(1080, 1920);
    EXPECT_EQ(log.Count(ELogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("\"Image/Icon/nope\""));
    EXPECT_TRUE(log.Contains("/Canvas0/Icon"));
    EXPECT_NEAR(VertexBounds(dd, kRed32).Width(), 200.0f, 0.5f) << "drawn as a plain rect";

    icon->SetNativeSize();  // no data file either: reported, size unchanged
    EXPECT_EQ(icon->GetRectTransform()->SizeDelta(), Vector2(200, 200));
    EXPECT_TRUE(log.Contains("not found"));
}

TEST_F(UIDraw, TextIsRasterisedAtTheScaledPixelSize) {
    auto* canvas = MakeCanvas();
    auto* label = MakeWidget(canvas, "Label", {0, 0}, {1000, 200})->AddComponent<Text>();
    label->SetText("HHHH");
    label->SetFontSize(80);
    label->SetColor(kRed);
    label->SetAlignment(ETextAnchor::MiddleCenter);
    // Both windows are 9:16, so width and height give the same canvas scale, w / 1080: 80 units
    // become 40 px at 540 wide and 80 px at 1080.
    for (float w : {540.0f, 1080.0f}) {
        float px = 80.0f * w / 1080.0f;
        Rect r = VertexBounds(DrawFrame(w, w * 16 / 9), kRed32);
        ImFont* font = fonts.Find(false, static_cast<int>(px));
        ASSERT_NE(font, nullptr);
        EXPECT_FLOAT_EQ(font->FontSize, px) << "atlas holds the exact size";
        // Capital H of DejaVu Sans is about 0.73 em tall; the line is centred in the rect.
        EXPECT_NEAR(r.Height(), 0.73f * px, 0.1f * px) << w;
        EXPECT_NEAR(r.Center().x, w / 2, 1.5f) << w;
    }
    // Scaled to nothing (a text shrinking away) it draws nothing, not ImGui's default size.
    label->GetTransform()->SetLocalScale(engine::Vector3::Zero());
    Rect gone = VertexBounds(DrawFrame(1080, 1920), kRed32);
    EXPECT_GT(gone.min.x, gone.max.x) << "a text scaled to 0 was drawn";
}

TEST_F(UIDraw, ClippingScrollViewportLimitsChildren) {
    auto* canvas = MakeCanvas();
    auto* view = MakeWidget(canvas, "View", {0, 0}, {400, 400});
    view->AddComponent<ScrollRect>();
    auto* child = MakeWidget(view, "Child", {300, 0}, {400, 100})->AddComponent<Image>();
    child->SetColor(kRed);
    ImDrawData* dd = DrawFrame(1080, 1920);
    bool clipped = false;
    // ImGui applies clip rectangles when the commands are rendered, so the child's vertices may
    // still reach past the view (it spans x 640 to 1040). The test therefore looks for the view's
    // edges, 340 and 740, in the ClipRect of a command that has something to draw.
    for (int l = 0; l < dd->CmdListsCount; ++l)
        for (const ImDrawCmd& cmd : dd->CmdLists[l]->CmdBuffer)
            clipped |= cmd.ElemCount > 0 && cmd.ClipRect.x == 340 && cmd.ClipRect.z == 740;
    EXPECT_TRUE(clipped);
}

TEST_F(UIFixture, AnimatorPlaysKeysRaisesFinishedAndFollowsNext) {
    auto* canvas = MakeCanvas();
    auto* obj = MakeWidget(canvas, "Skill", {10, 20}, {100, 100});
    obj->AddComponent<Image>();
    auto doc = nlohmann::json::parse(R"({"type": "Animator", "defaultState": "idle", "states": [
        {"name": "idle", "loop": true, "keys": [{"time": 0, "scale": 1, "position": [0, 0]}]},
        {"name": "pop", "next": "idle", "keys": [{"time": 0, "scale": 1, "alpha": 0}, {"time": 0.5, "scale": [2, 3], "alpha": 1}]},
        {"name": "shake", "loop": true, "keys": [{"time": 0, "position": [0, 0]}, {"time": 0.1, "position": [10, 0]}, {"time": 0.2, "position": [0, 0]}]}],
      "triggers": {"Show": "pop"}})");
    PrefabContext ctx;
    FieldReader reader(doc, ctx, "Skill", "Animator");
    auto anim = std::make_unique<Animator>();
    // The component is read from JSON while still unattached; ownership then moves to the object,
    // and the test keeps the plain pointer that AttachComponent returns.
    anim->Deserialize(reader);
    ASSERT_TRUE(ctx.issues.empty()) << ctx.issues[0].ToString();
    Animator* a = static_cast<Animator*>(obj->AttachComponent(std::move(anim), "Animator"));
    EXPECT_EQ(a->CurrentState(), "idle");

    std::vector<std::string> finished;
    a->OnStateFinished() += [&](const std::string& s) { finished.push_back(s); };
    a->SetTrigger("Show");
    // Halfway between the keys at 0 and 0.5 s: scale x goes from 1 to 2 and gives 1.5, y from 1 to
    // 3 and gives 2, alpha gives 0.5.
    a->Advance(0.25f);
    EXPECT_FLOAT_EQ(obj->GetTransform()->LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(obj->GetTransform()->LocalScale().y, 2.0f);
    EXPECT_FLOAT_EQ(obj->GetComponent<Image>()->GetColor().a, 0.5f);
    // Total 0.55 s, past the last key at 0.5, so pop finishes and its next state takes over within
    // this call.
    a->Advance(0.3f);
    EXPECT_EQ(finished, std::vector<std::string>{"pop"});
    EXPECT_EQ(a->CurrentState(), "idle");

    a->Play("shake");
    a->Advance(0.05f);
    a->Play("shake");  // already running: keeps its time
    a->Advance(0.1f);   // 0.15 s into a looping 0.2 s state
    // At 0.15 s the offset is halfway from 10 back to 0, so 5, on top of the rest x of 10. Had the
    // second Play restarted the state, the time would be 0.1 s and x would be 20.
    EXPECT_NEAR(obj->GetComponent<RectTransform>()->AnchoredPosition().x, 15.0f, 1e-4f) << "offset from the rest position";
    a->Advance(0.1f);   // wrapped to 0.05 s
    EXPECT_NEAR(obj->GetComponent<RectTransform>()->AnchoredPosition().x, 15.0f, 1e-4f);
    EXPECT_EQ(finished.size(), 1u) << "looping states do not finish";

    LogCapture log;
    a->Play("missing");
    EXPECT_TRUE(log.Contains("no state \"missing\""));
    EXPECT_EQ(a->CurrentState(), "shake");
}

// A render texture on a raw image is resolved through the provider at every draw, so it can be
// set before the renderer has made it; its first row is the bottom, so v runs up the rect.
TEST_F(UIDraw, RawImageShowsARenderTextureOnceTheRendererKnowsIt) {
    auto rt = std::make_shared<engine::RenderTexture>(256, 256);
    auto* canvas = MakeCanvas();
    auto* raw = MakeWidget(canvas, "Preview", {0, 0}, {400, 400})->AddComponent<RawImage>();
    raw->SetColor(kRed);
    raw->SetRenderTexture(rt);

    auto findCmd = [](ImDrawData* dd, ImTextureID id) {
        for (int l = 0; l < dd->CmdListsCount; ++l)
            for (const ImDrawCmd& cmd : dd->CmdLists[l]->CmdBuffer)
                if (cmd.TextureId == id && cmd.ElemCount > 0) return true;
        return false;
    };
    ImDrawData* dd = DrawFrame(1080, 1920);
    EXPECT_NEAR(VertexBounds(dd, kRed32).Width(), 400.0f, 0.5f) << "a flat rect until the texture exists";

    auto* id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(0x7000));
    // The texture is registered under the object's address without touching the widget again, so
    // the next frame can find it only by looking it up anew.
    textures.runtime[rt.get()] = id;
    dd = DrawFrame(1080, 1920);
    ASSERT_TRUE(findCmd(dd, id));
    // The 400x400 rect spans y 760 to 1160, so its middle, y 960, separates the vertices of the
    // top edge from those of the bottom edge.
    float vTop = 0.0f, vBottom = 0.0f;
    for (int l = 0; l < dd->CmdListsCount; ++l)
        for (const ImDrawVert& v : dd->CmdLists[l]->VtxBuffer)
            if (v.col == kRed32) (v.pos.y < 960.0f ? vTop : vBottom) = v.uv.y;
    EXPECT_FLOAT_EQ(vTop, 1.0f) << "the top of the rect shows the last row";
    EXPECT_FLOAT_EQ(vBottom, 0.0f);

    raw->SetTexture("Image/none");  // another source replaces it
    EXPECT_EQ(raw->RenderTexture(), nullptr);
}
