/*
 * Reads a camera from prefab fields, builds its matrices and converts points between world,
 * viewport (0 to 1 across the target) and pixel space. The pixel conversions only scale by the
 * target's size and rely on the viewport ones, which use the same field of view, orthographic size
 * and aspect as ProjectionMatrix. Rendering is passed to the current Renderer and does nothing
 * when there is none. BuildView gathers the camera's state into one CameraView.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

void Camera::Deserialize(FieldReader& r) {
    Component::Deserialize(r);
    r.Field("fieldOfView", _fieldOfView);
    r.Field("nearClipPlane", _near);
    r.Field("farClipPlane", _far);
    r.Field("orthographic", _orthographic);
    r.Field("orthographicSize", _orthographicSize);
    r.Field("backgroundColor", _background);
    // Both ends start out as the plain colour; this has to come before the gradient is read, or it
    // would overwrite the gradient's bottom.
    _backgroundBottom = _background;
    if (const auto* j = r.Raw("backgroundGradient")) {
        Color top, bottom;
        if (!j->is_array() || j->size() != 2 || !ReadColor((*j)[0], top) || !ReadColor((*j)[1], bottom))
            r.Report("backgroundGradient", "expected [top, bottom] colours");
        else
            SetBackgroundGradient(top, bottom);
    }
    r.Field("depth", _depth);
    if (r.Has("clearFlags")) {
        std::string s;
        r.Field("clearFlags", s);
        // Skybox is accepted as a solid clear. An unknown word is reported and leaves the earlier
        // mode in place.
        if (s == "SolidColor" || s == "Skybox") _clear = ECameraClear::SolidColor;
        else if (s == "Depth") _clear = ECameraClear::Depth;
        else if (s == "Nothing") _clear = ECameraClear::Nothing;
        else r.Report("clearFlags", "expected SolidColor, Depth or Nothing");
    }
    if (const auto* j = r.Raw("cullingMask")) {
        if (j->is_number_unsigned()) {
            _cullingMask = j->get<uint32_t>();
        } else if (j->is_array()) {
            // Each named layer sets its own bit: layers 0 and 5 give 1 + 32 = 33. An unknown entry
            // is reported and skipped while the rest still count, and an empty list gives a mask
            // of 0.
            uint32_t mask = 0;
            for (const auto& e : *j) {
                int layer = e.is_string() ? Layers::NameToLayer(e.get<std::string>()) : -1;
                if (layer < 0) {
                    r.Report("cullingMask", "unknown layer " + e.dump());
                    continue;
                }
                mask |= 1u << layer;
            }
            _cullingMask = mask;
        } else {
            r.Report("cullingMask", "expected a list of layer names or a bit mask");
        }
    }
    if (r.Has("targetTexture")) {
        Vector2 size;
        r.Field("targetTexture", size);
        // Fractions are cut off before the check, so a width of 0.9 becomes 0 and is refused.
        int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        if (w < 1 || h < 1 || w > 4096 || h > 4096)
            r.Report("targetTexture", "expected [width, height] in pixels, 1 to 4096");
        else
            _target = std::make_shared<RenderTexture>(w, h);
    }
    r.ComponentRef("light", _light);
}

void Camera::SetLight(engine::Light* light) { _light = light; }

engine::Light* Camera::OwnLight() const { return _light.Get(); }

void Camera::AddPostPass(std::shared_ptr<Material> m) {
    if (m) _postPasses.push_back(std::move(m));
}

// Erases every entry holding this pointer, so a material added twice is gone after one call.
void Camera::RemovePostPass(const std::shared_ptr<Material>& m) { std::erase(_postPasses, m); }

// With a target texture, the aspect and all pixel conversions follow the texture's size instead of
// the screen's.
int Camera::PixelWidth() const { return _target ? _target->Width() : Screen::Width(); }
int Camera::PixelHeight() const { return _target ? _target->Height() : Screen::Height(); }
// The lower bound of 1 keeps a zero height from dividing by zero.
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(PixelHeight(), 1)); }

Matrix4x4 Camera::ProjectionMatrix() const {
    if (_orthographic) {
        // The orthographic size is half the visible height: size 5 at aspect 0.5 shows -2.5 to 2.5
        // across and -5 to 5 up.
        float h = _orthographicSize, w = h * Aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, _near, _far);
    }
    return Matrix4x4::Perspective(_fieldOfView, Aspect(), _near, _far);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    // Scale is left at one so that a scaled object does not stretch the view.
    Matrix4x4 camToWorld = Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One());
    // The camera looks along its local +z while view space looks along -z, hence the flip after
    // the inverse.
    return Matrix4x4::Scale({1, 1, -1}) * camToWorld.Inverse();
}

Ray Camera::ScreenPointToRay(Vector2 pixel) const {
    return ViewportPointToRay({pixel.x / static_cast<float>(PixelWidth()), pixel.y / static_cast<float>(PixelHeight())});
}

Ray Camera::ViewportPointToRay(Vector2 v) const {
    const Transform* t = GetTransform();
    Quaternion rot = t->Rotation();
    float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    if (_orthographic) {
        // Orthographic rays are parallel: the viewport position moves the origin on the near
        // plane, and the direction stays the camera's forward.
        Vector3 local{nx * _orthographicSize * Aspect(), ny * _orthographicSize, _near};
        return {t->Position() + rot * local, rot * Vector3::Forward()};
    }
    float tanY = std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Local z is 1, so multiplying by _near puts the origin on the near plane. With a 90 degree
    // field of view and aspect 0.5, viewport (1, 0.5) gives (0.5, 0, 1) before rotation.
    Vector3 local{nx * tanY * Aspect(), ny * tanY, 1.0f};
    return {t->Position() + rot * (local * _near), (rot * local).Normalized()};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = GetTransform();
    Vector3 local = t->Rotation().Inverse() * (world - t->Position());
    if (_orthographic)
        return {(local.x / (_orthographicSize * Aspect()) + 1.0f) * 0.5f, (local.y / _orthographicSize + 1.0f) * 0.5f, local.z};
    float tanY = std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Keeps a point level with the camera from dividing by zero. The returned z is the unclamped
    // depth along forward; it is negative behind the camera, where x and y come out mirrored, so
    // callers need its sign.
    float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
    return {(local.x / (z * tanY * Aspect()) + 1.0f) * 0.5f, (local.y / (z * tanY) + 1.0f) * 0.5f, local.z};
}

// Undoes WorldToViewportPoint, with v.z as depth along forward rather than distance along the ray.
// With a 90 degree field of view and aspect 1, (1, 0.5, 10) becomes local (10, 0, 10). In
// perspective, a depth of 0 gives the camera's position for any x and y.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Transform* t = GetTransform();
    float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    Vector3 local;
    if (_orthographic) {
        local = {nx * _orthographicSize * Aspect(), ny * _orthographicSize, v.z};
    } else {
        float tanY = std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f);
        local = {nx * tanY * Aspect() * v.z, ny * tanY * v.z, v.z};
    }
    return t->Position() + t->Rotation() * local;
}

// Only x and y are scaled to pixels; z stays a depth in world units, which ScreenToWorldPoint
// expects back.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint({s.x / static_cast<float>(PixelWidth()), s.y / static_cast<float>(PixelHeight()), s.z});
}

void Camera::Render() {
    if (auto* r = Renderer::Current()) r->RenderCamera(*this, nullptr);
}

void Camera::RenderWithShader(const std::shared_ptr<Material>& replacement) {
    // A null replacement makes the same call as Render().
    if (auto* r = Renderer::Current()) r->RenderCamera(*this, replacement.get());
}

Camera* Camera::Main() {
    Scene* s = Scene::Active();
    if (!s) return nullptr;
    // The first enabled match wins, so with several cameras tagged MainCamera the scene's
    // component order decides.
    for (Camera* c : s->ComponentsOfTypeInPlace<Camera>())
        if (c->Enabled() && c->GetGameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

CameraView Camera::BuildView() const {
    CameraView v;
    v.view = WorldToCameraMatrix();
    v.projection = ProjectionMatrix();
    // The projection stands on the left so that a point goes through the view first. The matrices
    // are worked out at this call, so a view built before the camera moves keeps the old position.
    v.viewProjection = v.projection * v.view;
    v.position = GetTransform()->Position();
    v.nearClip = _near;
    v.farClip = _far;
    v.orthographic = _orthographic;
    v.clear = _clear;
    v.clearColor = _background;
    v.clearColorBottom = _backgroundBottom;
    v.target = _target;
    v.width = PixelWidth();
    v.height = PixelHeight();
    v.postPasses = _postPasses;
    return v;
}

}  // namespace engine
