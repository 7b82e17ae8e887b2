#pragma once
#include <memory>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Component.h"

namespace engine {

class Light;

// A view of the scene. Looks along its transform's forward (+z) with +y up. Screen points are
// pixels with the origin at the bottom-left corner of the target; viewport points run 0..1 over
// it. Depth (z of screen and viewport points) is the distance in world units along forward.
//
// Every enabled camera renders each frame, lowest `depth` first, into its target texture or the
// window. A disabled camera renders only when asked (Render, RenderWithShader).
//
// Prefab fields: "fieldOfView" (vertical degrees, 60), "nearClipPlane" (0.3), "farClipPlane"
// (1000), "orthographic" (false), "orthographicSize" (half height in world units, 5), "clearFlags"
// ("SolidColor" | "Depth" | "Nothing"), "backgroundColor", "backgroundGradient" ([top, bottom]
// colours: a solid-colour clear then fills the view with a vertical gradient), "cullingMask" (list of layer names, or
// an integer bit mask; all layers by default), "depth" (0), "targetTexture" ([width, height]: the
// camera renders into a new RGBA render texture of that size with a depth buffer), "light" (object
// path of a Light that lights this camera's view alone, see SetLight).
class Camera : public Component {
public:
    void Deserialize(FieldReader& reader) override;

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float v) { _near = v; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float v) { _far = v; }
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool v) { _orthographic = v; }
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float v) { _orthographicSize = v; }
    ECameraClear ClearFlags() const { return _clear; }
    void SetClearFlags(ECameraClear c) { _clear = c; }
    // The clear colour; with a gradient, the colour at the top of the view.
    Color BackgroundColor() const { return _background; }
    // A solid background (drops any gradient).
    void SetBackgroundColor(Color c) {
        _background = c;
        _backgroundBottom = c;
    }
    // A vertical gradient behind everything the camera draws, from `top` at the top edge of the
    // view to `bottom` at the bottom edge. Used when the camera clears to a solid colour.
    void SetBackgroundGradient(Color top, Color bottom) {
        _background = top;
        _backgroundBottom = bottom;
    }
    // The colour at the bottom of the view (the background colour when there is no gradient).
    Color BackgroundBottomColor() const { return _backgroundBottom; }
    // Bit per layer; objects on layers outside the mask are not drawn.
    uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(uint32_t mask) { _cullingMask = mask; }
    float Depth() const { return _depth; }
    void SetDepth(float d) { _depth = d; }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { _target = std::move(t); }
    // A light of the camera's own (a preview stage's): it lights this camera's view instead of the
    // scene's light, and no other camera uses it. Null: the scene's first free light.
    void SetLight(Light* light);
    Light* OwnLight() const;

    // Full-screen passes run after the camera has drawn, in order; each reads the image so far as
    // "_MainTex" and the camera's depth as "_CameraDepthTexture".
    void AddPostPass(std::shared_ptr<Material> m);
    void RemovePostPass(const std::shared_ptr<Material>& m);
    const std::vector<std::shared_ptr<Material>>& PostPasses() const { return _postPasses; }

    // Target size in pixels (the target texture, else the screen).
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Matrix4x4 ProjectionMatrix() const;
    // World to view space (right-handed, looking down -z), as the GPU takes it.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const { return WorldToCameraMatrix().Inverse(); }
    // The projection the GPU uses to draw to the screen (the same matrix in OpenGL).
    Matrix4x4 GPUProjectionMatrix() const { return ProjectionMatrix(); }

    // Ray from the near plane through a pixel.
    Ray ScreenPointToRay(Vector2 pixel) const;
    Ray ViewportPointToRay(Vector2 viewport) const;
    // (pixel x, pixel y, distance along forward).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // Renders this camera now, through the current renderer (nothing without one).
    void Render();
    // Renders now with every object drawn with `replacement` instead of its material.
    void RenderWithShader(const std::shared_ptr<Material>& replacement);

    // The first enabled camera tagged "MainCamera" in the active scene, or null.
    static Camera* Main();

    CameraView BuildView() const;

private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    ECameraClear _clear = ECameraClear::SolidColor;
    Color _background{0.19f, 0.30f, 0.47f, 1.0f};
    Color _backgroundBottom{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t _cullingMask = 0xffffffffu;
    float _depth = 0.0f;
    std::shared_ptr<RenderTexture> _target;
    Ref<Light> _light;
    std::vector<std::shared_ptr<Material>> _postPasses;
};

}  // namespace engine
