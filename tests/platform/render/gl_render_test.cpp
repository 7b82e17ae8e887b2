// GUI tests: render through OpenGL in a real window (under Xvfb when no display is set) and check
// the saved screenshots. The PNGs stay in <build>/artifacts/ for a look.
#include <gtest/gtest.h>

#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "platform/app/WindowedRunner.h"
#include "platform/render/Camera.h"
#include "detail/render/GLUITextureProvider.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Scene.h"
#include "support/PngImage.h"
#include "support/Xvfb.h"

using namespace engine;

namespace {

using testsupport::Image;
using testsupport::LoadPng;

std::string Artifact(const std::string& name) {
    auto dir = std::filesystem::path(CAROM_BUILD_DIR) / "artifacts";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

class GLRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.Ok()) << display.Error();
        Shader::ResetGlobals();
        scene.MakeActive();
        SceneObject* cam = scene.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition({0, 3, -6});
        cam->GetTransform()->LookAt({0, 0.5f, 0});
        camera = cam->AddComponent<Camera>();
        camera->SetBackgroundColor(kClear);
        SceneObject* light = scene.CreateObject("Light");
        light->GetTransform()->SetEulerAngles({50, -30, 0});
        light->AddComponent<Light>();
        plane = AddMesh("Ground", "plane", {0.6f, 0.6f, 0.6f, 1}, {0, 0, 0});
        sphere = AddMesh("Ball", "sphere", {0.9f, 0.1f, 0.1f, 1}, {0, 0.5f, 0});
    }
    void TearDown() override { Shader::ResetGlobals(); }

    MeshRenderer* AddMesh(const char* name, const char* mesh, Color c, Vector3 at) {
        SceneObject* o = scene.CreateObject(name);
        o->GetTransform()->SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Builtin(mesh));
        r->SetSharedMaterial(Material::SharedFor(EShaderKind::Lit, c, ""));
        return r;
    }

    // Opens a 320 x 480 window, runs `frames` frames and returns the last one as a PNG.
    Image RunAndCapture(const std::string& file, int frames) {
        AppOptions o;
        o.width = 320;
        o.height = 480;
        o.frames = frames;
        o.screenshot = Artifact(file);
        std::filesystem::remove(o.screenshot);
        WindowedRunner runner(scene, o);
        runner.SetPauseOnFocusLoss(false);
        std::string error;
        if (!runner.Open(&error)) {
            ADD_FAILURE() << error;
            return {};
        }
        if (overlay) runner.GetRenderer().AddOverlay(overlay);
        EXPECT_EQ(runner.Run(), 0);
        EXPECT_EQ(runner.FramesRun(), static_cast<uint64_t>(frames));
        stats = runner.GetRenderer().LastFrameStats();
        return LoadPng(o.screenshot);
    }

    static constexpr Color kClear{0.2f, 0.4f, 0.8f, 1.0f};
    testsupport::Xvfb display;
    Scene scene;
    Camera* camera = nullptr;
    MeshRenderer* plane = nullptr;
    MeshRenderer* sphere = nullptr;
    RenderStats stats;
    std::function<void()> overlay;
};

TEST_F(GLRenderTest, LitRedSphereOnGreyPlane) {
    overlay = [] { ImGui::GetForegroundDrawList()->AddRectFilled({300, 0}, {320, 20}, IM_COL32(0, 255, 0, 255)); };
    Image img = RunAndCapture("gl_red_sphere.png", 3);
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 480);
    auto centre = img.At(160, 240);
    EXPECT_GT(centre[0], 150) << "centre " << centre[0] << "," << centre[1] << "," << centre[2];
    EXPECT_GT(centre[0], centre[1] + 60);
    EXPECT_GT(centre[0], centre[2] + 60);
    auto corner = img.At(2, 2);
    EXPECT_NEAR(corner[0], 51, 2);
    EXPECT_NEAR(corner[1], 102, 2);
    EXPECT_NEAR(corner[2], 204, 2);
    // The plane in front of the sphere is grey and lit.
    auto ground = img.At(160, 470);
    EXPECT_NEAR(ground[0], ground[1], 8);
    EXPECT_NEAR(ground[1], ground[2], 12);
    EXPECT_GT(ground[0], 80);
    EXPECT_EQ(stats.drawCalls, 2);
    // The 2D overlay (ImGui draw lists) lands on top of the 3D image, in window pixels from the top.
    auto ui = img.At(315, 5);
    EXPECT_LT(ui[0], 10);
    EXPECT_GT(ui[1], 245);
}

