#include "platform/app/AppUI.h"

#include <imgui.h>

#include "platform/app/HeadlessRunner.h"
#include "platform/app/WindowedRunner.h"
#include "platform/input/PointerOverUi.h"
#include "detail/render/GLUITextureProvider.h"
#include "platform/render/ImGuiLayer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ImageSizeTextureProvider.h"
#include "platform/ui/UIPointerInput.h"

namespace engine {

AppUI::AppUI(Scene& scene) : _scene(scene), _system(scene) {
    _system.SetFontCache(&_fonts);
}

AppUI::~AppUI() {
    *_alive = false;
    if (_renderer) _renderer->RemoveOverlay(Delegate<void()>(this, &AppUI::DrawOverlay));
    if (_gui) UiHitTest = [] { return false; };
    _system.SetTextureProvider(nullptr);
}

void AppUI::Attach(WindowedRunner& runner) { Attach(runner, std::make_unique<GLUITextureProvider>()); }

void AppUI::Attach(HeadlessRunner& runner) { Attach(runner, std::make_unique<ui::ImageSizeTextureProvider>()); }

void AppUI::Attach(Runner& runner, std::unique_ptr<ui::UITextureProvider> textures) {
    _textures = std::move(textures);
    _system.SetTextureProvider(_textures.get());
    _gui = &runner.Gui();
    _runner = &runner;
    _renderer = &runner.GetRenderer();
    _size = {static_cast<float>(runner.Options().width), static_cast<float>(runner.Options().height)};
    _renderer->AddOverlay(Delegate<void()>(this, &AppUI::DrawOverlay));
    UiHitTest = [this] { return _system.IsPointerOverUI(); };
    std::shared_ptr<bool> alive = _alive;
    runner.AddFrameStartHook([this, alive](double) {
        if (*alive) FrameStart();
    });
    runner.AddPreStepHook([this, alive](double) {
        if (*alive) PreStep();
    });
}

void AppUI::FrameStart() {
    // Fonts serve drawing only: a pictureless run builds no atlas, and leaves the layout to the
    // UI's Update before the step (nothing between here and there reads it, and a layout is
    // incremental, so laying out twice gives what laying out once gives).
    if (_renderer && _renderer->Pictureless()) return;
    // The atlas may only change between frames; the size is the last frame's.
    if (_system.PrepareFonts(_size.x, _size.y)) _gui->ReloadFontsTexture();
}

void AppUI::PreStep() {
    ImVec2 display = ImGui::GetIO().DisplaySize;
    if (display.x > 0.0f && display.y > 0.0f) _size = {display.x, display.y};
    _system.Update(ui::UIPointerInput::FromInput(_scene.GetInput(), _size.x, _size.y), _size.x, _size.y);
}

void AppUI::DrawOverlay() {
    _system.Draw(ImGui::GetForegroundDrawList());
    // Text asked for sizes the atlas does not have yet and was drawn with stand-ins (the first
    // frame draws every screen's text so; a screen with new sizes does too): this picture is not
    // shown, the next one, with the sizes built, is.
    if (_fonts.HasPending() && _runner) _runner->HoldPicture();
}

}  // namespace engine
