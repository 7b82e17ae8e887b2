#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace engine {

class Texture;

// What the renderer asks of a graphics API. The renderer collects, sorts and batches; a backend
// only executes. Calls come in the order BeginFrame, then per camera BeginView, Draw...,
// EndView, then EndFrame.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    // Binds the view's target and clears it as the view asks.
    virtual void BeginView(const CameraView& view) = 0;
    // `replacement` non-null: draw with it instead of the batch's material.
    virtual void Draw(const CameraView& view, const DrawBatch& batch, const Material* replacement) = 0;
    // Runs the view's post passes, leaving the result in its target.
    virtual void EndView(const CameraView& view) = 0;
    virtual void EndFrame() = 0;

    // The window's current image, rows top to bottom, RGBA8. False when there is none.
    virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
    virtual bool IsNull() const { return false; }
    // Kept pictures. CanKeep: whether the backend can keep the finished image of this view (one
    // at a time). A view drawn with `keep` set is kept; PresentKept puts the kept image on the
    // view's target again (in place of BeginView ... EndView) and returns true, or returns false
    // when it has no kept image of that size, and then the view must be drawn.
    virtual bool CanKeep(const CameraView& view) const {
        (void)view;
        return false;
    }
    virtual bool PresentKept(const CameraView& view) {
        (void)view;
        return false;
    }
    // The API's own handle of a texture (for the GL backend the texture name, as ImGui's GL
    // backend takes it), uploading or creating it when needed; a render texture answers with its
    // colour attachment. Null when the backend has no such handle (the null backend).
    virtual void* NativeTexture(const std::shared_ptr<Texture>& texture) {
        (void)texture;
        return nullptr;
    }
};

}  // namespace engine