// "_Emission" adds the base colour on top of the lighting: of two like spheres, the emissive one is
// clearly brighter, on its shaded side too.
TEST_F(GLRenderTest, EmissionBrightensTheLitMaterial) {
    const Color brown{0.45f, 0.15f, 0.1f, 1};
    sphere->GetTransform()->SetPosition({-0.9f, 0.5f, 0});
    sphere->SetSharedMaterial(Material::SharedFor(EShaderKind::Lit, brown, ""));
    MeshRenderer* glowing = AddMesh("Glowing", "sphere", brown, {0.9f, 0.5f, 0});
    glowing->Material()->SetFloat("_Emission", 1.0f);
    Image img = RunAndCapture("gl_emission.png", 3);
    ASSERT_EQ(img.width, 320);
    // Mean red and darkest red of the sphere pixels (red well above green and blue) in each half.
    auto measure = [&](int x0, int x1) {
        double sum = 0;
        int n = 0, darkest = 255;
        for (int y = 0; y < img.height; ++y)
            for (int x = x0; x < x1; ++x) {
                auto c = img.At(x, y);
                if (c[0] > c[1] + 25 && c[0] > c[2] + 25) {
                    sum += c[0];
                    ++n;
                    darkest = std::min(darkest, c[0]);
                }
            }
        return std::tuple{n, n ? sum / n : 0.0, darkest};
    };
    // The camera looks along +z, so world +x is on the right of the picture.
    auto [nPlain, meanPlain, darkPlain] = measure(0, 160);
    auto [nGlow, meanGlow, darkGlow] = measure(160, 320);
    ASSERT_GT(nPlain, 500);
    ASSERT_GT(nGlow, 500);
    EXPECT_GT(meanGlow, meanPlain + 50) << meanPlain << " vs " << meanGlow;
    EXPECT_GT(darkGlow, darkPlain + 60) << darkPlain << " vs " << darkGlow;
}

// Sets up a blob shadow map each frame the way the game's shadow component does.
struct ShadowPass : Component {
    Camera* shadowCamera = nullptr;
    std::shared_ptr<Material> caster;
    void LateUpdate() override {
        shadowCamera->RenderWithShader(caster);
        Shader::SetGlobalTexture("_ShadowTexture", shadowCamera->TargetTexture());
        Shader::SetGlobalMatrix("_WorldToShadow", shadowCamera->GPUProjectionMatrix() * shadowCamera->WorldToCameraMatrix());
    }
};

