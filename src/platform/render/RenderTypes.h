#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace engine {

class Mesh;
class Material;
class RenderTexture;

// Draw calls and triangles of one frame (every camera, replacement renders and post passes).
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int instances = 0;  // objects drawn (a batch of n instances is one draw call)
    int cameras = 0;    // camera renders, including replacement renders
    int postPasses = 0;
    int keptViews = 0;  // camera renders answered with the kept image of an unchanged picture
};

// One object to draw, as collected from a renderer component for one camera.
struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    const Material* material = nullptr;
    Matrix4x4 model;
    Color tint = Color::White();
    bool receiveShadows = true;
    float sortDistance = 0.0f;  // from the camera, for transparent ordering
    uint32_t order = 0;         // collection order, keeps sorting stable
};

// Items sharing mesh, material and shadow flag, drawn as one instanced call.
struct DrawBatch {
    std::shared_ptr<const Mesh> mesh;
    const Material* material = nullptr;
    bool receiveShadows = true;
    std::vector<Matrix4x4> models;
    std::vector<Color> tints;
};

enum class ECameraClear { SolidColor, Depth, Nothing };

struct LightState {
    Vector3 direction{0.3f, -0.8f, 0.5f};  // towards which the light shines, unit length
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.45f, 0.47f, 0.52f, 1.0f};
};

// Everything a backend needs to render one camera.
struct CameraView {
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Vector3 position;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    ECameraClear clear = ECameraClear::SolidColor;
    Color clearColor;        // with a gradient, the colour at the top of the view
    Color clearColorBottom;  // equal to clearColor for a solid background
    std::shared_ptr<RenderTexture> target;  // null: the window
    int width = 0;
    int height = 0;
    std::vector<std::shared_ptr<Material>> postPasses;
    LightState light;
    // Set by the renderer on a full-screen view whose finished image the backend should keep, so
    // that a later frame with the same picture can show it again (RenderBackend::PresentKept).
    bool keep = false;
};

}  // namespace engine
