/*
 * Checks what the renderer draws, in which order, and when it may show an earlier picture instead.
 * NullRendererTest steps frames through a HeadlessRunner and reads their statistics; one of its
 * tests collects draw items itself to look inside the batches. The stage test and the kept-picture
 * tests hand a Renderer their own backend, one recording light intensities and the other imitating
 * a backend that can keep an image. Both take a raw pointer to the backend before ownership moves
 * into the renderer, so that pointer is valid only while the renderer lives.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/app/HeadlessRunner.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/Prefab.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Scene.h"

using namespace engine;

namespace {

// A camera looking down +z at renderers laid out along x.
class NullRendererTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so boxes added by one test do not reach
    // another's scene. Red and blue are both Lit, which means that a batch split between them
    // comes from the material object and not from the shader kind.
    void SetUp() override {
        scene.MakeActive();
        SceneObject* c = scene.CreateObject("Main Camera");
        c->SetTag("MainCamera");
        c->GetTransform()->SetPosition({0, 0, -10});
        camera = c->AddComponent<Camera>();
        red = std::make_shared<Material>(EShaderKind::Lit);
        red->SetColor({1, 0, 0, 1});
        blue = std::make_shared<Material>(EShaderKind::Lit);
        blue->SetColor({0, 0, 1, 1});
    }
    // All boxes use the same builtin mesh, so whether they batch depends on the material. It is
    // set as the shared one, and boxes given the same pointer can therefore go into one draw call.
    MeshRenderer* AddBox(std::shared_ptr<Material> m, float x, int layer = 0) {
        SceneObject* o = scene.CreateObject("Box");
        o->SetLayer(layer);
        o->GetTransform()->SetPosition({x, 0, 0});
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Builtin("box"));
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    // The statistics are returned by value, so numbers a test holds stay as they were when it
    // steps another frame.
    RenderStats Frame() {
        runner.StepFrame();
        return runner.GetRenderer().LastFrameStats();
    }
    // Declared before the runner, which is constructed from it. Members are built in this order
    // and destroyed in reverse, so the scene outlives the runner.
    Scene scene;
    HeadlessRunner runner{scene};
    Camera* camera = nullptr;
    std::shared_ptr<Material> red, blue;
};

TEST_F(NullRendererTest, BatchesByMaterialAndMesh) {
    for (int i = 0; i < 10; ++i) AddBox(red, static_cast<float>(i));
    for (int i = 0; i < 5; ++i) AddBox(blue, static_cast<float>(-i));
    RenderStats s = Frame();
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_EQ(s.instances, 15);
    // Fifteen boxes of 12 triangles make 180; instancing lowers the draw calls but not the
    // triangle count.
    EXPECT_EQ(s.triangles, 15 * 12);
    EXPECT_EQ(s.cameras, 1);
    EXPECT_EQ(runner.Backend().LastFrameBatches(), 2);
}

// A pictureless frame does no camera work, and what would be drawn is counted again on demand.
TEST_F(NullRendererTest, PicturelessFramesDrawNothingUntilAskedToCountAgain) {
    for (int i = 0; i < 3; ++i) AddBox(red, static_cast<float>(i));
    int overlays = 0;
    // The overlay holds a reference to a local, so no frame may run after the test body has
    // returned.
    runner.GetRenderer().AddOverlay([&overlays] { ++overlays; });
    runner.GetRenderer().SetPictureless(true);
    RenderStats s = Frame();
    EXPECT_EQ(s.cameras, 0);
    EXPECT_EQ(s.drawCalls, 0);
    // The backend's own count is checked as well, so zeros in the statistics cannot hide views
    // that were drawn after all.
    EXPECT_EQ(runner.Backend().Views(), 0);
    EXPECT_EQ(overlays, 0);
    runner.GetRenderer().SetPictureless(false);
    s = Frame();
    EXPECT_EQ(s.cameras, 1);
    EXPECT_EQ(s.instances, 3);
    EXPECT_EQ(overlays, 1);
}

TEST_F(NullRendererTest, InstanceMaterialsBreakTheBatch) {
    std::vector<MeshRenderer*> rs;
    for (int i = 0; i < 4; ++i) rs.push_back(AddBox(red, static_cast<float>(i)));
    // Material() gives this renderer a material of its own, leaving the other three boxes on red:
    // one batch of one box and one of three. Recolouring the shared material instead would have
    // changed all four boxes and kept them in a single batch.
    rs[0]->Material()->SetColor({0, 1, 0, 1});
    EXPECT_EQ(Frame().drawCalls, 2);
}

TEST_F(NullRendererTest, SkipsHiddenAndCulledRenderers) {
    AddBox(red, 0);
    AddBox(red, 1)->SetEnabled(false);
    AddBox(red, 2)->GetGameObject()->SetActive(false);
    AddBox(red, 3, 5);
    // Bit n of the mask stands for layer n, so clearing bit 5 hides the box on layer 5 and one of
    // the four remains. The full mask brings back that box alone, giving 2: the disabled renderer
    // and the inactive object stay out whatever the mask says.
    camera->SetCullingMask(~(1u << 5));
    RenderStats s = Frame();
    EXPECT_EQ(s.instances, 1);
    camera->SetCullingMask(0xffffffffu);
    EXPECT_EQ(Frame().instances, 2);
}

TEST_F(NullRendererTest, TransparentDrawsAfterOpaqueBackToFront) {
    auto glass = std::make_shared<Material>(EShaderKind::Sprite);
    AddBox(glass, 0)->GetTransform()->SetPosition({0, 0, 5});  // far
    AddBox(glass, 0)->GetTransform()->SetPosition({0, 0, 1});  // near
    AddBox(red, 0);
    std::vector<DrawItem> items;
    // Frame statistics do not show the order of drawing, so the test fills the context itself,
    // lets each renderer add its items and batches them directly.
    RenderContext ctx;
    ctx.camera = camera;
    // Seen from z = -10, the glass at z = 5 is 15 away and the glass at z = 1 is 11 away, so the
    // one at 5 has to come first.
    ctx.cameraPosition = camera->GetTransform()->Position();
    ctx.items = &items;
    for (auto* r : scene.FindObjectsOfType<MeshRenderer>()) r->Collect(ctx);
    auto batches = Renderer::BuildBatches(items, nullptr);
    ASSERT_EQ(batches.size(), 2u);
    // The red box was added last, so its place at the front does not come from the order of
    // adding.
    EXPECT_EQ(batches[0].material, red.get());
    // Neighbours in back-to-front order still share a batch; instances keep that order.
    ASSERT_EQ(batches[1].models.size(), 2u);
    // Row 2, column 3 of the model matrix holds the z translation, which identifies the box.
    EXPECT_FLOAT_EQ(batches[1].models[0].At(2, 3), 5.0f);
    EXPECT_FLOAT_EQ(batches[1].models[1].At(2, 3), 1.0f);
}

TEST_F(NullRendererTest, CamerasRenderByDepthAndReplacementSkipsNonCasters) {
    AddBox(red, 0);
    AddBox(red, 1)->SetCastShadows(false);
    SceneObject* s = scene.CreateObject("Shadow Camera");
    auto* shadowCam = s->AddComponent<Camera>();
    shadowCam->SetEnabled(false);  // renders only when asked
    shadowCam->SetTargetTexture(std::make_shared<RenderTexture>(64, 64, false, ERenderTextureFormat::R8));
    auto caster = std::make_shared<Material>(EShaderKind::ShadowCaster);
    // The request is made before the frame and counted in it, which is why the frame has two
    // cameras although this one is disabled.
    shadowCam->RenderWithShader(caster);
    RenderStats st = Frame();
    EXPECT_EQ(st.cameras, 2);
    // The shadow camera draws one box, as the other casts no shadow; the main camera draws both.
    EXPECT_EQ(st.instances, 1 + 2);
}

TEST_F(NullRendererTest, PostPassesAndOverlaysRunEveryFrame) {
    AddBox(red, 0);
    auto fog = std::make_shared<Material>(EShaderKind::Fog);
    camera->AddPostPass(fog);
    int overlays = 0;
    runner.GetRenderer().AddOverlay([&] { ++overlays; });
    RenderStats s = Frame();
    EXPECT_EQ(s.postPasses, 1);
    // A post pass counts as a draw call too: one for the box and one for the fog.
    EXPECT_EQ(s.drawCalls, 2);
    Frame();
    EXPECT_EQ(overlays, 2);
    camera->RemovePostPass(fog);
    EXPECT_EQ(Frame().postPasses, 0);
}

TEST_F(NullRendererTest, SpritesLinesAndTextAreDrawn) {
    auto* sprite = scene.CreateObject("Marker")->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Texture::CreateSoftCircle(16));
    // The tint belongs to the sprite and not to its material, so two sprites of different colour
    // still share a batch.
    sprite->SetColor({1, 1, 1, 0.5f});
    auto* sprite2 = scene.CreateObject("Marker2")->AddComponent<SpriteRenderer>();
    sprite2->SetSprite(sprite->Sprite());
    auto* line = scene.CreateObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 1}});
    auto* text = scene.CreateObject("Label")->AddComponent<TextMesh>();
    text->SetText("Hi");
    RenderStats s = Frame();
    EXPECT_EQ(s.drawCalls, 3);  // the two sprites share texture, material and quad
    // Three points make two segments of two triangles each.
    EXPECT_EQ(line->BuiltMesh().TriangleCount(), 4u);
    // Two letters, each a quad of two triangles.
    EXPECT_EQ(text->BuiltMesh().TriangleCount(), 4u);
    EXPECT_EQ(sprite->SharedMaterial(), sprite2->SharedMaterial());
}

}  // namespace

namespace {

// Records the light each view was drawn with, in view order.
class LightRecorder : public NullRenderBackend {
public:
    std::vector<float> intensities;
    void BeginView(const CameraView& v) override { intensities.push_back(v.light.intensity); }
};

}  // namespace

// A preview stage's camera renders into its own texture, lit by its own light, which no other
// camera uses even when it comes first in the scene; both are scene data.
TEST(CameraStage, OwnTargetTextureAndLightFromThePrefab) {
    Scene scene;
    scene.MakeActive();
    // In nlohmann's brace lists, a list made up of pairs that each begin with a string becomes an
    // object, and other lists become arrays. So {256, 128} is an array of two numbers, and the
    // additional brace level around children and components makes them arrays of objects. Dropping
    // a level would change the shape of the document.
    auto asset = Prefab::FromJson(
        "stage", {{"format", 1},
                  {"root",
                   {{"name", "Stage"},
                    {"children",
                     {{{"name", "Key Light"}, {"components", {{{"type", "Light"}, {"intensity", 0.3}}}}},
                      {{"name", "Camera"},
                       {"components",
                        {{{"type", "Camera"}, {"targetTexture", {256, 128}}, {"light", "Key Light"}}}}}}}}}});
    SceneObject* stage = Prefab::Instantiate(asset, scene);
    ASSERT_TRUE(stage);
    SceneObject* main = scene.CreateObject("Main Camera");
    main->AddComponent<Camera>();
    // The two lights differ in intensity, so each recorded value tells which light a view was
    // drawn with.
    scene.CreateObject("Sun")->AddComponent<Light>()->SetIntensity(0.9f);

    Camera* cam = scene.Find("/Stage/Camera")->GetComponent<Camera>();
    ASSERT_TRUE(cam->TargetTexture());
    EXPECT_EQ(cam->TargetTexture()->Width(), 256);
    EXPECT_EQ(cam->TargetTexture()->Height(), 128);
    EXPECT_TRUE(cam->TargetTexture()->HasDepth());

    auto backend = std::make_unique<LightRecorder>();
    LightRecorder* rec = backend.get();
    Renderer renderer(std::move(backend));
    renderer.Render(scene);
    // Cameras with a target first: the stage with its own light, then the main view with the sun.
    EXPECT_EQ(rec->intensities, (std::vector<float>{0.3f, 0.9f}));

    // A target width of 0 is reported through the issue list, once, with component and field
    // joined by a dot. The count is asserted first because the next check indexes the list.
    std::vector<PrefabIssue> issues;
    Prefab::Build(Prefab::FromJson("bad", {{"format", 1},
                                          {"root",
                                           {{"name", "C"},
                                            {"components", {{{"type", "Camera"}, {"targetTexture", {0, 64}}}}}}}}),
                  scene, issues);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].field, "Camera.targetTexture");
}

namespace {

// A backend that keeps the image of window views with post passes, as the GL backend does, and
// counts what it draws and what it shows again.
class KeepingBackend : public NullRenderBackend {
public:
    bool CanKeep(const CameraView& v) const override { return !v.target && !v.postPasses.empty(); }
    bool PresentKept(const CameraView&) override {
        // False means there is no image to show, and the renderer then draws the view. This covers
        // both a first frame, with nothing kept yet, and an image that was lost.
        if (!kept || lost) return false;
        ++presented;
        return true;
    }
    void EndView(const CameraView& v) override {
        NullRenderBackend::EndView(v);
        // Never set back to false: the loss of an image is acted out with the separate lost flag,
        // which a test turns on and off.
        if (v.keep) kept = true;
    }
    bool kept = false;
    bool lost = false;
    int presented = 0;
};

// A window camera with a fog pass over a box; frames through the renderer alone.
class KeptPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shader globals are static state shared by the whole process. They are reset before and
        // after each test, so values from elsewhere do not get in and the ones set here do not get
        // out.
        Shader::ResetGlobals();
        auto b = std::make_unique<KeepingBackend>();
        backend = b.get();
        renderer = std::make_unique<Renderer>(std::move(b));
        renderer->MakeCurrent();
        scene.MakeActive();
        SceneObject* c = scene.CreateObject("Main Camera");
        c->GetTransform()->SetPosition({0, 0, -10});
        camera = c->AddComponent<Camera>();
        fog = std::make_shared<Material>(EShaderKind::Fog);
        camera->AddPostPass(fog);
        material = std::make_shared<Material>(EShaderKind::Lit);
        box = scene.CreateObject("Box");
        auto* r = box->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Builtin("box"));
        r->SetSharedMaterial(material);
    }
    void TearDown() override { Shader::ResetGlobals(); }
    // True when the frame was drawn, false when the kept picture was shown.
    bool Frame() {
        // A frame counts as drawn when the backend's view count grew during Render. The statistics
        // must agree: no kept view in a drawn frame, one in a frame that was shown again. The
        // count is taken here, after the test's change, so only views of this frame matter.
        const int64_t views = backend->Views();
        scene.Step(1.0 / 60.0);
        renderer->Render(scene);
        scene.EndFrame();
        const bool drawn = backend->Views() > views;
        EXPECT_EQ(renderer->LastFrameStats().keptViews, drawn ? 0 : 1);
        return drawn;
    }
    Scene scene;
    KeepingBackend* backend = nullptr;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
    std::shared_ptr<Material> fog, material;
    SceneObject* box = nullptr;
};

// Whatever changes the picture draws it again; nothing else does.
TEST_F(KeptPictureTest, AnUnchangedPictureIsShownAgainAndAnyChangeDrawsIt) {
    // Fills the kept image that the first case is compared with, so the test stops if this fails.
    ASSERT_TRUE(Frame()) << "the first frame is drawn";
    // Nothing in the scene uses this texture: changing the pixels of a texture redraws the picture
    // whether or not it appears in it.
    auto texture = std::make_shared<Texture>(2, 2);
    auto target = std::make_shared<RenderTexture>(8, 8);
    SceneObject* side = scene.CreateObject("Side camera");
    Camera* sideCam = side->AddComponent<Camera>();
    // Were it enabled, this camera would be drawn every frame, since a view with a target cannot
    // be kept, and each frame would look drawn.
    sideCam->SetEnabled(false);
    sideCam->SetTargetTexture(target);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool drawn;
    };
    // The cases run in order on one scene, each judged against the frame before it, so they cannot
    // be moved freely. Setting the same global again relies on the 0.5 set just before, and the
    // last case clears the lost flag that its predecessor turned on.
    const Case cases[] = {
        {"nothing changed", [] {}, false},
        {"nothing changed, again", [] {}, false},
        {"an object moved", [&] { box->GetTransform()->Translate({0.001f, 0, 0}); }, true},
        {"an object turned", [&] { box->GetTransform()->SetEulerAngles({0, 10, 0}); }, true},
        {"its material's colour", [&] { material->SetColor({1, 0, 0, 1}); }, true},
        {"a post pass's value", [&] { fog->SetFloat("_ChangeDis", 3.0f); }, true},
        {"a global shader value", [&] { Shader::SetGlobalFloat("_ShadowIntensity", 0.5f); }, true},
        {"the same global value set again", [&] { Shader::SetGlobalFloat("_ShadowIntensity", 0.5f); }, false},
        {"a global keyword", [&] { Shader::EnableKeyword("_ReceiveShadow"); }, true},
        {"some texture's pixels", [&] { texture->SetPixel(0, 0, Color::White()); }, true},
        {"a camera rendered into a texture", [&] { sideCam->Render(); }, true},
        {"the camera's background", [&] { camera->SetBackgroundColor({0, 1, 0, 1}); }, true},
        {"the background's gradient", [&] { camera->SetBackgroundGradient({0, 1, 0, 1}, {0, 0, 1, 1}); }, true},
        {"a new object", [&] { scene.CreateObject("Another")->AddComponent<MeshRenderer>()->SetMesh(Mesh::Builtin("sphere")); }, true},
        {"an object hidden", [&] { box->SetActive(false); }, true},
        {"the camera moved", [&] { camera->GetTransform()->Translate({0, 0.01f, 0}); }, true},
        {"the window's size", [&] { renderer->SetScreenSize(200, 100); }, true},
        {"the backend lost its image", [&] { backend->lost = true; }, true},
        {"still nothing changed", [&] { backend->lost = false; }, false},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(Frame(), c.drawn) << c.what;
    }
}

// Only views the backend can keep are kept; other cameras are drawn every frame.
TEST_F(KeptPictureTest, ViewsTheBackendCannotKeepAreAlwaysDrawn) {
    // The pass is removed before any frame has run, so no image was kept earlier. Nothing changes
    // between the three frames, so a renderer that ignored CanKeep would try to show the second
    // and third again.
    camera->RemovePostPass(fog);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Frame()) << i;
    EXPECT_EQ(backend->presented, 0);
}

}  // namespace
