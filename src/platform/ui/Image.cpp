/*
 * Draws a sprite or a plain coloured rectangle, whole or partly filled, into an ImGui draw list.
 * Draw takes the screen rect of the last layout, leaves early when nothing would show, fetches the
 * texture from the UISystem and fits the rect to its aspect if asked. Partial radial fills then go
 * to DrawRadial as triangles, while linear fills cut the rect and the texture coordinates by the
 * same fraction. Without a texture the same shapes are drawn in the image's colour.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <imgui.h>

#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "detail/ui/UIFields.h"
#include "detail/ui/UIImageSize.h"
#include "platform/ui/UISystem.h"

namespace engine::ui {

namespace {

ImVec2 V(Vector2 v) { return {v.x, v.y}; }

// Shrinks `r` to the aspect of a w x h texture, keeping the point at `pivot` (y up) in place.
Rect FitAspect(const Rect& r, int w, int h, Vector2 pivot) {
    // Also keeps the divisions below from meeting a zero size.
    if (w <= 0 || h <= 0 || r.Empty()) return r;
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    Vector2 size = r.Size();
    // A 200 x 100 rect with a square texture has ratio 2 > 1, so the width becomes 100 and the
    // height stays.
    if (size.x / size.y > aspect)
        size.x = size.y * aspect;
    else
        size.y = size.x / aspect;
    // The pivot counts y upwards but the screen counts it downwards, hence max.y minus here and 1
    // - pivot.y below.
    Vector2 anchor{r.min.x + r.Width() * pivot.x, r.max.y - r.Height() * pivot.y};
    Vector2 min{anchor.x - size.x * pivot.x, anchor.y - size.y * (1.0f - pivot.y)};
    return {min, min + size};
}

// Triangle fan of a radial fill over `r`; texture coordinates follow the position inside `r`.
void DrawRadial(ImDrawList* dl, const Rect& r, float amount, int origin, bool clockwise, ImU32 col, bool textured) {
    if (amount <= 0.0f || r.Empty()) return;
    // Work in the normalised square [-1,1]^2 with y down, like the screen.
    static constexpr Vector2 kStart[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    // With y down, origins 0 to 3 start at the bottom, right, top and left; other values are
    // clamped.
    Vector2 d0 = kStart[std::clamp(origin, 0, 3)];
    float dir = clockwise ? 1.0f : -1.0f;
    // With y down, a positive angle turns clockwise on screen: from the bottom, 90 degrees leads
    // to the left side.
    auto rotate = [&](float a) {
        float c = std::cos(a * dir), s = std::sin(a * dir);
        return Vector2{d0.x * c - d0.y * s, d0.x * s + d0.y * c};
    };
    // Pushes a direction out to the edge of the square by making its larger component 1: (0.6,
    // 0.8) becomes (0.75, 1).
    auto toBoundary = [](Vector2 d) {
        float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return m > 0.0f ? d / m : d;
    };
    const float total = Mathf::PI * 2.0f * std::min(amount, 1.0f);
    // The fan's edges: the start, each corner passed, and the end. An amount of 0.3 sweeps 108
    // degrees, giving 0, 45 and 108, so two triangles. Without the corner entry, one triangle
    // would cut straight across the corner.
    std::vector<float> angles{0.0f};
    // Corners sit 45 degrees after each axis direction met on the way.
    for (int k = 0; k < 4; ++k) {
        float a = Mathf::PI * 0.25f + Mathf::PI * 0.5f * static_cast<float>(k);
        if (a < total) angles.push_back(a);
    }
    angles.push_back(total);
    Vector2 c = r.Center();
    Vector2 half = r.Size() * 0.5f;
    ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    auto vertex = [&](Vector2 n) {
        Vector2 p{c.x + n.x * half.x, c.y + n.y * half.y};
        // The white pixel of the font atlas lets the vertex colour through unchanged when there is
        // no sprite.
        ImVec2 uv = textured ? ImVec2{(n.x + 1.0f) * 0.5f, (n.y + 1.0f) * 0.5f} : white;
        dl->PrimVtx(V(p), uv, col);
    };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        // Must match the three `vertex` calls below, since PrimVtx writes one vertex and one index
        // each time into the reserved space.
        dl->PrimReserve(3, 3);
        vertex({0.0f, 0.0f});
        vertex(toBoundary(rotate(angles[i])));
        vertex(toBoundary(rotate(angles[i + 1])));
    }
}

}  // namespace

void Image::SetFillAmount(float f) { _fillAmount = Mathf::Clamp01(f); }

// Sets one canvas unit per sprite pixel. On failure the size stays as it was.
void Image::SetNativeSize() {
    auto* rt = GetRectTransform();
    if (!rt) return;
    if (_sprite.empty()) {
        Log::Errorf("UI: Image on {}: SetNativeSize without a sprite", GetGameObject()->Path());
        return;
    }
    int w = 0, h = 0;
    if (!ReadImageSize(_sprite, &w, &h)) {
        Log::Errorf("UI: sprite \"{}\" not found (Image on {})", _sprite, GetGameObject()->Path());
        return;
    }
    rt->SetSizeDelta({static_cast<float>(w), static_cast<float>(h)});
}

void Image::Draw(const UIDrawContext& ctx) {
    auto* rt = GetRectTransform();
    if (!rt || !ctx.drawList) return;
    Rect r = rt->ScreenRect();
    if (r.Empty()) return;
    ImDrawList* dl = ctx.drawList;
    ImU32 col = PackedColor(ctx);
    // Alpha is the top byte of the packed colour. Testing it here also spares an invisible image
    // the texture lookup.
    if ((col >> 24) == 0) return;

    int tw = 0, th = 0;
    ImTextureID tex = nullptr;
    if (!_sprite.empty() && ctx.system) tex = ctx.system->Texture(_sprite, &tw, &th, GetGameObject());
    if (tex && _preserveAspect) r = FitAspect(r, tw, th, rt->Pivot());
    // The radius is given in canvas units and scaled to pixels here.
    float rounding = _cornerRadius * rt->Mapping().scale.x;

    float amount = _type == EImageType::Filled ? _fillAmount : 1.0f;
    if (amount <= 0.0f) return;
    bool radial = _type == EImageType::Filled && _fillMethod == EFillMethod::Radial360;
    // A full radial fill goes on to the rectangle path below, where corner rounding is applied.
    if (radial && amount < 1.0f) {
        if (tex) dl->PushTextureID(tex);
        DrawRadial(dl, r, amount, _fillOrigin, _fillClockwise, col, tex != nullptr);
        if (tex) dl->PopTextureID();
        return;
    }

    // Linear fills draw the part of the rect and the matching part of the texture.
    Rect part = r;
    ImVec2 uv0{0, 0}, uv1{1, 1};
    if (_type == EImageType::Filled && amount < 1.0f && !radial) {
        // Origin 1 fills from the right, any other value from the left. For x from 100 to 300 and
        // an amount of 0.25, origin 1 draws 250 to 300 with u from 0.75 to 1.
        if (_fillMethod == EFillMethod::Horizontal) {
            float w = r.Width() * amount;
            if (_fillOrigin == 1) {
                part.min.x = r.max.x - w;
                uv0.x = 1.0f - amount;
            } else {
                part.max.x = r.min.x + w;
                uv1.x = amount;
            }
        } else {
            // Origin 1 fills from the top, any other value from the bottom. For y from 100 to 200
            // and an amount of 0.3, the bottom fill draws 170 to 200 with v from 0.7 to 1.
            float h = r.Height() * amount;
            if (_fillOrigin == 1) {
                part.max.y = r.min.y + h;
                uv1.y = amount;
            } else {
                part.min.y = r.max.y - h;
                uv0.y = 1.0f - amount;
            }
        }
    }
    bool clipped = rounding > 0.0f && !(part == r);
    if (tex) {
        if (rounding > 0.0f && !clipped)
            dl->AddImageRounded(tex, V(part.min), V(part.max), uv0, uv1, col, rounding);
        else
            dl->AddImage(tex, V(part.min), V(part.max), uv0, uv1, col);
    } else if (clipped) {
        // Rounded corners belong to the whole rect: clip the full shape to the filled part.
        dl->PushClipRect(V(part.min), V(part.max), true);
        // The clip pushed above is intersected with the one already in force, so drawing stays
        // inside any outer clip.
        dl->AddRectFilled(V(r.min), V(r.max), col, rounding);
        dl->PopClipRect();
    } else {
        dl->AddRectFilled(V(part.min), V(part.max), col, rounding);
    }
}

void Image::Deserialize(FieldReader& r) {
    Graphic::Deserialize(r);
    r.Field("sprite", _sprite);
    ReadEnumField(r, "imageType", _type, {"Simple", "Filled"});
    ReadEnumField(r, "fillMethod", _fillMethod, {"Horizontal", "Vertical", "Radial360"});
    r.Field("fillOrigin", _fillOrigin);
    r.Field("fillClockwise", _fillClockwise);
    r.Field("fillAmount", _fillAmount);
    // The field is read straight into the member, bypassing the clamp in SetFillAmount, so it is
    // repeated here.
    _fillAmount = Mathf::Clamp01(_fillAmount);
    r.Field("preserveAspect", _preserveAspect);
    r.Field("cornerRadius", _cornerRadius);
}

ENGINE_REGISTER_COMPONENT(Image);

}  // namespace engine::ui
