/*
 * Builds the shipped main scene from its prefab and checks that the effect components are present
 * and wired to usable data. The resource root, the headless audio device and the layers are set up
 * first, then the prefab is built into an active scene and its objects are looked up by path. It
 * tests data rather than behaviour: no frame is run.
 */
#include <gtest/gtest.h>

#include "effects/FogCam.h"
#include "effects/SimpleShadowMap.h"
#include "effects/SoundControl.h"
#include "effects/SoundManager.h"
#include "effects/VibratorTool.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace EffectsTests {

// The shipped scene wires the sound, vibration, shadow and fog components.
TEST(EffectsSceneData, MainSceneCarriesTheEffectServices) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    engine::AudioDevice::Instance().Open({.headless = true, .settings = {}});
    std::string error;
    ASSERT_TRUE(engine::Layers::Load(*engine::Resources::LoadJson("Settings/Layers"), &error)) << error;
    engine::Scene scene;
    scene.MakeActive();
    auto asset = engine::Prefab::Load("Prefabs/Scene/Main");
    ASSERT_NE(asset, nullptr);
    std::vector<engine::PrefabIssue> issues;
    auto root = engine::Prefab::Build(asset, scene, issues);
    ASSERT_NE(root, nullptr);
    // Each issue is added as a failure without stopping, so one run lists all of them.
    for (const auto& i : issues) ADD_FAILURE() << i.ToString();

    engine::Transform* main = root->GetTransform()->Find("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main->GetGameObject()->GetComponent<SoundManager>(), nullptr);
    EXPECT_NE(main->GetGameObject()->GetComponent<VibratorTool>(), nullptr);
    auto* sound = main->GetGameObject()->GetComponent<SoundControl>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->targetClips.size(), 4u);
    EXPECT_EQ(sound->bgmClips.size(), 3u);
    // Music and effects are separate clip kinds, so a track listed among the effects, or the
    // reverse, fails here.
    for (const auto& c : sound->bgmClips) EXPECT_EQ(c->Kind(), engine::EAudioClipKind::Music);
    // The list holds pointers to the fields, hence the double dereference: *c is the clip handle
    // and (*c)-> reaches the clip.
    for (const auto* c : {&sound->normalWallClip, &sound->bounceWallClip, &sound->bombClip, &sound->lvCompleteSound,
                          &sound->diamondClip}) {
        ASSERT_NE(*c, nullptr);
        EXPECT_EQ((*c)->Kind(), engine::EAudioClipKind::Effect);
    }

    engine::Transform* camera = root->GetTransform()->Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    auto* shadow = camera->GetGameObject()->GetComponent<SimpleShadowMap>();
    ASSERT_NE(shadow, nullptr);
    // Compared with the object found by path, so a reference to some other object fails as well as
    // an empty one.
    EXPECT_EQ(shadow->baseParent.Get(), root->GetTransform()->Find("Main Camera/Shadow Base")->GetGameObject());
    auto* fog = camera->GetGameObject()->GetComponent<FogCam>();
    ASSERT_NE(fog, nullptr);
    ASSERT_NE(fog->m, nullptr);
    EXPECT_EQ(fog->m->GetShader(), engine::EShaderKind::Fog);
    EXPECT_GT(fog->distance, 0.0f);
    // The component holds just a path to this material, so building the prefab does not prove that
    // the path leads anywhere. Loading it here does.
    auto caster = engine::Material::Load(shadow->shadowCasterMatPath);
    ASSERT_NE(caster, nullptr);
    EXPECT_EQ(caster->GetShader(), engine::EShaderKind::ShadowCaster);
}

}  // namespace EffectsTests
