#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"

using namespace engine;

namespace {

struct Marker : Component {};
struct DerivedMarker : Marker {};
struct Other : Component {};

// Counts the markers it can see from its Awake, as a lookup made inside a hook would.
struct AwakeLookup : Marker {
    size_t* seen;
    explicit AwakeLookup(size_t* s) : seen(s) {}
    void Awake() override { *seen = GetGameObject()->GetScene()->ComponentsOfType<Marker>().size(); }
};

std::vector<std::string> Describe(const std::vector<Marker*>& v) {
    std::vector<std::string> out;
    for (Marker* m : v) out.push_back(m->GetGameObject()->Path() + "#" + std::to_string(m->Id().index));
    return out;
}

// Every step changes the hierarchy the way game code does; after each, the registry must give the
// scan's components in the scan's order.
TEST(TypeRegistryTest, YieldsWhatTheSceneScanYieldsInTheSameOrderAfterEveryLifecycleChange) {
    Scene scene;
    scene.MakeActive();
    SceneObject* a = scene.CreateObject("A");
    SceneObject* b = scene.CreateObject("B");
    a->AddComponent<Marker>();
    SceneObject* a1 = scene.CreateObject("A1", a->GetTransform());
    a1->AddComponent<Other>();
    a1->AddComponent<DerivedMarker>();
    // A tree built outside the scene before any lookup, adopted after the registry exists.
    std::unique_ptr<SceneObject> detached = scene.CreateDetached("D");
    detached->AddComponent<Marker>();
    SceneObject* hidden = nullptr;
    Marker* disabled = nullptr;

    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"initial", [] {}},
        {"component added before an earlier one's object", [&] { b->AddComponent<Marker>(); }},
        {"marker on a new child of the first root", [&] {
             scene.CreateObject("A0", a->GetTransform())->AddComponent<Marker>();
         }},
        {"detached tree adopted", [&] { scene.Adopt(std::move(detached), a1->GetTransform()); }},
        {"disabled component stays", [&] {
             disabled = a->AddComponent<Marker>();
             disabled->SetEnabled(false);
         }},
        {"inactive object with markers", [&] {
             hidden = scene.CreateObject("H", b->GetTransform());
             hidden->SetActive(false);
             hidden->AddComponent<Marker>();
             hidden->AddComponent<DerivedMarker>();
         }},
        {"inactive object activated", [&] { hidden->SetActive(true); }},
        {"parent deactivated", [&] { a->SetActive(false); }},
        {"parent reactivated", [&] { a->SetActive(true); }},
        {"reparented to the end", [&] { a1->GetTransform()->SetParent(b->GetTransform()); }},
        {"moved to the roots", [&] { a1->GetTransform()->SetParent(nullptr); }},
        {"parked under an inactive parent", [&] {
             hidden->SetActive(false);
             a1->GetTransform()->SetParent(hidden->GetTransform());
         }},
        {"parked subtree's parent activated", [&] { hidden->SetActive(true); }},
        {"parked again, then switched off and on", [&] {
             hidden->SetActive(false);
             a1->GetTransform()->SetParent(hidden->GetTransform());
             b->SetActive(false);
             b->SetActive(true);
         }},
        {"back as the last root", [&] { a1->GetTransform()->SetParent(nullptr); }},
        {"moved from the last root to an earlier place", [&] { a1->GetTransform()->SetParent(a->GetTransform()); }},
        {"component destroyed", [&] { scene.Destroy(disabled); }},
        {"object destroyed", [&] { scene.Destroy(hidden); }},
        {"end of frame", [&] { scene.EndFrame(); }},
        {"root destroyed and frame ended", [&] {
             scene.Destroy(a);
             scene.EndFrame();
         }},
    };
    for (const auto& [name, change] : steps) {
        change();
        EXPECT_EQ(Describe(scene.ComponentsOfType<Marker>()), Describe(scene.FindObjectsOfType<Marker>())) << name;
        // A second lookup between changes is served from the cache and must not drift.
        EXPECT_EQ(Describe(scene.ComponentsOfType<Marker>()), Describe(scene.FindObjectsOfType<Marker>())) << name;
        EXPECT_EQ(scene.ComponentsOfType<DerivedMarker>().size(), scene.FindObjectsOfType<DerivedMarker>().size()) << name;
    }
    EXPECT_FALSE(scene.ComponentsOfType<Marker>().empty());
}

// A hook that looks components up while a subtree becomes active sees the whole subtree, as the
// scan does (the subtree takes its state before any hook runs).
TEST(TypeRegistryTest, HookDuringActivationSeesTheWholeNewlyActiveSubtree) {
    Scene scene;
    scene.MakeActive();
    scene.CreateObject("Root")->AddComponent<Marker>();
    EXPECT_EQ(scene.ComponentsOfType<Marker>().size(), 1u);  // the registry exists from here on

    size_t seen = 0;
    std::unique_ptr<SceneObject> tree = scene.CreateDetached("Tree");
    tree->AddComponent<AwakeLookup>(&seen);
    std::unique_ptr<SceneObject> child = scene.CreateDetached("Leaf");
    child->AddComponent<Marker>();
    tree->GetTransform()->AttachBuiltChild(std::move(child));
    scene.Adopt(std::move(tree), nullptr);
    EXPECT_EQ(seen, 3u);
    EXPECT_EQ(seen, scene.FindObjectsOfType<Marker>().size());
}

}  // namespace
