#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderTypes.h"

namespace engine {

class Scene;
class Camera;
class Material;
class Texture;

// Draws a scene through a backend (GL or null). Render(scene) renders every enabled camera of the
// scene that is active in the hierarchy, lowest depth first (cameras with a target texture first
// at equal depth), then calls the overlays (2D drawing after the 3D scene).
//
// Per camera: the renderer components on objects active in the hierarchy whose layer is in the
// camera's culling mask are collected; opaque items (queue below 2500) are sorted by queue,
// material and mesh and drawn in batches of equal mesh and material (one instanced draw call
// each); transparent items follow, back to front.
//
// Statistics count every camera render of a frame, including renders asked for during the
// frame's updates (Camera::Render); LastFrameStats() is the frame completed by the last Render.
//
// Kept pictures: the first camera of a frame whose view the backend can keep (RenderBackend::
// CanKeep: the GL backend keeps a window view with post passes) is drawn with `keep` set, and on
// a later frame whose picture is the same — same view, same batches (meshes and materials by
// identity and version, every instance's matrix and tint), same global shader values, no
// texture content changed anywhere (Texture::ContentEpoch) — the backend shows the kept image
// instead of drawing it again (counted in RenderStats::keptViews). Collection and batching still
// run: they are what tells whether the picture changed. An idle menu thus draws only its UI.
class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer that Camera::Render uses; the first one made is current until destroyed.
    static Renderer* Current();
    void MakeCurrent();

    RenderBackend& Backend() { return *_backend; }
    // Window size in pixels; also sets Screen.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return _width; }
    int ScreenHeight() const { return _height; }

    void Render(Scene& scene);
    // Renders one camera now (into its target); `replacement` overrides every material and skips
    // renderers that do not cast shadows.
    void RenderCamera(Camera& camera, const Material* replacement = nullptr);

    const RenderStats& LastFrameStats() const { return _last; }

    // For headless runs that nobody looks at: nothing is drawn — cameras render nothing (no
    // culling, sorting, batching, shadow or fog passes) and overlays (the UI) are not called — and
    // the statistics stay zero. Turned off again, the next frame counts what would be drawn.
    // Off by default.
    void SetPictureless(bool pictureless) { _pictureless = pictureless; }
    bool Pictureless() const { return _pictureless; }

    // The backend's handle of `texture` (RenderBackend::NativeTexture); null without one.
    void* NativeTexture(const std::shared_ptr<Texture>& texture) { return _backend->NativeTexture(texture); }

    // Called after the 3D scene each frame, in the order added.
    void AddOverlay(Delegate<void()> overlay);
    void RemoveOverlay(const Delegate<void()>& overlay);

    // The last rendered image, rows top to bottom, RGBA8. With the GL backend call it after
    // Render and before the window's buffer swap. False without an image (null backend).
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba);
    bool SaveScreenshotPng(const std::string& path);

    // Sorting and batching of one camera's items, exposed for tests.
    static std::vector<DrawBatch> BuildBatches(std::vector<DrawItem>& items, const Material* replacement,
                                               size_t maxInstances = 512);

private:
    void EnsureFrameStarted();
    uint64_t _keptDigest = 0;     // digest of the kept picture; 0: none
    bool _keepTriedThisFrame = false;
    std::unique_ptr<RenderBackend> _backend;
    std::vector<Delegate<void()>> _overlays;
    RenderStats _current;
    RenderStats _last;
    bool _frameStarted = false;
    bool _pictureless = false;
    int _width = 540;
    int _height = 960;
};

}  // namespace engine
