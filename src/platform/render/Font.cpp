/*
 * Bakes a font file into a glyph atlas and lays out UTF-8 text as textured quads. Load stores each
 * character's atlas box, offsets and advance in baked pixels. Measure and BuildTextMesh decode
 * text alike, fetch glyphs through GlyphFor and scale pixels by line height over baked height, so
 * a measured size matches the built block. Advances are summed without kerning.
 */
#include "platform/render/Font.h"

#include <fstream>
#include <iterator>

#include <imgui.h>
#include <imgui_internal.h>
#include <stb_truetype.h>

#include "platform/log/Log.h"
#include "platform/render/FontFiles.h"
#include "platform/render/Mesh.h"

namespace engine {

namespace {
// Decodes UTF-8 with ImGui's decoder (the one the UI's text drawing uses), which also refuses
// overlong forms, surrogates and code points past U+10FFFF; what it refuses comes out as '?'.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    const char* p = s.data();
    const char* end = s.data() + s.size();
    while (p < end) {
        unsigned int cp = 0;
        int used = ImTextCharFromUtf8(&cp, p, end);
        out.push_back(cp == IM_UNICODE_CODEPOINT_INVALID ? '?' : cp);
        // Moves on by at least one byte, so the loop ends even if the decoder reports none used.
        p += used > 0 ? used : 1;
    }
    return out;
}
}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open font file";
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // stb keeps a pointer into `data` here, so the buffer must outlive every use of `info`.
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), 0)) {
        if (error) *error = path + ": not a TrueType font";
        return nullptr;
    }
    auto font = std::shared_ptr<Font>(new Font());
    font->_pixelHeight = pixelHeight;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Font units become baked pixels here, the unit of the glyph offsets, so layout can apply one
    // scale to both.
    font->_ascent = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, pixelHeight);
    std::vector<stbtt_bakedchar> baked(CharCount);
    std::vector<unsigned char> bitmap(static_cast<size_t>(font->_atlasSize) * static_cast<size_t>(font->_atlasSize));
    int r = stbtt_BakeFontBitmap(data.data(), 0, pixelHeight, bitmap.data(), font->_atlasSize, font->_atlasSize, FirstChar,
                                 CharCount, baked.data());
    if (r == 0) {
        if (error) *error = path + ": glyphs do not fit the atlas";
        return nullptr;
    }
    for (const auto& b : baked)
        font->_glyphs.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                                 static_cast<float>(b.y1), b.xoff, b.yoff, b.xadvance});
    // Atlas row 0 is texture row 0, so the baked t coordinates apply unchanged.
    std::vector<uint8_t> rgba;
    rgba.reserve(bitmap.size() * 4);
    for (unsigned char a : bitmap) rgba.insert(rgba.end(), {255, 255, 255, a});
    font->_atlas = std::make_shared<Texture>(font->_atlasSize, font->_atlasSize);
    font->_atlas->SetPixels(std::move(rgba));
    // Keeps filtering at the atlas border from blending in texels of the opposite edge.
    font->_atlas->SetWrap(ETextureWrap::Clamp);
    font->_atlas->SetName(path);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    // Separate from the null pointer, so a failed load is remembered and the file is not opened
    // again on later calls.
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::string error;
        font = Load(FontFiles::Regular(), 48.0f, &error);
        if (!font) Log::Errorf("Font: {} (install fonts-dejavu-core)", error);
    }
    return font;
}

// Glyphs are stored from character 32 on, so 'A' (65) is entry 33. Anything outside 32..255, tabs
// included, takes the entry of '?' (31), which keeps the index in range.
const Font::Glyph& Font::GlyphFor(uint32_t cp) const {
    if (cp < FirstChar || cp >= static_cast<uint32_t>(FirstChar + CharCount)) cp = '?';
    return _glyphs[cp - FirstChar];
}

Vector2 Font::Measure(std::string_view text, float lineHeight) const {
    float scale = lineHeight / _pixelHeight;
    float width = 0.0f, line = 0.0f;
    // Counts breaks plus one: empty text is still one line high, and "A\n" is two.
    int lines = 1;
    for (uint32_t cp : DecodeUtf8(text)) {
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0.0f;
            ++lines;
            continue;
        }
        line += GlyphFor(cp).advance;
    }
    width = std::max(width, line);
    return {width * scale, static_cast<float>(lines) * lineHeight};
}

void Font::BuildTextMesh(Mesh& mesh, std::string_view text, float lineHeight, ETextAnchor anchor) const {
    float scale = lineHeight / _pixelHeight;
    auto cps = DecodeUtf8(text);
    // Line widths first, for horizontal alignment.
    std::vector<float> widths{0.0f};
    for (uint32_t cp : cps) {
        if (cp == '\n') widths.push_back(0.0f);
        else widths.back() += GlyphFor(cp).advance * scale;
    }
    // The enum runs row by row, three to a row: MiddleRight (5) gives column 2, row 1. Reordering
    // its values would break this.
    int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    float blockHeight = static_cast<float>(widths.size()) * lineHeight;
    // Height of the block's top above the origin. Two lines of height 1 give 0 for upper, 1 for
    // middle and 2 for lower, which puts the block's bottom at the origin.
    float top = row == 0 ? 0.0f : row == 1 ? blockHeight * 0.5f : blockHeight;
    auto inv = 1.0f / static_cast<float>(_atlasSize);

    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<Vector3> n;
    std::vector<uint32_t> t;
    size_t lineIndex = 0;
    float penX = 0.0f;
    // `widths` has one entry per line, as both loops break only at '\n', so `lineIndex` stays in
    // range.
    auto lineStart = [&](size_t i) { return col == 0 ? 0.0f : col == 1 ? -widths[i] * 0.5f : -widths[i]; };
    penX = lineStart(0);
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            ++lineIndex;
            penX = lineStart(lineIndex);
            continue;
        }
        const Glyph& g = GlyphFor(cp);
        float baseline = top - static_cast<float>(lineIndex) * lineHeight - _ascent * scale;
        float x0 = penX + g.xoff * scale, x1 = x0 + (g.x1 - g.x0) * scale;
        // Baked offsets grow downwards while mesh y grows upwards, hence the subtraction: a yoff
        // of -30 puts the quad's top 30 scaled pixels above the baseline.
        float y0 = baseline - g.yoff * scale, y1 = y0 - (g.y1 - g.y0) * scale;  // y0 top, y1 bottom
        // Glyphs with an empty box, such as the space, add no quad but still move the pen.
        if (g.x1 > g.x0) {
            // Taken before the corners are added, so the indices point at this quad: the second
            // one has base 4 and uses 4, 5, 6 and 4, 6, 7.
            auto base = static_cast<uint32_t>(v.size());
            v.insert(v.end(), {{x0, y1, 0}, {x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}});
            uv.insert(uv.end(), {{g.x0 * inv, g.y1 * inv}, {g.x0 * inv, g.y0 * inv}, {g.x1 * inv, g.y0 * inv}, {g.x1 * inv, g.y1 * inv}});
            for (int k = 0; k < 4; ++k) n.push_back(Vector3::Back());
            t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        penX += g.advance * scale;
    }
    mesh.Clear();
    mesh.SetVertices(std::move(v));
    mesh.SetUv(std::move(uv));
    mesh.SetNormals(std::move(n));
    mesh.SetTriangles(std::move(t));
    mesh.RecalculateBounds();
}

}  // namespace engine
