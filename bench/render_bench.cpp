// Rendering cost of a typical level frame: draw calls and triangles through the null backend, and
// the CPU time of a windowed frame against an empty frame (clear and swap) of the same window,
// side by side in one run. The level is "Prefabs/Level/Level_1_1" when it exists, else a built-in
// table of about 40 boxes and cylinders; the frame includes the blob shadow pass and the fog pass
// of the shipped scene. The windowed pair needs a display (run under Xvfb: `xvfb-run -s
// "-screen 0 1080x1920x24" ./build/carom_bench`) and is skipped with a message without one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "effects/FogCam.h"
#include "effects/SimpleShadowMap.h"
#include "foundation/Const.h"
#include "foundation/config/ConfigManger.h"
#include "platform/app/WindowedRunner.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"

namespace {

using namespace engine;

constexpr int Width = 540;
constexpr int Height = 960;
constexpr const char* LevelName = "Prefabs/Level/Level_1_1";

// The play view of the shipped scene: the camera at its near position, the sun, the shadow map
// and the fog, a ball, and a level.
struct LevelScene {
    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    Scene scene;
    SceneObject* content = nullptr;
    SceneObject* ball = nullptr;
    SimpleShadowMap* shadow = nullptr;
    FogCam* fog = nullptr;
    std::string source;

    LevelScene() {
        Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        std::string error;
        Layers::Load(*Resources::LoadJson("Settings/Layers"), &error);
        KeyValueStore::SetCurrent(store.get());
        Screen::SetSize(Width, Height);
        scene.MakeActive();
        scene.CreateObject("Main");

        SceneObject* cam = scene.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition({0, 29, -15.5f});
        cam->GetTransform()->SetEulerAngles({64, 0, 0});
        Camera* camera = cam->AddComponent<Camera>();
        camera->SetFieldOfView(50);
        camera->SetFarClipPlane(200);
        camera->SetBackgroundColor({0.75f, 0.89f, 0.95f, 1});
        SceneObject* base = scene.CreateObject("Shadow Base", cam->GetTransform());
        base->GetTransform()->SetLocalPosition({0, 5.1f, 19.2f});
        base->GetTransform()->SetLocalEulerAngles({16, 0, 0});
        shadow = cam->AddComponent<SimpleShadowMap>();
        shadow->baseParent = base;
        shadow->orthographicSize = 10;
        shadow->farClipPlane = 30;
        fog = cam->AddComponent<FogCam>();
        fog->m = Material::Load("Materials/Fog");
        fog->newColor = camera->BackgroundColor();
        fog->distance = 40;
        fog->SetEnabled(false);
        fog->SetEnabled(true);
        SceneObject* sun = scene.CreateObject("Sun");
        sun->GetTransform()->SetEulerAngles({55, -35, 0});
        sun->AddComponent<Light>();

        ball = Mesh("Player", "sphere", Const::LayerName::Player, {0.96f, 0.96f, 0.97f, 1}, {0, 0.5f, -9}, {1, 1, 1});
        content = LoadLevel();
        if (content) {
            source = LevelName;
        } else {
            content = BuiltInLevel();
            source = "built-in table (40 boxes and cylinders)";
        }
    }
    ~LevelScene() { KeyValueStore::SetCurrent(nullptr); }

    SceneObject* LoadLevel() {
        if (!Resources::Resolve(std::string(LevelName) + ".json")) return nullptr;
        ConfigManger::Instance().LoadConfig();
        auto asset = Prefab::Load(LevelName);
        return asset ? Prefab::Instantiate(asset, scene) : nullptr;
    }

    SceneObject* Mesh(const char* name, const char* mesh, const std::string& layer, Color c, Vector3 at, Vector3 size,
                      Transform* parent = nullptr) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->SetLayer(Layers::NameToLayer(layer));
        o->GetTransform()->SetPosition(at);
        o->GetTransform()->SetLocalScale(size);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(engine::Mesh::Builtin(mesh));
        r->SetSharedMaterial(Material::SharedFor(EShaderKind::Lit, c, ""));
        return o;
    }

