/*
 * Drives a small table scene through the null render backend and checks when the shadow view is
 * drawn, what it hands to the shaders and how the fog pass is attached to the main camera. SetUp
 * builds the table without a main camera; a test adds the camera, shadow map or fog it needs and
 * then calls Frame, which steps the scene before rendering it. Shader globals are shared by the
 * whole process, so they are reset before and after each test. The results are read from those
 * globals and from the render counters.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "effects/FogCam.h"
#include "effects/SimpleShadowMap.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "support/LogCapture.h"

namespace EffectsTests {

using namespace engine;

// A table-top with casters on the shadow layers and one object on another layer, drawn by the
// null backend.
class ShadowAndFogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        std::string error;
        ASSERT_TRUE(Layers::Load(*Resources::LoadJson("Settings/Layers"), &error)) << error;
        Shader::ResetGlobals();
        auto backend = std::make_unique<NullRenderBackend>();
        // Taken before the backend is moved into the renderer, which owns it from then on. The
        // pointer is good only while the renderer lives.
        null = backend.get();
        renderer = std::make_unique<Renderer>(std::move(backend));
        renderer->MakeCurrent();
        scene.MakeActive();
        AddMesh("Floor", "plane", "LevelObj", {0, 0, 0});
        AddMesh("Ball", "sphere", "Player", {0, 0.5f, 0});
        AddMesh("Target", "box", "LevelTarget", {2, 0.5f, 0});
        AddMesh("Decor", "torus", "Default", {-2, 0.2f, 0});
        base = scene.CreateObject("Shadow Base");
        base->GetTransform()->SetPosition({0, 12, -2});
        base->GetTransform()->SetEulerAngles({80, 0, 0});
    }
    void TearDown() override { Shader::ResetGlobals(); }

    void AddMesh(const char* name, const char* mesh, const char* layer, Vector3 at) {
        SceneObject* o = scene.CreateObject(name);
        // The layer decides whether an object casts: Player, LevelTarget and LevelObj are in the
        // shadow camera's mask, Default is not.
        o->SetLayer(Layers::NameToLayer(layer));
        o->GetTransform()->SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Builtin(mesh));
        r->SetSharedMaterial(Material::SharedFor(EShaderKind::Lit, Color::White(), ""));
    }
    Camera* AddMainCamera() {
        SceneObject* o = scene.CreateObject("Main Camera");
        // The tag marks this as the main camera; the shadow map waits until there is one.
        o->SetTag("MainCamera");
        o->GetTransform()->SetPosition({0, 10, -10});
        o->GetTransform()->LookAt({0, 0, 0});
        return o->AddComponent<Camera>();
    }
    SimpleShadowMap* AddShadowMap() {
        auto* s = scene.CreateObject("Shadow")->AddComponent<SimpleShadowMap>();
        // Set before the first Frame, since the shadow camera is created under this object during
        // a frame.
        s->baseParent = base;
        return s;
    }
    // One frame: updates (the shadow render happens in LateUpdate), then the frame's render.
    void Frame() {
        scene.Step(1.0 / 60.0);
        renderer->Render(scene);
        scene.EndFrame();
    }

    Scene scene;
    NullRenderBackend* null = nullptr;
    std::unique_ptr<Renderer> renderer;
    SceneObject* base = nullptr;
};

TEST_F(ShadowAndFogTest, ShadowCameraWaitsForAMainCameraThenRendersTheCastersWhenTheyChange) {
    // Switched on beforehand, so that finding it off shows the component turned it off itself and
    // not that it was never on.
    Shader::EnableKeyword("_ReceiveShadow");
    SimpleShadowMap* shadow = AddShadowMap();
    EXPECT_FALSE(Shader::IsKeywordEnabled("_ReceiveShadow")) << "off from creation";
    EXPECT_EQ(Shader::GetGlobalFloat("_ShadowIntensity"), 0.3f);

    Frame();
    EXPECT_EQ(shadow->LightCamera(), nullptr);
    // With no main camera in the scene neither view is drawn, so receivers must stay off: there is
    // no shadow texture yet.
    EXPECT_EQ(null->Views(), 0);
    EXPECT_FALSE(Shader::IsKeywordEnabled("_ReceiveShadow"));

    AddMainCamera();
    Frame();
    Camera* cam = shadow->LightCamera();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->GetGameObject()->Name(), "Shadow Camera");
    EXPECT_EQ(cam->GetTransform()->Parent(), base->GetTransform());
    EXPECT_EQ(cam->GetTransform()->Position(), base->GetTransform()->Position());
    // Left disabled so that the renderer's normal pass over cameras does not draw it as well; the
    // shadow map asks for its render itself.
    EXPECT_FALSE(cam->Enabled()) << "renders only when asked";
    EXPECT_TRUE(cam->Orthographic());
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 8.0f);
    EXPECT_FLOAT_EQ(cam->FarClipPlane(), 20.0f);
    EXPECT_EQ(cam->BackgroundColor(), Color::White());
    EXPECT_EQ(cam->CullingMask(), Layers::GetMask({"Player", "LevelTarget", "LevelObj"}));
    EXPECT_TRUE(Shader::IsKeywordEnabled("_ReceiveShadow"));

    ASSERT_NE(shadow->rt, nullptr);
    EXPECT_EQ(shadow->rt->Width(), 2048);
    EXPECT_EQ(shadow->rt->Height(), 2048);
    EXPECT_FALSE(shadow->rt->HasDepth());
    EXPECT_EQ(shadow->rt->Format(), ERenderTextureFormat::R8);
    EXPECT_EQ(cam->TargetTexture(), shadow->rt);
    EXPECT_EQ(Shader::GetGlobalTexture("_ShadowTexture"), shadow->rt);
    auto m = Shader::Globals().GetMatrix("_WorldToShadow");
    ASSERT_TRUE(m);
    // The view matrix applies first and the projection second, so a world point ends up in the
    // shadow camera's clip space. Receivers need this same matrix to find their place in the
    // texture.
    const Matrix4x4 expected = cam->GPUProjectionMatrix() * cam->WorldToCameraMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(m->At(r, c), expected.At(r, c)) << r << "," << c;

    // The first frame: the shadow view with the three casters (not the decoration) in one batch
    // per mesh, then the main view with all four objects.
    const RenderStats& stats = renderer->LastFrameStats();
    EXPECT_EQ(stats.cameras, 2);
    // Floor, ball and target in the shadow view, then the same three and the decoration in the
    // main view: 7 draws of one instance each.
    EXPECT_EQ(stats.drawCalls, 3 + 4);
    EXPECT_EQ(stats.instances, 3 + 4);
    EXPECT_EQ(shadow->Renders(), 1);

    // Then the shadow is drawn again only on frames where something it shows changed; the
    // matrix is published every frame all the same.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool redraws;
    };
    SceneObject* caster = nullptr;
    SceneObject* decoration = nullptr;
    for (auto& root : scene.Roots()) {
        if (root->Name() == "Ball") caster = root.get();
        if (root->Name() == "Decor") decoration = root.get();
    }
    ASSERT_NE(caster, nullptr);
    ASSERT_NE(decoration, nullptr);
    // The cases run in order on one scene and build on each other: the caster that comes back is
    // the one the case before switched off. Each compares counters from just before its own
    // change.
    const Case cases[] = {
        {"nothing changed", [] {}, false},
        {"a caster moved", [&] { caster->GetTransform()->Translate({0.01f, 0, 0}); }, true},
        {"a caster turned", [&] { caster->GetTransform()->SetEulerAngles({0, 30, 0}); }, true},
        {"a caster scaled", [&] { caster->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f}); }, true},
        {"a caster went away", [&] { caster->SetActive(false); }, true},
        {"a caster came back", [&] { caster->SetActive(true); }, true},
        {"an object of another layer moved", [&] { decoration->GetTransform()->Translate({1, 0, 0}); }, false},
        {"the shadow camera moved", [&] { base->GetTransform()->Translate({0, 0.1f, 0}); }, true},
        {"its view changed", [&] { shadow->orthographicSize = 5; }, true},
    };
    for (const auto& c : cases) {
        const int64_t renders = shadow->Renders();
        const int64_t views = null->Views();
        c.change();
        Frame();
        EXPECT_EQ(shadow->Renders(), renders + (c.redraws ? 1 : 0)) << c.what;
        // A frame with a redraw has two views, the shadow and the main one; without it only the
        // main view is drawn and the kept texture is used again.
        EXPECT_EQ(null->Views(), views + (c.redraws ? 2 : 1)) << c.what;
        EXPECT_TRUE(Shader::Globals().GetMatrix("_WorldToShadow")) << c.what;
    }
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 5.0f) << "fields apply every frame";
}

TEST_F(ShadowAndFogTest, MissingCasterMaterialMeansNoShadowForTheWholeLife) {
    AddMainCamera();
    LogCapture log;
    SimpleShadowMap* shadow = AddShadowMap();
    // Changed before the first Frame, because the material is loaded by path during a frame and
    // not when the component is added.
    shadow->shadowCasterMatPath = "Materials/no_such_material";
    Frame();
    Frame();
    // True although the material was not found: it records that loading was tried, not that it
    // succeeded. No shadow camera is made in the second frame either.
    EXPECT_TRUE(shadow->matsLoaded);
    EXPECT_EQ(shadow->LightCamera(), nullptr);
    EXPECT_FALSE(Shader::IsKeywordEnabled("_ReceiveShadow"));
    EXPECT_EQ(renderer->LastFrameStats().cameras, 1);
    EXPECT_TRUE(log.Contains("Materials/no_such_material"));
}

TEST_F(ShadowAndFogTest, DestroyingTheShadowMapSwitchesReceiversOff) {
    AddMainCamera();
    SimpleShadowMap* shadow = AddShadowMap();
    Frame();
    ASSERT_TRUE(Shader::IsKeywordEnabled("_ReceiveShadow"));
    // A weak pointer, so the test itself does not keep the texture alive and can see whether the
    // last owner let go.
    std::weak_ptr<RenderTexture> texture = shadow->rt;
    scene.Destroy(shadow->GetGameObject());
    // The checks come after a full frame, which gives the destruction time to take effect.
    Frame();
    EXPECT_FALSE(Shader::IsKeywordEnabled("_ReceiveShadow"));
    // The global slot holds a reference too. If it were not cleared, the texture would stay alive
    // and the last check would fail.
    EXPECT_EQ(Shader::GetGlobalTexture("_ShadowTexture"), nullptr);
    EXPECT_TRUE(texture.expired()) << "the shadow texture is released";
}

TEST_F(ShadowAndFogTest, FogPassRunsAfterTheMainCameraWhileEnabled) {
    Camera* main = AddMainCamera();
    auto* fog = main->GetGameObject()->AddComponent<FogCam>();
    auto shipped = Material::Load("Materials/Fog");
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->GetShader(), EShaderKind::Fog);
    // A clone, because the component writes its colour and distance into the material and the
    // loaded one may be shared.
    fog->m = shipped->Clone();
    fog->newColor = {0.5f, 0.6f, 0.7f, 1.0f};
    fog->distance = 33.0f;
    fog->SetEnabled(false);
    fog->SetEnabled(true);  // installs the pass now that the material is set
    Frame();
    EXPECT_EQ(fog->m->GetColor("_Color"), (Color{0.5f, 0.6f, 0.7f, 1.0f}));
    EXPECT_FLOAT_EQ(fog->m->GetFloat("_ChangeDis"), 33.0f);
    ASSERT_EQ(main->PostPasses().size(), 1u);
    // The pass list holds the component's own material, so values written into it each frame reach
    // the pass without installing it again.
    EXPECT_EQ(main->PostPasses()[0], fog->m);
    EXPECT_EQ(renderer->LastFrameStats().postPasses, 1);

    fog->SetEnabled(false);
    Frame();
    // Disabling takes the pass off the camera, not just out of the frame's count, so a disabled
    // fog leaves nothing behind.
    EXPECT_TRUE(main->PostPasses().empty());
    EXPECT_EQ(renderer->LastFrameStats().postPasses, 0);
    fog->SetEnabled(true);
    // The second call finds the component already enabled and must not add the material to the
    // list again, which would fog the picture twice.
    fog->SetEnabled(true);
    EXPECT_EQ(main->PostPasses().size(), 1u) << "never installed twice";
}

}  // namespace EffectsTests
