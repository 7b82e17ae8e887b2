#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace engine::ui {

enum class ETextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A label: UTF-8 text in DejaVu Sans (or Sans Bold) at `fontSize` reference pixels, aligned in
// its rect. Lines break at '\n' and, with `wrap`, at word boundaries to fit the rect's width.
// Text that does not fit vertically overflows the rect. Drawn with the font rasterised at the
// actual pixel size (see UIFontCache).
//
// Prefab fields: "text", "fontSize", "color", "alignment" ("UpperLeft" ... "LowerRight"),
// "bold", "wrap", "lineSpacing", "raycastTarget".
class Text : public Graphic {
public:
    Text() = default;

    const std::string& GetText() const { return _text; }
    void SetText(std::string t) { _text = std::move(t); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float s) { _fontSize = s; }
    ETextAnchor Alignment() const { return _alignment; }
    void SetAlignment(ETextAnchor a) { _alignment = a; }
    bool Bold() const { return _bold; }
    void SetBold(bool b) { _bold = b; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool w) { _wrap = w; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s) { _lineSpacing = s; }

    // Pixel size the atlas font is rasterised at for a canvas scale (transform scales excluded,
    // so that a punch animation does not ask for new sizes every frame).
    int AtlasPixelSize(float canvasScale) const;

    void Draw(const UIDrawContext& ctx) override;
    void Deserialize(FieldReader& reader) override;

private:
    std::string _text;
    float _fontSize = 40.0f;
    ETextAnchor _alignment = ETextAnchor::UpperLeft;
    bool _bold = false;
    bool _wrap = true;
    float _lineSpacing = 1.0f;
};

}  // namespace engine::ui
