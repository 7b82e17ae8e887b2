/*
 * Breaks a string into lines, measures each one and draws them aligned in the rect of its
 * RectTransform. Draw works in two passes: the first collects the line ranges and widths, since
 * vertical alignment needs the number of lines before anything can be placed. The ranges point
 * into the stored string, so it must not change while drawing.
 */
#include "platform/ui/Text.h"

#include <cfloat>
#include <vector>

#include <imgui.h>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/RectTransform.h"
#include "detail/ui/UIFields.h"
#include "platform/ui/UIFontCache.h"
#include "platform/ui/UISystem.h"

namespace engine::ui {

int Text::AtlasPixelSize(float canvasScale) const { return UIFontCache::Quantize(_fontSize * canvasScale); }

void Text::Draw(const UIDrawContext& ctx) {
    auto* rt = GetRectTransform();
    if (!rt || !ctx.drawList || _text.empty() || _fontSize <= 0.0f) return;
    ImFont* font = ctx.system ? ctx.system->Font(_bold, AtlasPixelSize(ctx.canvasScale)) : nullptr;
    if (!font) return;
    ImU32 col = PackedColor(ctx);
    // The top byte of the packed colour is its alpha, so fully transparent text skips the layout
    // work.
    if ((col >> 24) == 0) return;
    Rect r = rt->ScreenRect();
    // This size includes the transform scales, while the atlas font was chosen from the canvas
    // scale alone; ImGui stretches the glyphs by the difference.
    float size = _fontSize * rt->Mapping().scale.y;
    // Scaled down to nothing (a text shrinking away): ImGui would draw a size of 0 at its default
    // font size instead.
    if (size < 0.5f) return;
    float lineHeight = size * _lineSpacing;
    float width = r.Width();

    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    const char* s = _text.data();
    const char* end = s + _text.size();
    // The test includes `end`, so text ending in a line break gets a last empty line: "a\n" makes
    // two lines.
    while (s <= end) {
        const char* nl = s;
        while (nl < end && *nl != '\n') ++nl;
        const char* p = s;
        // The body runs at least once, so an empty paragraph still takes up a line.
        do {
            const char* lineEnd = nl;
            if (_wrap && width > 0.0f) {
                lineEnd = font->CalcWordWrapPositionA(size / font->FontSize, p, nl, width);
                if (lineEnd == p && p < nl) ++lineEnd;  // a single glyph wider than the rect
            }
            const char* trimmed = lineEnd;
            while (trimmed > p && trimmed[-1] == ' ') --trimmed;
            // Measured without trailing spaces, which would push centred and right-aligned lines
            // to the left.
            float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, p, trimmed).x;
            lines.push_back({p, trimmed, w});
            p = lineEnd;
            while (p < nl && *p == ' ') ++p;
        } while (p < nl);
        s = nl + 1;
    }

    int a = static_cast<int>(_alignment);
    // The anchors are numbered row by row in threes: MiddleRight is 5, giving column 2 and row 1.
    int column = a % 3, row = a / 3;
    // Spacing applies only between lines: three lines of size 20 with spacing 1.5 take 30 * 2 + 20
    // = 80 pixels.
    float total = lineHeight * static_cast<float>(lines.size() - 1) + size;
    float y = row == 0 ? r.min.y : row == 1 ? r.min.y + (r.Height() - total) * 0.5f : r.max.y - total;
    for (const Line& l : lines) {
        float x = column == 0 ? r.min.x : column == 1 ? r.min.x + (width - l.width) * 0.5f : r.max.x - l.width;
        if (l.end > l.begin) ctx.drawList->AddText(font, size, {x, y}, col, l.begin, l.end);
        y += lineHeight;
    }
}

void Text::Deserialize(FieldReader& r) {
    Graphic::Deserialize(r);
    r.Field("text", _text);
    r.Field("fontSize", _fontSize);
    ReadEnumField(r, "alignment", _alignment,
                  {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
                   "LowerCenter", "LowerRight"});
    r.Field("bold", _bold);
    r.Field("wrap", _wrap);
    r.Field("lineSpacing", _lineSpacing);
}

ENGINE_REGISTER_COMPONENT(Text);

}  // namespace engine::ui
