/*
 * Checks how a scene-bound service is found, created, registered and initialised, and that a plain
 * singleton is built once. A lookup returns the registered instance, else searches the scene, else
 * creates an object under the root named Main. Initialisation belongs to an instance registering
 * itself as it wakes; one that a lookup registers first is never initialised. Most tests therefore
 * depend on the order in which components wake and lookups happen.
 */
#include <stdexcept>
#include <string>

#include "foundation/MonoSingleton.h"
#include "foundation/Singleton.h"
#include "foundation/FoundationFixture.h"

namespace FoundationTests {

// Keeps the base's creation hook, so the counter shows how often that hook went on to initialise
// the instance.
class CountingService : public MonoSingleton<CountingService> {
public:
    void Init() override { ++inits; }
    int inits = 0;
};

// Supplies its own creation hook, replacing the base's.
class OwnAwakeService : public MonoSingleton<OwnAwakeService> {
public:
    void Awake() override { ++awakes; }
    void Init() override { ++inits; }
    int awakes = 0;
    int inits = 0;
};

using MonoSingletonTest = SceneFixture;

TEST_F(MonoSingletonTest, CreatesOneObjectUnderMainAndInitsOnce) {
    engine::SceneObject* main = scene.CreateObject("Main");
    CountingService* first = CountingService::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->inits, 1);
    // The object is named after the service's type, namespace included.
    EXPECT_EQ(first->GetGameObject()->Name(), "FoundationTests.CountingService");
    EXPECT_EQ(first->GetTransform()->Parent(), main->GetTransform());
    EXPECT_EQ(CountingService::Instance(), first);
    EXPECT_EQ(main->GetTransform()->ChildCount(), 1u);
    EXPECT_EQ(first->inits, 1);
}

TEST_F(MonoSingletonTest, EmptyAndSilentWithoutObjectOrMain) {
    EXPECT_EQ(CountingService::Instance(), nullptr);
    EXPECT_TRUE(errors.empty());
    // A failed lookup must leave no half-made object behind in the scene.
    EXPECT_TRUE(scene.Roots().empty());
}

// A lookup that must succeed names the service and what is missing instead of handing out null.
TEST_F(MonoSingletonTest, RequireNamesTheMissingServiceOrFindsIt) {
    auto message = [] {
        try {
            CountingService::Require();
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        // Reached when nothing was thrown; the text then fails the comparison instead of passing
        // silently.
        return std::string("no error");
    };
    EXPECT_EQ(message(),
              "FoundationTests.CountingService is missing: the active scene has none and no \"Main\" root to create it under");
    {
        engine::Scene other;  // made active, then gone: no scene is active
        other.MakeActive();
    }
    EXPECT_EQ(message(), "FoundationTests.CountingService is missing: no scene is active");
    // The fixture's scene does not become active again by itself when the other one goes, so it
    // has to be reactivated before a service can be created in it.
    scene.MakeActive();
    scene.CreateObject("Main");
    EXPECT_EQ(&CountingService::Require(), CountingService::Instance());
}

TEST_F(MonoSingletonTest, SecondInstanceIsIgnored) {
    auto* a = scene.CreateObject("A")->AddComponent<CountingService>();
    // The second instance wakes with the registration already taken, so it stays alive but
    // uninitialised.
    auto* b = scene.CreateObject("B")->AddComponent<CountingService>();
    EXPECT_EQ(CountingService::Instance(), a);
    EXPECT_EQ(a->inits, 1);
    EXPECT_EQ(b->inits, 0);
    EXPECT_TRUE(b->IsAlive());
}

// Looks the service up from its own creation hook.
class EarlyCaller : public engine::Behaviour {
public:
    void Awake() override { found = CountingService::Instance(); }
    CountingService* found = nullptr;
};

TEST_F(MonoSingletonTest, FoundBeforeWakingDoesNotInit) {
    auto tree = scene.CreateDetached("Svc");
    // Components of a detached tree do not wake until it is adopted, so the caller must be added
    // before the service for its lookup to come first.
    auto* caller = tree->AddComponent<EarlyCaller>();
    auto* svc = tree->AddComponent<CountingService>();
    scene.Adopt(std::move(tree), nullptr);  // wakes the caller first, then the service
    EXPECT_EQ(caller->found, svc);
    EXPECT_EQ(svc->inits, 0);
    EXPECT_EQ(CountingService::Instance(), svc);
}

TEST_F(MonoSingletonTest, OwnAwakeIsRegisteredByLookupOnlyAndNeverInits) {
    scene.CreateObject("Main");
    // The override replaces the hook that registers and initialises, so the new object is known
    // through the lookup alone.
    OwnAwakeService* created = OwnAwakeService::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->awakes, 1);
    EXPECT_EQ(created->inits, 0);
    EXPECT_EQ(OwnAwakeService::Instance(), created);
}

TEST_F(MonoSingletonTest, SearchesAgainAfterDestructionAndClearsOnQuit) {
    auto* a = scene.CreateObject("A")->AddComponent<CountingService>();
    auto* b = scene.CreateObject("B")->AddComponent<CountingService>();
    ASSERT_EQ(CountingService::Instance(), a);
    scene.Destroy(a->GetGameObject());
    EXPECT_EQ(CountingService::Instance(), b);  // found by the search, not re-initialised
    EXPECT_EQ(b->inits, 0);

    // Before quitting, b holds the registration. If that survived, c would count as a second
    // instance and its counter would stay at 0.
    scene.Quit();
    auto* c = scene.CreateObject("C")->AddComponent<CountingService>();
    EXPECT_EQ(c->inits, 1);  // the registration was cleared, so c registered on waking
    EXPECT_EQ(CountingService::Instance(), c);
}

struct PlainService : Singleton<PlainService> {
    PlainService() { ++constructed; }
    // Static, so it counts constructions across all objects, including a stray copy built outside
    // Instance() through this constructor.
    static inline int constructed = 0;
};

TEST(SingletonTest, SameObjectConstructedOnce) {
    PlainService& a = PlainService::Instance();
    PlainService& b = PlainService::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(PlainService::constructed, 1);
}

}  // namespace FoundationTests
