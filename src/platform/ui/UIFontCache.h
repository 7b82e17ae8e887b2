#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

struct ImFont;

namespace engine::ui {

// The fonts of the UI in the current ImGui context's atlas, rasterised at the pixel sizes the
// screens actually draw, so that text is crisp at any window size. Sizes are requested while
// drawing; Rebuild() (between frames, before ImGui::NewFrame) adds the missing ones and rebuilds
// the atlas. Until then Find() answers with the nearest size of the same weight, drawn scaled.
// The first font of the atlas (ImGui's default for its own windows) is the regular face at 16 px.
//
// After a Rebuild that returned true the renderer must upload the atlas texture again
// (ImGuiLayer::ReloadFontsTexture); every ImFont* handed out before is invalid.
class UIFontCache {
public:
    // Sizes kept in the atlas at once; the least recently used go first.
    static constexpr size_t MaxSizes = 16;
    // Larger text is drawn from this size, scaled.
    static constexpr int MaxPixelSize = 160;

    // Without paths: the system's DejaVu Sans and Sans Bold (FontFiles).
    UIFontCache();
    UIFontCache(std::string regularPath, std::string boldPath);

    // The font to draw `pixelSize` text with: exact when built, else the nearest built size of
    // the weight, else any font of the atlas; null only for an empty atlas. Records the request.
    ImFont* Find(bool bold, int pixelSize);
    // Asks for a size without drawing.
    void Request(bool bold, int pixelSize);
    bool HasPending() const { return !_pending.empty(); }
    // Adds pending sizes to the atlas of the current ImGui context and rebuilds it. Must not run
    // between NewFrame and Render. Returns true when the atlas changed.
    bool Rebuild();

    static int Quantize(float pixelSize);

private:
    using Key = std::pair<bool, int>;
    std::string _regularPath;
    std::string _boldPath;
    std::map<Key, ImFont*> _fonts;
    std::map<Key, uint64_t> _lastUse;
    std::set<Key> _pending;
    uint64_t _useCounter = 0;
    bool _reportedMissing[2] = {false, false};
};

}  // namespace engine::ui
