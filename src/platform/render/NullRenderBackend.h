#pragma once
#include "platform/render/RenderBackend.h"

namespace engine {

// A backend without a GPU: keeps nothing, draws nothing, and counts what it was asked to draw.
// Headless runs and tests use it; the renderer's statistics are the same as with GL.
class NullRenderBackend : public RenderBackend {
public:
    void BeginFrame(int, int) override { _frameBatches = 0; }
    void BeginView(const CameraView&) override { ++_views; }
    void Draw(const CameraView&, const DrawBatch& batch, const Material*) override {
        ++_frameBatches;
        ++_batches;
        _instances += static_cast<int64_t>(batch.models.size());
    }
    void EndView(const CameraView& view) override { _postPasses += static_cast<int64_t>(view.postPasses.size()); }
    void EndFrame() override { _lastFrameBatches = _frameBatches; }
    bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
    bool IsNull() const override { return true; }

    // Totals since construction.
    int64_t Views() const { return _views; }
    int64_t Batches() const { return _batches; }
    int64_t Instances() const { return _instances; }
    int64_t PostPasses() const { return _postPasses; }
    int LastFrameBatches() const { return _lastFrameBatches; }

private:
    int64_t _views = 0;
    int64_t _batches = 0;
    int64_t _instances = 0;
    int64_t _postPasses = 0;
    int _frameBatches = 0;
    int _lastFrameBatches = 0;
};

}  // namespace engine
