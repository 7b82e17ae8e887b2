/*
 * Collects the font sizes that drawing asks for and rebuilds the ImGui atlas with the most
 * recently used ones. Find records a request and answers at once with the best font already built;
 * Rebuild later turns the pending requests into fonts. A use counter stamps each request and
 * decides which sizes are dropped when there are too many.
 */
#include "platform/ui/UIFontCache.h"

#include "platform/render/FontFiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include <imgui.h>

#include "platform/log/Log.h"

namespace engine::ui {

namespace {
// Latin-1 and the punctuation, currency and symbols a game's texts use.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2030, 0x203A, 0x20AC, 0x20AC,
                                0x2190, 0x2193, 0x2605, 0x2606, 0x2713, 0x2717, 0};
constexpr int kDefaultFontSize = 16;
}  // namespace

UIFontCache::UIFontCache() : UIFontCache(FontFiles::Regular(), FontFiles::Bold()) {}

UIFontCache::UIFontCache(std::string regularPath, std::string boldPath)
    : _regularPath(std::move(regularPath)), _boldPath(std::move(boldPath)) {}

// Rounds to whole pixels within 4 to MaxPixelSize: 18.4 gives 18, 2 gives 4 and 300 gives 160.
int UIFontCache::Quantize(float pixelSize) {
    int px = static_cast<int>(std::lround(pixelSize));
    return std::clamp(px, 4, MaxPixelSize);
}

void UIFontCache::Request(bool bold, int pixelSize) {
    Key k{bold, std::clamp(pixelSize, 4, MaxPixelSize)};
    _lastUse[k] = ++_useCounter;
    // Only sizes not yet built become pending, so Rebuild can join both collections without
    // duplicates.
    if (!_fonts.count(k)) _pending.insert(k);
}

ImFont* UIFontCache::Find(bool bold, int pixelSize) {
    Request(bold, pixelSize);
    Key k{bold, std::clamp(pixelSize, 4, MaxPixelSize)};
    if (auto it = _fonts.find(k); it != _fonts.end()) return it->second;
    ImFont* best = nullptr;
    int bestDist = 1 << 30;
    for (auto& [key, font] : _fonts) {
        if (key.first != bold) continue;
        int d = std::abs(key.second - k.second);
        // On a tie the smaller size wins, since the map is ordered by size within a weight: for
        // 20, with 16 and 24 built, 16 is used.
        if (d < bestDist) {
            bestDist = d;
            best = font;
        }
    }
    if (best) return best;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    return atlas->Fonts.Size > 0 ? atlas->Fonts[0] : nullptr;
}

bool UIFontCache::Rebuild() {
    if (_pending.empty()) return false;
    // Keep the most recently used sizes, pending ones included.
    std::vector<Key> keys;
    for (auto& [k, f] : _fonts) keys.push_back(k);
    keys.insert(keys.end(), _pending.begin(), _pending.end());
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) { return _lastUse[a] > _lastUse[b]; });
    // With 14 sizes built and 4 pending, the two with the oldest stamps are dropped. A dropped
    // size becomes pending again when next requested.
    if (keys.size() > MaxSizes) keys.resize(MaxSizes);
    _pending.clear();
    _fonts.clear();
    std::map<Key, uint64_t> kept;
    for (const Key& k : keys) kept[k] = _lastUse[k];
    _lastUse = std::move(kept);

    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* atlas = io.Fonts;
    // Clearing destroys every font, so the kept sizes are added again along with the new ones.
    atlas->Clear();
    // Would otherwise still point to a destroyed font; when null, ImGui uses the first font of the
    // atlas.
    io.FontDefault = nullptr;
    auto add = [&](bool bold, int px) -> ImFont* {
        const std::string& path = bold ? _boldPath : _regularPath;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            ImFontConfig cfg;
            // Horizontal oversampling sharpens small text only; above that it doubles the atlas.
            cfg.OversampleH = px <= 24 ? 2 : 1;
            cfg.OversampleV = 1;
            if (ImFont* f = atlas->AddFontFromFileTTF(path.c_str(), static_cast<float>(px), &cfg, kGlyphRanges)) return f;
        }
        // Logged once per weight, not at every rebuild.
        if (!_reportedMissing[bold ? 1 : 0]) {
            _reportedMissing[bold ? 1 : 0] = true;
            Log::Errorf("UI: font \"{}\" not found (install fonts-dejavu-core); using the built-in font", path);
        }
        ImFontConfig cfg;
        cfg.SizePixels = static_cast<float>(px);
        return atlas->AddFontDefault(&cfg);
    };
    // Must be added before the others, because the first font becomes ImGui's default.
    add(false, kDefaultFontSize);
    for (const Key& k : keys) _fonts[k] = add(k.first, k.second);
    atlas->Build();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas->GetTexDataAsAlpha8(&pixels, &w, &h);
    return true;
}

}  // namespace engine::ui
