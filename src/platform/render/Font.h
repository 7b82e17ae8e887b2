#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

namespace engine {

class Mesh;

// Where a text block sits relative to its origin.
enum class ETextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A TrueType font baked once into a texture atlas (white, coverage in alpha) for 3D text. Covers
// the Latin-1 range; other characters draw as '?'.
class Font {
public:
    // Null with `error` set when the file cannot be read or baked.
    static std::shared_ptr<Font> Load(const std::string& path, float pixelHeight, std::string* error);
    // DejaVu Sans (FontFiles::Regular) at 48 px, loaded on first use; null (error logged once)
    // without the font file.
    static std::shared_ptr<Font> Default();

    const std::shared_ptr<Texture>& Atlas() const { return _atlas; }
    float PixelHeight() const { return _pixelHeight; }

    // Fills `mesh` with one quad per glyph of the UTF-8 `text` ('\n' breaks lines), in the xy
    // plane facing -z, `lineHeight` world units per line, placed by `anchor`.
    void BuildTextMesh(Mesh& mesh, std::string_view text, float lineHeight, ETextAnchor anchor) const;
    // Width and height in world units of `text` at `lineHeight`.
    Vector2 Measure(std::string_view text, float lineHeight) const;

private:
    struct Glyph {
        float x0, y0, x1, y1;  // atlas pixels
        float xoff, yoff, advance;
    };
    static constexpr int FirstChar = 32;
    static constexpr int CharCount = 224;  // 32..255
    const Glyph& GlyphFor(uint32_t codepoint) const;
    std::vector<Glyph> _glyphs;
    std::shared_ptr<Texture> _atlas;
    float _pixelHeight = 48.0f;
    float _ascent = 0.0f;
    int _atlasSize = 1024;
};

}  // namespace engine