TEST_F(GLRenderTest, DemoOfEveryRendererWithShadowAndFog) {
    // Shadow camera straight above the table.
    SceneObject* sc = scene.CreateObject("Shadow Camera");
    // Looking down from the upper left, so shadows fall visibly to the right and back.
    const Vector3 shadowFrom{-8, 6, -3};
    sc->GetTransform()->SetPosition(shadowFrom);
    sc->GetTransform()->LookAt({0, 0, 0});
    auto* shadowCam = sc->AddComponent<Camera>();
    shadowCam->SetEnabled(false);
    shadowCam->SetOrthographic(true);
    shadowCam->SetOrthographicSize(6);
    shadowCam->SetFarClipPlane(20);
    shadowCam->SetBackgroundColor(Color::White());
    shadowCam->SetTargetTexture(std::make_shared<RenderTexture>(512, 512, false, ERenderTextureFormat::R8));
    auto* pass = sc->AddComponent<ShadowPass>();
    pass->shadowCamera = shadowCam;
    pass->caster = std::make_shared<Material>(EShaderKind::ShadowCaster);
    plane->SetCastShadows(false);
    Shader::EnableKeyword("_ReceiveShadow");
    Shader::SetGlobalFloat("_ShadowIntensity", 0.5f);

    AddMesh("Box", "box", {0.2f, 0.7f, 0.3f, 1}, {-2, 0.5f, 1});
    AddMesh("Pillar", "cylinder", {0.9f, 0.8f, 0.2f, 1}, {2, 1, 1.5f});
    MeshRenderer* ring = AddMesh("Ring", "torus", {0.6f, 0.3f, 0.9f, 1}, {0, 0.1f, -1.5f});
    ring->SetCastShadows(false);

    auto* line = scene.CreateObject("Aim")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0.05f, 0}, {1, 0.05f, -1}, {2.5f, 0.05f, -1.5f}});
    line->SetWidth(0.15f, 0.15f);
    line->SetTextureMode(ELineTextureMode::Tile);
    line->Material()->SetMainTexture(Texture::CreateDashes(0.5f));
    line->Material()->SetMainTextureScale({3, 1});

    SceneObject* mover = scene.CreateObject("Mover");
    mover->GetTransform()->SetPosition({-2.5f, 0.3f, -1});
    auto* trail = mover->AddComponent<TrailRenderer>();
    trail->SetWidth(0.3f, 0.0f);
    trail->SetColors({1, 0.5f, 0, 1}, {1, 1, 0, 0});
    trail->SetMinVertexDistance(0.02f);

    auto* sprite = scene.CreateObject("Marker")->AddComponent<SpriteRenderer>();
    sprite->GetTransform()->SetPosition({1.5f, 1.5f, -1});
    sprite->SetSprite(Texture::CreateSoftCircle(64));
    sprite->SetColor({1, 1, 1, 0.8f});
    sprite->SetBillboard(true);

    auto* text = scene.CreateObject("Label")->AddComponent<TextMesh>();
    text->GetTransform()->SetPosition({0, 0.4f, -3.5f});
    text->SetCharacterSize(0.3f);
    text->SetText("Carom 1-2");
    text->SetColor({0.1f, 0.1f, 0.1f, 1});

    auto fog = std::make_shared<Material>(EShaderKind::Fog);
    fog->SetColor("_Color", {0.85f, 0.9f, 1.0f, 1.0f});
    fog->SetFloat("_ChangeDis", 7.0f);
    camera->AddPostPass(fog);

    struct Move : Component {
        void Update() override { GetTransform()->Translate({0.08f, 0, 0.02f}); }
    };
    mover->AddComponent<Move>();

    Image img = RunAndCapture("render_demo.png", 30);
    ASSERT_EQ(img.width, 320);
    EXPECT_EQ(stats.postPasses, 1);
    EXPECT_EQ(stats.cameras, 2);
    // The far background is fogged towards the fog colour.
    auto sky = img.At(2, 2);
    EXPECT_GT(sky[0], 180);
    // The ball's shadow falls on the ground away from the low shadow camera: a point there beside the
    // ball is darker than open ground at the mirrored place on the other side.
    Vector3 away = Vector3{-shadowFrom.x, 0, -shadowFrom.z}.Normalized() * 1.2f;
    Vector3 shadowed = camera->WorldToScreenPoint(away);
    Vector3 open = camera->WorldToScreenPoint({-away.x, 0, away.z});
    auto a = img.At(static_cast<int>(shadowed.x), 480 - 1 - static_cast<int>(shadowed.y));
    auto b = img.At(static_cast<int>(open.x), 480 - 1 - static_cast<int>(open.y));
    EXPECT_LT(a[1] + 10, b[1]) << "shadowed " << a[1] << " at " << shadowed.x << "," << shadowed.y << " open " << b[1] << " at "
                               << open.x << "," << open.y;
}