    // A floor, a fence of four walls, 11 blocks, 2 bounce walls and 22 targets in rows.
    SceneObject* BuiltInLevel() {
        SceneObject* root = scene.CreateObject("Level");
        Transform* t = root->GetTransform();
        const std::string& obj = Const::LayerName::LevelObj;
        Mesh("Floor", "box", obj, {0.85f, 0.85f, 0.8f, 1}, {0, -0.5f, 0}, {16, 1, 28}, t);
        Mesh("WallL", "box", obj, {0.5f, 0.55f, 0.6f, 1}, {-8, 0.5f, 0}, {1, 1, 28}, t);
        Mesh("WallR", "box", obj, {0.5f, 0.55f, 0.6f, 1}, {8, 0.5f, 0}, {1, 1, 28}, t);
        Mesh("WallF", "box", obj, {0.5f, 0.55f, 0.6f, 1}, {0, 0.5f, 14}, {16, 1, 1}, t);
        Mesh("WallB", "box", obj, {0.5f, 0.55f, 0.6f, 1}, {0, 0.5f, -14}, {16, 1, 1}, t);
        for (int i = 0; i < 11; ++i)
            Mesh("Block", "box", obj, {0.5f, 0.55f, 0.6f, 1}, {-6.0f + 1.2f * static_cast<float>(i), 0.5f, 2.0f + static_cast<float>(i % 3) * 3},
                 {0.8f, 1, 0.8f}, t);
        for (int i = 0; i < 2; ++i)
            Mesh("BounceWall", "box", obj, {0.3f, 0.6f, 0.95f, 1}, {i ? 5.0f : -5.0f, 0.5f, -4}, {0.5f, 1, 4}, t);
        for (int i = 0; i < 22; ++i)
            Mesh("Target", "cylinder", Const::LayerName::LevelTarget, {0.95f, 0.35f, 0.3f, 1},
                 {-5.0f + static_cast<float>(i % 11), 0.75f, 8.0f + static_cast<float>(i / 11) * 2}, {0.6f, 0.75f, 0.6f}, t);
        return root;
    }

    void SetEmpty(bool empty) {
        content->SetActive(!empty);
        ball->SetActive(!empty);
        shadow->SetEnabled(!empty);
        fog->SetEnabled(!empty);
    }
};

// The fixtures live for one run of a benchmark (ReleaseShared tears them down): a scene with
// services, a window and a UI layer left alive would change what later benchmarks simulate.
std::unique_ptr<LevelScene> g_level;
LevelScene& Shared() {
    if (!g_level) g_level = std::make_unique<LevelScene>();
    return *g_level;
}
void ReleaseShared(const benchmark::State&);

void Report(benchmark::State& state, const RenderStats& s) {
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["cameras"] = s.cameras;
    state.counters["postPasses"] = s.postPasses;
}

// The renderer's front end (collection, sorting, batching, shadow and fog passes) without a GPU.
void BM_LevelFrameNullBackend(benchmark::State& state) {
    LevelScene& ls = Shared();
    ls.scene.MakeActive();
    ls.SetEmpty(false);
    Renderer renderer(std::make_unique<NullRenderBackend>());
    renderer.MakeCurrent();
    renderer.SetScreenSize(Width, Height);
    for (auto _ : state) {
        ls.scene.Step(1.0 / 60.0);
        renderer.Render(ls.scene);
        ls.scene.EndFrame();
    }
    Report(state, renderer.LastFrameStats());
    state.SetLabel(ls.source);
}
BENCHMARK(BM_LevelFrameNullBackend)->Teardown(ReleaseShared);

struct Window {
    std::unique_ptr<WindowedRunner> runner;
    std::string error;
};

std::unique_ptr<Window> g_window;
Window& SharedWindow() {
    if (g_window) return *g_window;
    g_window = std::make_unique<Window>();
    Window& out = *g_window;
    LevelScene& ls = Shared();
    AppOptions o;
    o.width = Width;
    o.height = Height;
    out.runner = std::make_unique<WindowedRunner>(ls.scene, o);
    out.runner->SetPauseOnFocusLoss(false);
    if (!out.runner->Open(&out.error)) {
        out.runner.reset();
    } else {
        // Uncapped: the runner would otherwise sleep to 60 frames a second.
        ls.scene.Clock().SetTargetFrameRate(100000);
    }
    return out;
}

void ReleaseShared(const benchmark::State&) {
    g_window.reset();
    g_level.reset();
}

