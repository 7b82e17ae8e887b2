/*
 * Steps a `Scene` by hand and compares the hooks its components receive, and their order, with an
 * expected list. `Tracer` writes each hook to the vector behind `g_trace`, which the `SceneTest`
 * fixture connects before a test and disconnects after it. A test sets up objects, calls `Frame`
 * as often as needed, and clears the trace between phases so that each comparison covers one
 * phase. Timing expectations rest on the fixed frame length of 1/60 s. Other tests cover lookups,
 * transforms, coroutines, delayed calls, pausing and changes made to the hierarchy in the middle
 * of an update pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {
// A global, so that components and even temporary `Tracer` objects can record without knowing the
// fixture. It is null outside a test, which `Note` checks.
std::vector<std::string>* g_trace = nullptr;

// Records each hook as its id, a dot and the hook's name, such as "a.Awake".
struct Tracer : Behaviour {
    explicit Tracer(std::string i) : id(std::move(i)) {}
    std::string id;
    bool throwInUpdate = false;
    void Note(const char* hook) {
        if (g_trace) g_trace->push_back(id + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    // Notes the call before throwing, so the trace shows the hook even when it fails.
    void Update() override {
        Note("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// `scene` is declared after `trace` and so is destroyed before it. `TearDown` has cleared
// `g_trace` by then, so hooks run while the scene goes away record nothing.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace = &trace;
        scene.MakeActive();
    }
    void TearDown() override { g_trace = nullptr; }
    Tracer* Add(SceneObject* o, std::string id) {
        return o->AddComponent<Tracer>(std::move(id));
    }
    // A whole frame is two calls, and destroyed objects get `OnDestroy` in the second. A test that
    // must look between them calls the two itself.
    void Frame() {
        scene.Step(1.0 / 60.0);
        scene.EndFrame();
    }
    std::vector<std::string> trace;
    Scene scene;
};
}  // namespace

// `Awake` and `OnEnable` run inside `AddComponent`, while `Start` waits for the next frame and
// comes just before the first `Update`.
TEST_F(SceneTest, AddOnActiveObjectWakesAtOnceAndStartsBeforeFirstUpdate) {
    auto* o = scene.CreateObject("A");
    Add(o, "a");
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    trace.clear();
    // Two frames: 1/60 s each; the first fixed step (0.02 s) falls in the second frame.
    Frame();
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.FixedUpdate", "a.Update",
                                               "a.LateUpdate"}));
}

// The child's own active flag is never touched; the inactive parent alone holds back its `Awake`.
// Later switches of the parent reach the child as `OnDisable` and `OnEnable` only.
TEST_F(SceneTest, InactiveHierarchyWakesOnFirstActivation) {
    auto* parent = scene.CreateObject("P");
    parent->SetActive(false);
    auto* child = scene.CreateObject("C", parent->GetTransform());
    Add(child, "c");
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    trace.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"})) << "Awake runs only once";
}

// Destruction has two stages. `Destroy` at once empties the handles, hides the object from `Find`
// and disables the tree, parent first. `OnDestroy` follows in `EndFrame`, child first.
TEST_F(SceneTest, DestroyIsDeferredButHandlesAndHooksStopAtOnce) {
    auto* o = scene.CreateObject("A");
    auto* child = scene.CreateObject("B", o->GetTransform());
    Add(o, "a");
    Add(child, "b");
    Ref<SceneObject> ref(o);
    Ref<Tracer> childTracer(child->GetComponent<Tracer>());
    // Takes both objects past `Start`, so the trace after the clear holds only what destruction
    // causes.
    Frame();
    trace.clear();
    scene.Destroy(o);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childTracer);
    EXPECT_EQ(scene.Find("/A"), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.OnDisable", "b.OnDisable"}));
    trace.clear();
    scene.Step(1.0 / 60.0);
    EXPECT_TRUE(trace.empty()) << "no hooks after Destroy";
    scene.EndFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"b.OnDestroy", "a.OnDestroy"}));
}

// At 1/60 s a frame, 29 frames make about 0.483 s and the object lives; the 30th reaches 0.5 s and
// it goes.
TEST_F(SceneTest, DelayedDestroyUsesGameTime) {
    auto* o = scene.CreateObject("A");
    Ref<SceneObject> ref(o);
    scene.Destroy(o, 0.5f);
    for (int i = 0; i < 29; ++i) Frame();
    EXPECT_TRUE(ref);
    Frame();
    EXPECT_FALSE(ref);
}

// The exception costs only the rest of that one hook: the other object still gets its `Update`,
// and the throwing one still gets its `LateUpdate` in the same frame.
TEST_F(SceneTest, ThrowingHookIsLoggedAndFrameGoesOn) {
    LogCapture log;
    auto* a = scene.CreateObject("A");
    Add(a, "a")->throwInUpdate = true;
    auto* b = scene.CreateObject("B");
    Add(b, "b");
    Frame();
    EXPECT_TRUE(log.Contains("threw in Update: boom"));
    EXPECT_NE(std::find(trace.begin(), trace.end(), "b.Update"), trace.end());
    EXPECT_NE(std::find(trace.begin(), trace.end(), "a.LateUpdate"), trace.end());
}

// `Scene::Find` takes a path from the roots, with or without the leading slash, while
// `Transform::Find` starts below its own transform.
TEST_F(SceneTest, FindByPathAndComponentLookups) {
    auto* root = scene.CreateObject("Root");
    auto* mid = scene.CreateObject("Mid", root->GetTransform());
    auto* leaf = scene.CreateObject("Leaf", mid->GetTransform());
    Add(leaf, "leaf");
    EXPECT_EQ(scene.Find("/Root/Mid/Leaf"), leaf);
    EXPECT_EQ(scene.Find("Root"), root);
    EXPECT_EQ(root->GetTransform()->Find("Mid/Leaf"), leaf->GetTransform());
    EXPECT_EQ(root->GetComponentInChildren<Tracer>(), leaf->GetComponent<Tracer>());
    EXPECT_EQ(scene.FindObjectOfType<Tracer>(), leaf->GetComponent<Tracer>());
    // Switching off the middle object is enough to hide the leaf from both lookups. Passing `true`
    // to `FindObjectOfType` includes inactive objects.
    mid->SetActive(false);
    EXPECT_EQ(scene.Find("/Root/Mid/Leaf"), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Tracer>(), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Tracer>(true), leaf->GetComponent<Tracer>());
}

TEST_F(SceneTest, TransformWorldPoseSurvivesReparenting) {
    auto* a = scene.CreateObject("A");
    a->GetTransform()->SetPosition({10, 0, 0});
    a->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* b = scene.CreateObject("B");
    b->GetTransform()->SetPosition({10, 0, 5});
    // With `true` the world pose is kept and the local one recomputed. The offset from A is (0, 0,
    // 5), which in A's turned frame becomes (-5, 0, 0).
    b->GetTransform()->SetParent(a->GetTransform(), true);
    Vector3 p = b->GetTransform()->Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    Vector3 local = b->GetTransform()->LocalPosition();
    EXPECT_NEAR(local.x, -5, 1e-4) << "+z world is -x in a frame turned 90 degrees about y";
    // Now the local pose is what stays. A moves by -10 along x and takes B along, from (10, 0, 5)
    // to (0, 0, 5).
    a->GetTransform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(b->GetTransform()->Position().z, 5, 1e-4);
    EXPECT_NEAR(b->GetTransform()->Position().x, 0, 1e-4);
}

namespace {
// Logs the frame count at every resumption, so a test can read off exactly when each wait ended.
// It keeps its own log because `g_trace` holds hook names only.
struct RoutineUser : Behaviour {
    std::vector<std::string> log;
    Routine Waits() {
        log.push_back("begin@" + std::to_string(Clock().FrameCount()));
        co_await WaitFrames{2};
        log.push_back("frames@" + std::to_string(Clock().FrameCount()));
        co_await WaitForSeconds{0.5f};
        log.push_back("seconds@" + std::to_string(Clock().FrameCount()));
    }
    void Ping() { log.push_back("ping@" + std::to_string(Clock().FrameCount())); }
};
}  // namespace

TEST_F(SceneTest, RoutinesWaitFramesAndGameSeconds) {
    auto* o = scene.CreateObject("R");
    auto* r = o->AddComponent<RoutineUser>();
    Frame();  // frame 1
    r->StartRoutine(r->Waits());
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin@1"})) << "runs synchronously to the first wait";
    // Runs on to frame 41, well past the last expected entry at 33, so a late resumption would
    // show up with its frame number.
    for (int i = 0; i < 40; ++i) Frame();
    // Waiting 0.5 s from frame 3 (t = 3/60) is due at t >= 33/60, frame 33.
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin@1", "frames@3", "seconds@33"}));
}

// Deactivation drops the coroutine at its first wait, leaving only "begin@0" from it. The delayed
// call belongs to the clock rather than to the active state: 0.1 s is 6 frames, hence "ping@6".
TEST_F(SceneTest, RoutinesStopOnDeactivationButDelayedCallsGoOn) {
    auto* o = scene.CreateObject("R");
    auto* r = o->AddComponent<RoutineUser>();
    r->StartRoutine(r->Waits());
    r->Invoke(Behaviour::Method(r, &RoutineUser::Ping), 0.1f);
    EXPECT_TRUE(r->IsInvoking(Behaviour::Method(r, &RoutineUser::Ping)));
    o->SetActive(false);
    EXPECT_EQ(scene.RoutineCount(), 0u);
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(r->log.size(), 2u);
    EXPECT_EQ(r->log[1], "ping@6");
    // `Method` builds a new value each time, so `CancelInvoke` and `IsInvoking` must match by
    // object and method. The object is still inactive here, and the cancelled call must leave the
    // log at two entries.
    r->Invoke(Behaviour::Method(r, &RoutineUser::Ping), 0.1f);
    r->CancelInvoke(Behaviour::Method(r, &RoutineUser::Ping));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(r->log.size(), 2u);
}

// Frames go on being stepped during the pause, yet the time must not move at all, hence the exact
// comparison. The component hears of each change once, not once per paused frame.
TEST_F(SceneTest, PauseStopsTheClockAndNotifies) {
    struct PauseSpy : Behaviour {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    auto* spy = scene.CreateObject("S")->AddComponent<PauseSpy>();
    Frame();
    float t = scene.Clock().Time();
    scene.SetPaused(true);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(scene.Clock().Time(), t);
    scene.SetPaused(false);
    Frame();
    EXPECT_GT(scene.Clock().Time(), t);
    EXPECT_EQ(spy->seen, (std::vector<bool>{true, false}));
}

namespace {
// Frame hooks reached through every way a type can come by them.
struct UpdateOnly : Behaviour {
    // The temporary is there only to write "u.Update" to the trace. Deriving from `Tracer` instead
    // would bring in its other hooks and spoil the mask under test.
    void Update() override { Tracer("u").Note("Update"); }
};
struct InheritsUpdate : UpdateOnly {};  // the override is its base's
// The override is private, yet a virtual call through the base still reaches it, so working out
// the hook mask must not depend on access.
class PrivateLate : public Behaviour {
    void LateUpdate() override { Tracer("p").Note("LateUpdate"); }
};
struct FixedViaBase : Tracer {
    FixedViaBase() : Tracer("f") {}
    void Update() override {}  // hides the traced one; FixedUpdate and LateUpdate stay traced
};
// Overrides no frame hook, so its mask must be 0 and it adds nothing to the trace.
struct Silent : Behaviour {};
}  // namespace

// The masks are checked at compile time, and the calls they lead to at run time. A hook missing
// from a mask would mean an override that is silently skipped.
TEST_F(SceneTest, EveryOverriddenFrameHookIsCalledWhateverTheWayTheTypeGotIt) {
    static_assert(Component::FrameHooksOf<Silent>() == 0);
    static_assert(Component::FrameHooksOf<InheritsUpdate>() == kHookUpdate);
    static_assert(Component::FrameHooksOf<PrivateLate>() == kHookLateUpdate);
    auto* o = scene.CreateObject("O");
    o->AddComponent<Silent>();
    o->AddComponent<InheritsUpdate>();
    o->AddComponent<PrivateLate>();
    o->AddComponent<FixedViaBase>();
    // Made outside Component::Make: its hooks are unknown, so all of them run.
    o->AttachComponent(std::make_unique<Tracer>("m"), "");
    // The first frame uses up `Start` and is too short for a fixed step of 0.02 s. The second
    // contains one, so a single traced frame shows all three passes.
    Frame();
    trace.clear();
    Frame();
    // Each pass goes through all components before the next begins, in the order they were added.
    // "f.Update" is absent because `FixedViaBase` overrides `Update` with an empty body.
    EXPECT_EQ(trace, (std::vector<std::string>{"f.FixedUpdate", "m.FixedUpdate", "u.Update", "m.Update",
                                               "p.LateUpdate", "f.LateUpdate", "m.LateUpdate"}));
}

namespace {
// Runs one scripted change per frame from its Update, as game code moving pooled effects does.
struct Scripted : Tracer {
    Scripted() : Tracer("a") {}
    std::vector<std::function<void()>> perFrame;
    size_t frame = 0;
    // Records itself first and then makes the change, so the change falls inside the running pass,
    // after A's turn and before that of the objects behind it. Empty entries and frames past the
    // end of the script do nothing.
    void Update() override {
        Tracer::Update();
        if (frame < perFrame.size() && perFrame[frame]) perFrame[frame]();
        ++frame;
    }
};
}  // namespace

// Objects switched on and off, parked under an inactive parent and brought back as the last root
// while a pass runs: a pass calls exactly what was active when it began, in hierarchy order, and
// an object switched on during a pass first runs in the next one.
TEST_F(SceneTest, UpdatePassesFollowPooledObjectsInHierarchyOrder) {
    // An inactive root made first: whatever is parked below it stops running without its own flag
    // being changed.
    auto* pool = scene.CreateObject("Pool");
    pool->SetActive(false);
    auto* a = scene.CreateObject("A");
    auto* script = a->AddComponent<Scripted>();
    auto* b = scene.CreateObject("B");
    Add(b, "b");
    auto* e1 = scene.CreateObject("E1", pool->GetTransform());
    Add(e1, "e1");
    auto* e2 = scene.CreateObject("E2", pool->GetTransform());
    Add(e2, "e2");
    // With no parent the object becomes the last root, so it is active again and runs after all
    // the others.
    auto spawn = [&](SceneObject* o) { o->GetTransform()->SetParent(nullptr); };
    auto park = [&](SceneObject* o) { o->GetTransform()->SetParent(pool->GetTransform()); };
    Frame();  // starts
    // The warm-up frame has already advanced the counter, so it goes back to 0 to line entry 0 up
    // with the first measured frame.
    script->frame = 0;
    script->perFrame = {
        [&] { spawn(e1); },
        [&] {
            park(e1);
            spawn(e1);
        },
        [&] {
            b->SetActive(false);
            b->SetActive(true);
            spawn(e2);
        },
        [&] { b->SetActive(false); },
        [&] {
            b->SetActive(true);
            park(e1);
        },
        [&] { spawn(e1); },
        {},
    };
    // To run, an object must have been active when the pass began and be active when its turn
    // comes. In the fifth frame B fails the first condition and E1 the second, which leaves "a
    // e2".
    const std::vector<std::string> expected = {
        "a b",        // e1 came during the pass
        "a b e1",     // parked and back again: it was active when the pass began
        "a b e1",     // b off and on again before its turn
        "a e1 e2",    // b off
        "a e2",       // b on during the pass; e1 parked before its turn
        "a b e2",     // e1 spawned during the pass, as the last root
        "a b e2 e1",
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        trace.clear();
        Frame();
        std::string updates;
        // The dot in ".Update" keeps out "LateUpdate" and "FixedUpdate", which also end in
        // "Update". Cutting those 7 characters leaves the id, so "e1.Update" becomes "e1".
        for (const std::string& t : trace)
            if (t.ends_with(".Update")) updates += (updates.empty() ? "" : " ") + t.substr(0, t.size() - 7);
        EXPECT_EQ(updates, expected[i]) << "frame " << i;
    }
}
