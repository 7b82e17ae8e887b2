// GUI test: a windowed frame (under Xvfb when no display is set) of a ball on a plane with the
// game's blob shadow and fog components. The PNG stays in <build>/artifacts/ for a look.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <filesystem>

#include "effects/FogCam.h"
#include "effects/SimpleShadowMap.h"
#include "platform/app/WindowedRunner.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "support/PngImage.h"
#include "support/Xvfb.h"

namespace EffectsTests {

using namespace engine;

namespace {

using testsupport::Image;
using testsupport::LoadPng;

}  // namespace

TEST(EffectsGui, BallCastsADarkBlobOnThePlaneAndTheBackgroundIsFogged) {
    testsupport::Xvfb display;
    ASSERT_TRUE(display.Ok()) << display.Error();
    Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    ASSERT_TRUE(Layers::Load(*Resources::LoadJson("Settings/Layers"), &error)) << error;
    Shader::ResetGlobals();

    Scene scene;
    scene.MakeActive();
    SceneObject* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->GetTransform()->SetPosition({0, 3, -6});
    camObj->GetTransform()->LookAt({0, 0.5f, 0});
    Camera* camera = camObj->AddComponent<Camera>();
    camera->SetBackgroundColor({0.2f, 0.4f, 0.8f, 1});
    camera->SetFarClipPlane(60);
    scene.CreateObject("Sun")->AddComponent<Light>()->GetTransform()->SetEulerAngles({50, -30, 0});

    auto addMesh = [&](const char* name, const char* mesh, const char* layer, Color c, Vector3 at) {
        SceneObject* o = scene.CreateObject(name);
        o->SetLayer(Layers::NameToLayer(layer));
        o->GetTransform()->SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Builtin(mesh));
        r->SetSharedMaterial(Material::SharedFor(EShaderKind::Lit, c, ""));
    };
    addMesh("Floor", "plane", "LevelObj", {0.7f, 0.7f, 0.7f, 1}, {0, 0, 0});
    addMesh("Ball", "sphere", "Player", {0.9f, 0.9f, 0.95f, 1}, {0, 0.5f, 0});

    // The shadow camera looks straight down on the ball, so its blob lies right under it.
    SceneObject* base = camObj->GetScene()->CreateObject("Shadow Base");
    base->GetTransform()->SetPosition({0, 10, 0});
    base->GetTransform()->SetEulerAngles({90, 0, 0});
    auto* shadow = camObj->AddComponent<SimpleShadowMap>();
    shadow->baseParent = base;
    Shader::SetGlobalFloat("_ShadowIntensity", 0.5f);

    auto* fog = camObj->AddComponent<FogCam>();
    fog->m = Material::Load("Materials/Fog")->Clone();
    fog->newColor = {0.9f, 0.9f, 0.9f, 1};
    fog->distance = 20;
    fog->SetEnabled(false);
    fog->SetEnabled(true);  // installs the pass now that the material is set

    // The ball creeps forward, as in play, so every frame draws both views (a still table would
    // be shown from the kept picture).
    struct Creep : engine::Component {
        void Update() override { GetTransform()->Translate({0, 0, 0.001f}); }
    };
    camObj->GetScene()->Find("Ball")->AddComponent<Creep>();

    AppOptions o;
    o.width = 320;
    o.height = 480;
    o.frames = 3;
    auto dir = std::filesystem::path(CAROM_BUILD_DIR) / "artifacts";
    std::filesystem::create_directories(dir);
    o.screenshot = (dir / "effects_blob_shadow.png").string();
    std::filesystem::remove(o.screenshot);
    {
        WindowedRunner runner(scene, o);
        runner.SetPauseOnFocusLoss(false);
        ASSERT_TRUE(runner.Open(&error)) << error;
        EXPECT_EQ(runner.Run(), 0);
        const RenderStats& stats = runner.GetRenderer().LastFrameStats();
        EXPECT_EQ(stats.cameras, 2) << "main view and the shadow view";
        EXPECT_EQ(stats.postPasses, 1);
    }
    Image img = LoadPng(o.screenshot);
    ASSERT_EQ(img.width, 320);

    auto pixel = [&](Vector3 world) {
        Vector3 s = camera->WorldToScreenPoint(world);
        return img.At(static_cast<int>(s.x), o.height - 1 - static_cast<int>(s.y));
    };
    // On the floor just in front of the ball (inside its blob, visible below its rim) against open
    // floor beside it at the same depth.
    auto under = pixel({0, 0, -0.4f});
    auto beside = pixel({1.5f, 0, -0.4f});
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_LT(under[static_cast<size_t>(ch)] + 20, beside[static_cast<size_t>(ch)])
            << "channel " << ch << ": under " << under[static_cast<size_t>(ch)] << ", beside " << beside[static_cast<size_t>(ch)];
    // The sky behind the table is at the far plane: fully fogged.
    auto sky = img.At(2, 2);
    EXPECT_NEAR(sky[0], 230, 6);
    EXPECT_NEAR(sky[2], 230, 6);
    Shader::ResetGlobals();
}

}  // namespace EffectsTests