// A still picture with a post pass is drawn once and then shown from the kept image: the window
// looks the same as when it was drawn, and a change is drawn at once.
TEST_F(GLRenderTest, AStillPictureIsShownFromTheKeptImage) {
    auto fog = std::make_shared<Material>(EShaderKind::Fog);
    fog->SetColor("_Color", {0.85f, 0.9f, 1.0f, 1.0f});
    fog->SetFloat("_ChangeDis", 7.0f);
    camera->AddPostPass(fog);
    Image drawn = RunAndCapture("kept_first.png", 1);
    EXPECT_EQ(stats.keptViews, 0);
    Image kept = RunAndCapture("kept_still.png", 6);
    EXPECT_EQ(stats.keptViews, 1) << "the last of six still frames shows the kept image";
    ASSERT_EQ(drawn.width, kept.width);
    ASSERT_EQ(drawn.height, kept.height);
    int differing = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x)
            if (drawn.At(x, y) != kept.At(x, y)) ++differing;
    EXPECT_EQ(differing, 0);

    struct Recolour : Component {
        int frames = 0;
        MeshRenderer* target = nullptr;
        void Update() override {
            if (++frames == 5) target->Material()->SetColor({0, 1, 0, 1});
        }
    };
    auto* recolour = scene.CreateObject("Recolour")->AddComponent<Recolour>();
    recolour->target = sphere;
    Image changed = RunAndCapture("kept_changed.png", 6);
    EXPECT_EQ(stats.keptViews, 1) << "redrawn on frame five, kept again on six";
    Vector3 c = camera->WorldToScreenPoint(sphere->GetTransform()->Position());
    auto px = changed.At(static_cast<int>(c.x), 480 - 1 - static_cast<int>(c.y));
    EXPECT_GT(px[1], px[0] + 40) << "the sphere turned green";
}

