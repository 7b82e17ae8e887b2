#pragma once
#include <memory>
#include <string>

#include "economy/ESkinType.h"
#include "foundation/MonoSingleton.h"
#include "foundation/config/SkinDataBase.h"
#include "platform/math/Vector3.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

// The preview stage of the skin reveal screen: a camera of its own that renders one skin model
// into a texture (shown by the screen's raw image), lit by its own light, with the model turning
// slowly about the vertical axis. The stage lives far below the table, its models on the stage's
// own layer, so no other camera sees them; its camera renders only while a model is shown.
//
// Scene data ("Prefabs/Scene/SkinViewStage"): "SkinTailParent", "SkinBallParent" (holders),
// "rtCam" (the stage camera, whose target texture is the preview), "stageLayer" (layer name given
// to every object of a shown model), "turnSpeed" (degrees per second), "tailOffset".
class SkinViewManager : public MonoSingleton<SkinViewManager> {
public:
    using Record = std::shared_ptr<Assets::Config::SkinDataBase>;

    engine::Ref<engine::SceneObject> SkinTailParent;
    engine::Ref<engine::SceneObject> SkinBallParent;
    engine::Ref<engine::Camera> rtCam;
    std::string stageLayer = "SkinView";
    float turnSpeed = 30.0f;
    // Local position of a tail's show model on its holder, so the holder turns it about the
    // centre of its arc (the ball then circles, trailing its tail).
    engine::Vector3 tailOffset;

    // The preview texture: RT_SkinUI, taken from the camera's target on the first request. Null
    // (with an error logged once) when the stage has no camera or the camera no target.
    std::shared_ptr<engine::RenderTexture> GetSkinRenderTexture();
    // A fresh model of the skin on its holder: a tail's show model "Prefabs/Show/{SourceName}",
    // a ball's model through the skin manager ("Prefabs/Skin/{SourceName}"). The stage camera
    // renders from now on. Returns the model, or null when it could not be made (logged).
    engine::SceneObject* ShowSkinOjb(ESkinType skinType, const Record& skinData);
    // Destroys the first model of each holder and stops the stage camera.
    void ClearObj();

    // The model now on the holder of a kind, or null.
    engine::SceneObject* ShownModel(ESkinType skinType) const;

    void Init() override;
    void Update() override;
    void Deserialize(engine::FieldReader& reader) override;

private:
    void SetCameraOn(bool on);
    std::shared_ptr<engine::RenderTexture> RT_SkinUI;
    float _angle = 0.0f;
};
