#include "platform/render/ImGuiLayer.h"

#include <SDL.h>
#include <imgui.h>

#include <filesystem>

#include "platform/log/Log.h"
#include "platform/render/FontFiles.h"
#include "detail/render/ImGuiGLRenderer.h"

namespace engine {

namespace {
ImGuiLayer* g_current = nullptr;
}

ImGuiLayer* ImGuiLayer::Current() { return g_current; }

bool ImGuiLayer::CreateContext(std::string* error) {
    if (ImGui::GetCurrentContext()) {
        if (error) *error = "ImGui: another UI layer is already initialised";
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsLight();
    return true;
}

void ImGuiLayer::AddBaseFont() {
    ImGuiIO& io = ImGui::GetIO();
    const std::string& fontPath = FontFiles::Regular();
    if (std::filesystem::exists(fontPath)) _font = io.Fonts->AddFontFromFileTTF(fontPath.c_str(), BaseFontSize);
    if (!_font) {
        Log::Errorf("ImGui: cannot load the font {} (install fonts-dejavu-core); using the built-in font", fontPath);
        _font = io.Fonts->AddFontDefault();
    }
}

bool ImGuiLayer::InitWindowed(SDL_Window* window, void* /*glContext*/, std::string* error) {
    if (!CreateContext(error)) return false;
    AddBaseFont();
    auto renderer = std::make_unique<ImGuiGLRenderer>();
    std::string why;
    if (!renderer->Init(&why)) {
        if (error) *error = "ImGui: cannot initialise the UI renderer: " + why;
        renderer.reset();
        ImGui::DestroyContext();
        return false;
    }
    ImGui::GetIO().BackendPlatformName = "carom_sdl2";
    _renderer = std::move(renderer);
    _window = window;
    _windowed = true;
    _initialised = true;
    g_current = this;
    return true;
}

bool ImGuiLayer::InitHeadless(int width, int height, std::string* error) {
    if (!CreateContext(error)) return false;
    ImGuiIO& io = ImGui::GetIO();
    // The font is read and the atlas built by the first frame (as a renderer backend would): a run
    // that opens no UI frame never reads or rasterises a font.
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    _windowed = false;
    _initialised = true;
    g_current = this;
    return true;
}

ImGuiLayer::ImGuiLayer() = default;

ImGuiLayer::~ImGuiLayer() {
    if (!_initialised) return;
    if (_inFrame) ImGui::EndFrame();
    _renderer.reset();
    ImGui::DestroyContext();
    if (g_current == this) g_current = nullptr;
}

bool ImGuiLayer::ProcessEvent(const SDL_Event&) {
    // The game's UI takes its input from the engine's touches; ImGui only draws, so it never
    // wants an event.
    return false;
}

void ImGuiLayer::NewFrame(float deltaTime, int width, int height) {
    if (!_initialised) return;
    if (_inFrame) ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (_windowed) {
        // Display in window points; the framebuffer scale maps them to drawable pixels (HiDPI).
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(_window, &w, &h);
        SDL_GL_GetDrawableSize(_window, &dw, &dh);
        if (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) w = h = 0;
        io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
        if (w > 0 && h > 0)
            io.DisplayFramebufferScale = ImVec2(static_cast<float>(dw) / static_cast<float>(w),
                                                static_cast<float>(dh) / static_cast<float>(h));
        if (!io.Fonts->TexID) _renderer->UploadFontAtlas();
    } else {
        io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        if (io.Fonts->Fonts.Size == 0) AddBaseFont();  // no font cache has built the atlas yet
        if (!io.Fonts->IsBuilt()) {
            unsigned char* pixels = nullptr;
            int w = 0, h = 0;
            io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
        }
    }
    io.DeltaTime = deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;
    ImGui::NewFrame();
    _inFrame = true;
}

void ImGuiLayer::ReloadFontsTexture() {
    if (!_initialised || _inFrame) return;
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    if (_windowed) {
        _renderer->UploadFontAtlas();
        // The GPU has its copy: the atlas's own pixels (about 10 MB at the game's sizes) go. A
        // rebuild rasterises them again.
        io.Fonts->ClearTexData();
        // So do the font files the atlas read (one copy of the face per size); the glyphs stay.
        io.Fonts->ClearInputData();
    }
    _font = io.Fonts->Fonts.Size > 0 ? io.Fonts->Fonts[0] : nullptr;
}

void ImGuiLayer::Render() {
    if (!_initialised || !_inFrame) return;
    _inFrame = false;
    ImGui::Render();
    if (_windowed) _renderer->Render(ImGui::GetDrawData());
}

}  // namespace engine
