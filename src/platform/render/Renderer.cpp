/*
 * Turns a scene into backend calls and keeps the bookkeeping around them. The frame opens lazily,
 * on the first camera rendered or on Render, so cameras rendered during updates fall into the same
 * frame that Render later closes. Each camera passes through collection, batching and then either
 * drawing or a repeat of the kept image. Statistics build up in one record and are published when
 * the frame ends. Not every step runs in a pictureless frame, but the backend's frame is still
 * opened and closed.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <filesystem>

#include <stb_image_write.h>

#include "platform/log/Log.h"
#include "platform/render/BaseRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/PictureDigest.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
Renderer* g_current = nullptr;
}

// The size is read from Screen once; a later Screen::SetSize made elsewhere does not reach this
// renderer, only SetScreenSize does.
Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : _backend(std::move(backend)) {
    if (!g_current) g_current = this;
    _width = Screen::Width();
    _height = Screen::Height();
}

Renderer::~Renderer() {
    // Destroying a renderer that is not current leaves the current one alone. No other live
    // renderer takes over; Current() is null until one is made or calls MakeCurrent.
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::Current() { return g_current; }
void Renderer::MakeCurrent() { g_current = this; }

void Renderer::SetScreenSize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    Screen::SetSize(_width, _height);
}

// BeginFrame gets the size held at this moment, so a resize after the frame has opened reaches the
// backend with the next frame.
void Renderer::EnsureFrameStarted() {
    if (_frameStarted) return;
    _frameStarted = true;
    _backend->BeginFrame(_width, _height);
}

void Renderer::Render(Scene& scene) {
    EnsureFrameStarted();
    // A pictureless frame renders no camera (RenderCamera returns at once) and no overlay: the
    // cameras are not even collected.
    if (!_pictureless) {
        std::vector<Camera*> cameras;
        for (Camera* c : scene.ComponentsOfType<Camera>())
            if (c->Enabled()) cameras.push_back(c);
        // At depths 1, 0 (window) and 0 (texture) the order becomes texture, window, 1, so a
        // texture is filled before a window camera of equal depth may show it. The stable sort
        // keeps full ties in scene order.
        std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
            if (a->Depth() != b->Depth()) return a->Depth() < b->Depth();
            return (a->TargetTexture() != nullptr) > (b->TargetTexture() != nullptr);
        });
        for (Camera* c : cameras) RenderCamera(*c, nullptr);
        // Iterates over a copy, so an overlay may add or remove overlays while it runs; the change
        // counts from the next frame.
        auto overlays = _overlays;
        for (auto& o : overlays) o();
    }
    _backend->EndFrame();
    // The counters may already hold cameras rendered before this call, so they are reset here at
    // the end and not at the start of Render.
    _last = _current;
    _current = {};
    _frameStarted = false;
    _keepTriedThisFrame = false;
}

void Renderer::RenderCamera(Camera& camera, const Material* replacement) {
    EnsureFrameStarted();
    if (_pictureless) return;
    SceneObject* owner = camera.GetGameObject();
    Scene* scene = owner ? owner->GetScene() : nullptr;
    if (!scene) return;

    CameraView view = camera.BuildView();
    if (replacement) view.postPasses.clear();
    if (Light* own = camera.OwnLight(); own && own->Enabled()) {
        view.light = own->State();
    } else {
        // Without an enabled light of its own, the camera takes the first enabled light that no
        // camera in the scene owns. If there is none, the light from BuildView stays.
        std::vector<const Light*> owned;
        for (Camera* c : scene->ComponentsOfType<Camera>())
            if (const Light* l = c->OwnLight()) owned.push_back(l);
        for (Light* l : scene->ComponentsOfType<Light>())
            if (l->Enabled() && std::find(owned.begin(), owned.end(), l) == owned.end()) {
                view.light = l->State();
                break;
            }
    }

    RenderContext ctx;
    std::vector<DrawItem> items;
    ctx.camera = &camera;
    ctx.cameraPosition = camera.GetTransform()->Position();
    ctx.cameraRotation = camera.GetTransform()->Rotation();
    ctx.replacement = replacement != nullptr;
    ctx.items = &items;
    uint32_t mask = camera.CullingMask();
    for (BaseRenderer* r : scene->ComponentsOfType<BaseRenderer>()) {
        if (!r->Enabled()) continue;
        int layer = r->GetGameObject()->Layer();
        // The range test comes before the shift because shifting a 32-bit value by 32 or more is
        // undefined. With mask 5 (binary 101) layers 0 and 2 pass.
        if (layer < 0 || layer >= 32 || ((mask >> layer) & 1u) == 0) continue;
        if (replacement && !r->CastShadows()) continue;
        size_t before = items.size();
        r->Collect(ctx);
        // One renderer may add several items or none; numbering by position gives each item a
        // unique order, which the sorts use as their last tie-break.
        for (size_t i = before; i < items.size(); ++i) items[i].order = static_cast<uint32_t>(i);
    }

    auto batches = BuildBatches(items, replacement);
    // Batches are built first because the digest covers them. Only one view per frame may try,
    // since the backend keeps a single image.
    if (!replacement && !_keepTriedThisFrame && _backend->CanKeep(view)) {
        _keepTriedThisFrame = true;
        PictureDigest d;
        d.Mix((static_cast<uint64_t>(camera.Id().generation) << 32) | camera.Id().index).Mix(view).Mix(batches).Mix(Shader::Globals()).Mix(Texture::ContentEpoch());
        // Zero stands for "nothing kept", so a digest that comes out as 0 is stored as 1.
        uint64_t digest = d.Value() == 0 ? 1 : d.Value();
        if (digest == _keptDigest && _backend->PresentKept(view)) {
            ++_current.keptViews;
            ++_current.cameras;
            return;
        }
        // Reached when the picture changed or the backend no longer has the image; this drawing
        // then becomes the kept one.
        view.keep = true;
        _keptDigest = digest;
    }
    _backend->BeginView(view);
    for (const auto& b : batches) {
        _backend->Draw(view, b, replacement);
        ++_current.drawCalls;
        _current.instances += static_cast<int>(b.models.size());
        _current.triangles += static_cast<int>(b.mesh->TriangleCount() * b.models.size());
    }
    _backend->EndView(view);
    // Moves the content epoch on, so a kept picture that may show this texture no longer matches
    // its digest.
    if (view.target) Texture::MarkContentChanged();
    // Each post pass counts as one draw call and one triangle.
    _current.drawCalls += static_cast<int>(view.postPasses.size());
    _current.triangles += static_cast<int>(view.postPasses.size());
    _current.postPasses += static_cast<int>(view.postPasses.size());
    ++_current.cameras;
}

// Reorders the caller's items in place, then folds neighbours into batches. A replacement decides
// transparency and queue for every item, so all of them land on the same side of the partition.
std::vector<DrawBatch> Renderer::BuildBatches(std::vector<DrawItem>& items, const Material* replacement,
                                              size_t maxInstances) {
    auto transparent = [replacement](const DrawItem& i) {
        return (replacement ? replacement : i.material)->IsTransparent();
    };
    auto queue = [replacement](const DrawItem& i) { return (replacement ? replacement : i.material)->GetRenderQueue(); };
    auto mid = std::stable_partition(items.begin(), items.end(), [&](const DrawItem& i) { return !transparent(i); });
    std::sort(items.begin(), mid, [&](const DrawItem& a, const DrawItem& b) {
        if (queue(a) != queue(b)) return queue(a) < queue(b);
        // Under a replacement the items' own materials no longer matter; equal ids let items of
        // one mesh sit together whatever their material.
        uint64_t ma = replacement ? 0 : a.material->Id(), mb = replacement ? 0 : b.material->Id();
        if (ma != mb) return ma < mb;
        if (a.mesh->Id() != b.mesh->Id()) return a.mesh->Id() < b.mesh->Id();
        if (a.receiveShadows != b.receiveShadows) return a.receiveShadows < b.receiveShadows;
        return a.order < b.order;
    });
    // Distance outranks material and mesh here because blending depends on drawing far to near.
    std::sort(mid, items.end(), [&](const DrawItem& a, const DrawItem& b) {
        if (queue(a) != queue(b)) return queue(a) < queue(b);
        if (a.sortDistance != b.sortDistance) return a.sortDistance > b.sortDistance;
        return a.order < b.order;
    });
    std::vector<DrawBatch> out;
    for (auto& i : items) {
        const Material* m = replacement ? replacement : i.material;
        // Only the last batch is tried, which preserves the sorted order: transparent items with
        // meshes A, B, A give three batches. A full batch also starts a new one, so 1000 equal
        // items at a limit of 512 become 512 and 488.
        bool joins = !out.empty() && out.back().mesh == i.mesh && out.back().material == m &&
                     out.back().receiveShadows == i.receiveShadows && out.back().models.size() < maxInstances;
        if (!joins) {
            out.emplace_back();
            out.back().mesh = i.mesh;
            out.back().material = m;
            out.back().receiveShadows = i.receiveShadows;
        }
        out.back().models.push_back(i.model);
        out.back().tints.push_back(i.tint);
    }
    return out;
}

void Renderer::AddOverlay(Delegate<void()> overlay) { _overlays.push_back(std::move(overlay)); }

void Renderer::RemoveOverlay(const Delegate<void()>& overlay) {
    // Removes the first equal entry only; an overlay added twice stays once, and an unknown one is
    // ignored.
    auto it = std::find(_overlays.begin(), _overlays.end(), overlay);
    if (it != _overlays.end()) _overlays.erase(it);
}

bool Renderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    return _backend->ReadPixels(width, height, rgba);
}

bool Renderer::SaveScreenshotPng(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!ReadPixels(w, h, px)) {
        Log::Errorf("screenshot {}: no image to save (the headless renderer draws nothing)", path);
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // The error code keeps this from throwing; a folder that could not be made shows up as the
    // failed write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        Log::Errorf("screenshot {}: cannot write the PNG file", path);
        return false;
    }
    return true;
}

}  // namespace engine