void WindowedFrames(benchmark::State& state, bool empty, bool withShadow = true) {
    LevelScene& ls = Shared();
    Window& w = SharedWindow();
    if (!w.runner) {
        state.SkipWithError(("no window (is a display set? run under Xvfb): " + w.error).c_str());
        return;
    }
    ls.scene.MakeActive();
    w.runner->GetRenderer().MakeCurrent();
    ls.SetEmpty(empty);
    if (!empty) ls.shadow->SetEnabled(withShadow);
    for (int i = 0; i < 3; ++i) w.runner->StepFrame();  // shaders, buffers and the shadow FBO
    for (auto _ : state) w.runner->StepFrame();
    Report(state, w.runner->GetRenderer().LastFrameStats());
    state.SetLabel(empty ? "clear and swap" : ls.source + (withShadow ? "" : ", no shadow pass"));
}

// Frames of a level while the ball rolls (the shadow must be redrawn every frame), with the shadow
// texture `state.range(0)` texels a side, against the same frames of a still level (the kept
// shadow is reused) — the look/CPU trade-off behind the shipped texture size.
void ShadowFrames(benchmark::State& state, bool moving) {
    LevelScene& ls = Shared();
    Window& w = SharedWindow();
    if (!w.runner) {
        state.SkipWithError(("no window (is a display set? run under Xvfb): " + w.error).c_str());
        return;
    }
    ls.scene.MakeActive();
    w.runner->GetRenderer().MakeCurrent();
    ls.SetEmpty(false);
    const int size = static_cast<int>(state.range(0));
    if (ls.shadow->textureSize != size) {
        // A new size takes a new texture: the component makes it on its next frame.
        ls.scene.Destroy(ls.shadow);
        ls.scene.EndFrame();
        ls.shadow = ls.scene.FindObjectOfType<Camera>()->GetGameObject()->AddComponent<SimpleShadowMap>();
        ls.shadow->baseParent = ls.scene.FindObjectOfType<Camera>()->GetTransform()->Find("Shadow Base")->GetGameObject();
        ls.shadow->orthographicSize = 10;
        ls.shadow->farClipPlane = 30;
        ls.shadow->textureSize = size;
    }
    // Until the level's pieces have settled (the shadow stops being redrawn), at most 10 s.
    for (int i = 0, still = 0; i < 600 && still < 30; ++i) {
        const int64_t r = ls.shadow->Renders();
        w.runner->StepFrame();
        still = ls.shadow->Renders() == r ? still + 1 : 0;
    }
    const int64_t before = ls.shadow->Renders();
    int64_t frames = 0;
    Vector3 start = ls.ball->GetTransform()->Position();
    for (auto _ : state) {
        if (moving) ls.ball->GetTransform()->SetPosition(start + Vector3{0, 0, 0.05f * static_cast<float>(frames % 200 + 1)});
        w.runner->StepFrame();
        ++frames;
    }
    ls.ball->GetTransform()->SetPosition(start);
    const int64_t renders = ls.shadow->Renders() - before;
    // The pair is only fair if the moving side really redraws every frame and the still one never.
    if (renders != (moving ? frames : 0))
        state.SkipWithError(("shadow renders do not match the case (" + std::to_string(renders) + " renders in " +
                             std::to_string(frames) + " frames): the pair compares different work")
                                .c_str());
    state.counters["shadowRenders"] = static_cast<double>(renders);
    state.SetLabel(std::string(moving ? "ball rolling" : "still") + ", shadow " + std::to_string(size) + "^2");
}
void BM_WindowedShadowMoving(benchmark::State& state) { ShadowFrames(state, true); }
void BM_WindowedShadowStill(benchmark::State& state) { ShadowFrames(state, false); }
BENCHMARK(BM_WindowedShadowMoving)->Arg(512)->Arg(1024)->Arg(2048)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowedShadowStill)->Arg(1024)->Arg(2048)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->Teardown(ReleaseShared);

// Process CPU time counts the software rasteriser's threads too (Mesa llvmpipe under Xvfb).
void BM_WindowedEmptyFrame(benchmark::State& state) { WindowedFrames(state, true); }
void BM_WindowedLevelFrame(benchmark::State& state) { WindowedFrames(state, false); }
// The same level without the 2048 x 2048 shadow render, to show what the shadow pass costs.
void BM_WindowedLevelFrameNoShadow(benchmark::State& state) { WindowedFrames(state, false, false); }
BENCHMARK(BM_WindowedEmptyFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->Teardown(ReleaseShared);
BENCHMARK(BM_WindowedLevelFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->Teardown(ReleaseShared);
BENCHMARK(BM_WindowedLevelFrameNoShadow)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->Teardown(ReleaseShared);

}  // namespace