// Half a second of a kept picture gives the scene's depth back; the next change draws with a new
// one, exactly as a first picture of the same scene (depth test and fog both read it).
TEST_F(GLRenderTest, ADrawAfterALongKeptPictureIsAFreshPicture) {
    auto fog = std::make_shared<Material>(EShaderKind::Fog);
    fog->SetColor("_Color", {0.85f, 0.9f, 1.0f, 1.0f});
    fog->SetFloat("_ChangeDis", 4.0f);
    camera->AddPostPass(fog);
    const Vector3 moved{0.6f, 0.2f, 1.5f};  // sunk into the plane, so the depth test decides its outline
    struct MoveAt : Component {
        int frames = 0, at = 0;
        Vector3 to;
        MeshRenderer* target = nullptr;
        void Update() override {
            if (++frames == at) target->GetTransform()->SetPosition(to);
        }
    };
    auto* move = scene.CreateObject("Move")->AddComponent<MoveAt>();
    move->target = sphere;
    move->to = moved;
    move->at = 45;  // after 44 frames, most of them kept
    Image later = RunAndCapture("kept_long_then_moved.png", 46);
    EXPECT_EQ(stats.keptViews, 1) << "the moved picture is kept again on its second frame";
    move->at = 1;
    move->frames = 0;
    sphere->GetTransform()->SetPosition({0, 0.5f, 0});
    Image fresh = RunAndCapture("moved_fresh.png", 1);
    ASSERT_EQ(later.width, fresh.width);
    ASSERT_EQ(later.height, fresh.height);
    int differing = 0;
    for (int y = 0; y < fresh.height; ++y)
        for (int x = 0; x < fresh.width; ++x)
            if (later.At(x, y) != fresh.At(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}

}  // namespace

// A second camera renders a stage of its own layer into a render texture, and the 2D overlay shows
// that texture through the UI's texture provider: the preview pattern of a UI raw image.
TEST_F(GLRenderTest, CameraRendersIntoATextureShownByTheOverlay) {
    constexpr int StageLayer = 7;
    camera->SetCullingMask(~(1u << StageLayer));
    SceneObject* stage = scene.CreateObject("Stage Camera");
    stage->GetTransform()->SetPosition({100, 0, -3});
    stage->GetTransform()->LookAt({100, 0, 0});
    auto* stageCam = stage->AddComponent<Camera>();
    stageCam->SetCullingMask(1u << StageLayer);
    stageCam->SetBackgroundColor({1, 0.85f, 0.1f, 1});
    auto rt = std::make_shared<RenderTexture>(128, 128);
    stageCam->SetTargetTexture(rt);
    MeshRenderer* model = AddMesh("Model", "sphere", {0.1f, 0.8f, 0.2f, 1}, {100, 0, 0});
    model->GetGameObject()->SetLayer(StageLayer);
    model->GetTransform()->SetLocalScale({2, 2, 2});

    GLUITextureProvider provider;
    overlay = [&] {
        ImTextureID id = provider.GetRuntime(rt);
        ASSERT_NE(id, nullptr);
        // Render textures keep their first row at the bottom: v runs from 1 at the top.
        ImGui::GetForegroundDrawList()->AddImage(id, {0, 0}, {120, 120}, {0, 1}, {1, 0});
    };
    Image img = RunAndCapture("gl_render_texture.png", 3);
    ASSERT_EQ(img.width, 320);
    auto corner = img.At(3, 3);
    EXPECT_GT(corner[0], 230) << "the stage background";
    EXPECT_GT(corner[1], 190);
    EXPECT_LT(corner[2], 60);
    auto centre = img.At(60, 60);
    EXPECT_GT(centre[1], centre[0] + 40) << "the lit green model in the middle of the texture";
    EXPECT_GT(centre[1], centre[2] + 40);
    // The main view does not see the stage's layer, and still shows its red sphere.
    auto main = img.At(160, 240);
    EXPECT_GT(main[0], main[1] + 60);
    EXPECT_EQ(stats.cameras, 2);
}

// A background gradient runs from the bottom colour at the bottom edge to the top colour at the top;
// the scene draws over it, and a fog pass told to leave the background fogs the scene only.
TEST_F(GLRenderTest, BackgroundGradientBehindTheSceneIsLeftAloneByTheFog) {
    plane->SetEnabled(false);
    const Color top{0.9f, 0.2f, 0.2f, 1}, bottom{0.1f, 0.2f, 0.9f, 1};
    camera->SetBackgroundGradient(top, bottom);
    auto fog = std::make_shared<Material>(EShaderKind::Fog);
    fog->SetColor(Color{0.1f, 0.9f, 0.1f, 1});
    fog->SetFloat("_ChangeDis", 1.0f);
    fog->SetFloat("_FogBackground", 0.0f);
    camera->AddPostPass(fog);
    Image img = RunAndCapture("gl_gradient_fog.png", 3);
    ASSERT_EQ(img.width, 320);
    auto near = [](std::array<int, 3> px, Color c) {
        return std::abs(px[0] - c.r * 255) < 8 && std::abs(px[1] - c.g * 255) < 8 && std::abs(px[2] - c.b * 255) < 8;
    };
    EXPECT_TRUE(near(img.At(5, 0), top)) << "top edge";
    EXPECT_TRUE(near(img.At(5, 479), bottom)) << "bottom edge";
    EXPECT_TRUE(near(img.At(5, 240), Color::Lerp(bottom, top, 0.5f))) << "halfway";
    // The sphere (about 6.5 units away, fog from 1 unit, full at 2) is drawn in the fog's colour.
    auto ball = img.At(160, 240);
    EXPECT_GT(ball[1], 200);
    EXPECT_LT(ball[0], 60);
}
