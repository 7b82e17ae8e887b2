/*
 * Draws a texture stretched over the widget's screen rect, tinted with its packed colour. The
 * texture comes from a shared runtime texture, a raw handle or a resource name, and Draw tries
 * them in that order. It then turns the UV rect into ImGui corner coordinates according to which
 * row the texture stores first.
 */
#include "platform/ui/RawImage.h"

#include <imgui.h>

#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace engine::ui {

void RawImage::SetTexture(std::string resourceName) {
    _texture = std::move(resourceName);
    _textureId = nullptr;
    _runtime.reset();
}

void RawImage::SetRenderTexture(std::shared_ptr<engine::Texture> texture) {
    _runtime = std::move(texture);
    _texture.clear();
    _textureId = nullptr;
}

// The resource name is kept, so with a null handle Draw falls back to the named texture.
void RawImage::SetTextureId(void* textureId, int width, int height, bool bottomRowFirst) {
    _runtime.reset();
    _textureId = textureId;
    _idWidth = width;
    _idHeight = height;
    _bottomRowFirst = bottomRowFirst;
}

void RawImage::Draw(const UIDrawContext& ctx) {
    auto* rt = GetRectTransform();
    if (!rt || !ctx.drawList) return;
    Rect r = rt->ScreenRect();
    if (r.Empty()) return;
    ImTextureID tex = _textureId;
    bool bottomFirst = _bottomRowFirst;
    if (_runtime && ctx.system) {
        tex = ctx.system->RuntimeTexture(_runtime);
        bottomFirst = _runtime->IsRenderTexture();
    }
    if (!tex && !_texture.empty() && ctx.system) {
        int w = 0, h = 0;
        tex = ctx.system->Texture(_texture, &w, &h, GetGameObject());
        bottomFirst = false;
    }
    ImU32 col = PackedColor(ctx);
    if (!tex) {
        // Nothing to show yet: a flat rect of the colour keeps the layout visible.
        ctx.drawList->AddRectFilled({r.min.x, r.min.y}, {r.max.x, r.max.y}, col);
        return;
    }
    // uvRect has y up from the bottom of the image; ImGui's v runs down from the first row.
    float u0 = _uvRect.min.x, u1 = _uvRect.max.x;
    float v0, v1;
    // With _uvRect y from 0.25 to 0.5, a bottom-first texture gets v0 = 0.5 and v1 = 0.25, while a
    // top-first one gets 0.5 and 0.75.
    if (bottomFirst) {
        v0 = _uvRect.max.y;
        v1 = _uvRect.min.y;
    } else {
        v0 = 1.0f - _uvRect.max.y;
        v1 = 1.0f - _uvRect.min.y;
    }
    ctx.drawList->AddImage(tex, {r.min.x, r.min.y}, {r.max.x, r.max.y}, {u0, v0}, {u1, v1}, col);
}

void RawImage::Deserialize(FieldReader& r) {
    Graphic::Deserialize(r);
    r.Field("texture", _texture);
    if (r.Has("uvRect")) {
        std::vector<float> uv;
        r.Field("uvRect", uv);
        // Position and size become corners: [0.5, 0, 0.5, 1] gives min (0.5, 0) and max (1, 1).
        // Any other count keeps the rect as it was.
        if (uv.size() == 4)
            _uvRect = {{uv[0], uv[1]}, {uv[0] + uv[2], uv[1] + uv[3]}};
        else
            r.Report("uvRect", "expected [x, y, width, height]");
    }
}

ENGINE_REGISTER_COMPONENT(RawImage);

}  // namespace engine::ui
