#pragma once
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class Material;
class RenderTexture;
class SceneObject;
}  // namespace engine

// A cheap projected shadow for the ball, the targets and the level objects. A hidden orthographic
// camera ("Shadow Camera", placed at `baseParent`) renders only the shadow-casting layers with the
// caster material as replacement into a square single-channel texture cleared to white
// (`textureSize` texels a side), after the updates of a frame in which anything it would draw
// changed: the shadow camera moved, or a caster moved, turned, scaled, appeared or went away. On
// the other frames the texture already holds that picture, so it is kept. The component
// publishes, for the lit shader's receivers:
//   "_ReceiveShadow"   global keyword: on while the shadow camera exists; off at creation and
//                      destruction of this component
//   "_ShadowIntensity" global float: `intensity`, set once at creation
//   "_ShadowTexture"   global texture: the shadow texture
//   "_WorldToShadow"   global matrix: the shadow camera's GPU projection x world-to-camera, every frame
//                      that makes a picture (a pictureless renderer draws nothing that reads it)
//
// Without a main camera nothing is made or rendered (the shadow camera appears on the first frame
// that has one). Without a caster material (none set, and "shadowCasterMatPath" does not load) the
// component does nothing for its whole life.
//
// Scene data: "baseParent" (path of the object the shadow camera sits at, looking along its
// forward), "shadowCasterMatPath", "shadowCasterMat" (a material resource used as is),
// "orthographicSize", "nearClipPlane", "farClipPlane" (world units), "intensity", "textureSize"
// (a power of two from 128 to 4096; read once, before the texture is made).
class SimpleShadowMap : public engine::Behaviour {
public:
    static constexpr int DefaultTextureSize = 2048;

    bool matsLoaded = false;
    std::string shadowCasterMatPath = "Materials/testshadow";
    std::shared_ptr<engine::Material> shadowCasterMat;
    std::shared_ptr<engine::RenderTexture> rt;
    float orthographicSize = 8.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 20.0f;
    float intensity = 0.3f;
    int textureSize = DefaultTextureSize;
    engine::Ref<engine::SceneObject> baseParent;

    void Deserialize(engine::FieldReader& reader) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The shadow camera, once made.
    engine::Camera* LightCamera() const { return _lightCamera.Get(); }
    // Shadow renders so far (one per frame at most; none on frames where nothing changed).
    int64_t Renders() const { return _renders; }
    // Bit mask of the layers the shadow camera draws ("Player", "LevelTarget", "LevelObj",
    // "LevelObj_LineThrough"; names missing from the layer table are left out).
    static uint32_t CasterMask();

private:
    void CreateCamera();
    void CreateTexture();
    // A digest of everything the shadow render depends on: the shadow camera's placement and
    // view, and each caster renderer it would draw with its placement.
    uint64_t Signature(const engine::Camera& cam) const;

    engine::Ref<engine::Camera> _lightCamera;
    uint64_t _drawn = 0;  // Signature() of the picture in the texture; 0: none yet
    int64_t _renders = 0;
};
