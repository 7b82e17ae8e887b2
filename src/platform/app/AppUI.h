#pragma once
#include <memory>

#include "platform/math/Vector2.h"
#include "platform/ui/UIFontCache.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITextureProvider.h"

namespace engine {

class Scene;
class ImGuiLayer;
class Renderer;
class Runner;
class WindowedRunner;
class HeadlessRunner;

// The UI of a running app: the scene's UISystem with its font cache and texture provider, plugged
// into a runner's frame:
//   frame start   the font sizes the texts need are added to the atlas (before ImGui's NewFrame),
//                 and the atlas texture is uploaded again when it changed;
//   pre-step      UISystem::Update with touch 0 of the scene's Input, so widget callbacks run
//                 before the scene's hooks of the frame;
//   overlay       UISystem::Draw into ImGui's foreground draw list, after the 3D scene.
// While attached, engine::UiHitTest answers whether a raycast-target widget was under the
// pointer at this frame's update.
//
// Windowed runs draw sprites as GL textures; headless runs lay out and hit-test the same way with
// image sizes only. Attach once, after the runner is open; destroy before the runner (the GL
// textures go while its context is alive). The scene must outlive this object.
class AppUI {
public:
    explicit AppUI(Scene& scene);
    ~AppUI();
    AppUI(const AppUI&) = delete;
    AppUI& operator=(const AppUI&) = delete;

    void Attach(WindowedRunner& runner);
    void Attach(HeadlessRunner& runner);

    ui::UISystem& System() { return _system; }
    // Size of the UI space in pixels (ImGui's display size) at the last update.
    Vector2 Size() const { return _size; }

private:
    void Attach(Runner& runner, std::unique_ptr<ui::UITextureProvider> textures);
    void FrameStart();
    void PreStep();
    void DrawOverlay();

    Scene& _scene;
    ui::UISystem _system;
    ui::UIFontCache _fonts;
    std::unique_ptr<ui::UITextureProvider> _textures;
    ImGuiLayer* _gui = nullptr;
    Renderer* _renderer = nullptr;
    Runner* _runner = nullptr;
    Vector2 _size;
    // Cleared by the destructor: the runner's hooks cannot be removed and may outlive this object.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace engine
