#include "platform/render/ImGuiLayer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <filesystem>

#include "platform/log/Log.h"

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
    if (std::filesystem::exists(FontPath)) _font = io.Fonts->AddFontFromFileTTF(FontPath, BaseFontSize);
    if (!_font) {
        Log::Errorf("ImGui: cannot load the font {} (install fonts-dejavu-core); using the built-in font", FontPath);
        _font = io.Fonts->AddFontDefault();
    }
    ImGui::StyleColorsLight();
    return true;
}

bool ImGuiLayer::InitWindowed(SDL_Window* window, void* glContext, std::string* error) {
    if (!CreateContext(error)) return false;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        if (error) *error = "ImGui: cannot initialise the SDL2/OpenGL3 backends";
        ImGui::DestroyContext();
        return false;
    }
    _windowed = true;
    _initialised = true;
    g_current = this;
    return true;
}

bool ImGuiLayer::InitHeadless(int width, int height, std::string* error) {
    if (!CreateContext(error)) return false;
    ImGuiIO& io = ImGui::GetIO();
    // The atlas is built by the first frame (as a renderer backend would): a run that opens no UI
    // frame never rasterises a font.
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    _windowed = false;
    _initialised = true;
    g_current = this;
    return true;
}

ImGuiLayer::~ImGuiLayer() {
    if (!_initialised) return;
    if (_inFrame) ImGui::EndFrame();
    if (_windowed) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
    if (g_current == this) g_current = nullptr;
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& e) {
    if (!_initialised || !_windowed) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        default: return false;
    }
}

void ImGuiLayer::NewFrame(float deltaTime, int width, int height) {
    if (!_initialised) return;
    if (_inFrame) ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (_windowed) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        if (!io.Fonts->IsBuilt()) {
            unsigned char* pixels = nullptr;
            int w = 0, h = 0;
            io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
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
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    if (_windowed) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
        // The GPU has its copy: the atlas's own pixels (about 10 MB at the game's sizes) go. A
        // rebuild rasterises them again.
        io.Fonts->ClearTexData();
    }
    _font = io.Fonts->Fonts.Size > 0 ? io.Fonts->Fonts[0] : nullptr;
}

void ImGuiLayer::Render() {
    if (!_initialised || !_inFrame) return;
    _inFrame = false;
    ImGui::Render();
    if (_windowed) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
