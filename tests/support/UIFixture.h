#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/render/Texture.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFontCache.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITextureProvider.h"

namespace uitest {

// Textures by name, each a distinct fake id.
class FakeTextures : public engine::ui::UITextureProvider {
public:
    struct Entry {
        int w, h;
    };
    std::map<std::string, Entry> textures;
    ImTextureID Get(const std::string& name, int* w, int* h) override {
        auto it = textures.find(name);
        if (it == textures.end()) return nullptr;
        if (w) *w = it->second.w;
        if (h) *h = it->second.h;
        return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(0x1000 + std::distance(textures.begin(), it)));
    }
    // Run-time textures the fake "renderer" knows, each answered with its own id.
    std::map<const engine::Texture*, ImTextureID> runtime;
    ImTextureID GetRuntime(const std::shared_ptr<engine::Texture>& t) override {
        auto it = runtime.find(t.get());
        return it == runtime.end() ? nullptr : it->second;
    }
};

// A scene with a UISystem and an ImGui context whose atlas the font cache fills.
class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene.MakeActive();
        _ctx = ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        ui.SetTextureProvider(&textures);
        ui.SetFontCache(&fonts);
    }
    void TearDown() override { ImGui::DestroyContext(_ctx); }

    // A root canvas object with the default reference resolution.
    engine::SceneObject* MakeCanvas(int sortingOrder = 0) {
        auto* o = scene.CreateObject("Canvas" + std::to_string(sortingOrder));
        o->AddComponent<engine::ui::RectTransform>();
        o->AddComponent<engine::ui::Canvas>()->SetSortingOrder(sortingOrder);
        return o;
    }
    // A child widget with fixed anchors at `anchor`, centre pivot, at `pos` with `size`.
    engine::SceneObject* MakeWidget(engine::SceneObject* parent, const std::string& name, engine::Vector2 pos,
                                    engine::Vector2 size, engine::Vector2 anchor = {0.5f, 0.5f}) {
        auto* o = scene.CreateObject(name, parent->GetTransform());
        auto* rt = o->AddComponent<engine::ui::RectTransform>();
        rt->SetAnchorMin(anchor);
        rt->SetAnchorMax(anchor);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return o;
    }

    // One frame at the window size `screen`.
    void Frame(engine::ui::PointerState p) {
        scene.Step(1.0 / 60.0);
        ui.Update(p, screen.x, screen.y);
    }
    void Press(engine::Vector2 at) { Frame({true, true, false, at}); }
    void Move(engine::Vector2 at) { Frame({true, false, false, at}); }
    void Release(engine::Vector2 at) { Frame({false, false, true, at}); }
    void Tap(engine::Vector2 at) {
        Press(at);
        Release(at);
    }

    // Draws one ImGui frame of the UI at the given window size and returns the draw data.
    ImDrawData* DrawFrame(float w, float h) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {w, h};
        io.DeltaTime = 1.0f / 60.0f;
        ui.Layout(w, h);
        ui.PrepareFonts(w, h);
        unsigned char* px = nullptr;
        int tw = 0, th = 0;
        io.Fonts->GetTexDataAsRGBA32(&px, &tw, &th);
        ImGui::NewFrame();
        ui.Draw(ImGui::GetForegroundDrawList());
        ImGui::Render();
        return ImGui::GetDrawData();
    }

    // Bounding box of the vertices of `color` in the draw data.
    static engine::ui::Rect VertexBounds(ImDrawData* dd, ImU32 color) {
        engine::ui::Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (int l = 0; l < dd->CmdListsCount; ++l)
            for (const ImDrawVert& v : dd->CmdLists[l]->VtxBuffer)
                if (v.col == color) {
                    r.min = {std::min(r.min.x, v.pos.x), std::min(r.min.y, v.pos.y)};
                    r.max = {std::max(r.max.x, v.pos.x), std::max(r.max.y, v.pos.y)};
                }
        return r;
    }

    engine::Vector2 screen{1080, 1920};
    engine::Scene scene;
    engine::ui::UISystem ui{scene};
    FakeTextures textures;
    engine::ui::UIFontCache fonts;

private:
    ImGuiContext* _ctx = nullptr;
};

}  // namespace uitest
