#pragma once
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;
struct ImFont;

namespace engine {

class ImGuiGLRenderer;

// Dear ImGui set-up and per-frame plumbing. Windowed: the display size comes from the SDL window
// and our GL renderer (ImGuiGLRenderer) draws the UI after the 3D scene. Headless: a context with a built font atlas and a fixed display size, so UI
// code builds its draw lists the same way and nothing is drawn.
//
// Frame order (the runners follow it): NewFrame before the scene's Step, Render after the
// renderer's overlays. One layer exists at a time (ImGui has one current context).
class ImGuiLayer {
public:
    ImGuiLayer();
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Needs the window's GL context current. False with `error` set on failure.
    bool InitWindowed(SDL_Window* window, void* glContext, std::string* error);
    bool InitHeadless(int width, int height, std::string* error);
    bool Initialised() const { return _initialised; }

    // ImGui draws only; it takes no events (false: it never wants one).
    bool ProcessEvent(const SDL_Event& e);
    void NewFrame(float deltaTime, int width, int height);
    void Render();

    // After the font atlas was rebuilt between frames (UIFontCache::Rebuild): builds the atlas
    // texture data and, windowed, uploads it to the GPU again. Call before NewFrame. Font() then
    // answers with the atlas's first font.
    void ReloadFontsTexture();

    // DejaVu Sans (FontFiles::Regular) loaded at BaseFontSize pixels (until the atlas is rebuilt, see
    // ReloadFontsTexture); draw lists scale it to any size.
    ImFont* Font() const { return _font; }
    static constexpr float BaseFontSize = 48.0f;

    static ImGuiLayer* Current();

private:
    bool CreateContext(std::string* error);
    // The base font at BaseFontSize (the built-in font when the file is missing), as _font.
    void AddBaseFont();
    std::unique_ptr<ImGuiGLRenderer> _renderer;
    SDL_Window* _window = nullptr;
    bool _initialised = false;
    bool _windowed = false;
    bool _inFrame = false;
    ImFont* _font = nullptr;
};

}  // namespace engine
