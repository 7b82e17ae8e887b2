#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/ComponentCast.h"
#include "platform/scene/Scene.h"

using namespace engine;

namespace {

struct Base : Component {};
struct Derived : Base {};
// An interface that is not a component: its part of a Mixed lies away from the Component part.
struct Interface {
    virtual ~Interface() = default;
    int tag = 7;
};
struct Mixed : Component, Interface {};
template <int N>
struct Filler : Component {};

// Every answer equals dynamic_cast's: hits, misses, casts up to a base and across to an interface
// at an offset, asked again and again, also after more types than the cache keeps went through it.
TEST(ComponentCastTest, AnswersAsDynamicCastDoesForEveryTypeAndAfterEviction) {
    Scene scene;
    scene.MakeActive();
    SceneObject* o = scene.CreateObject("O");
    std::vector<Component*> all{o->AddComponent<Base>(),      o->AddComponent<Derived>(),   o->AddComponent<Mixed>(),
                                o->AddComponent<Filler<1>>(), o->AddComponent<Filler<2>>(), o->AddComponent<Filler<3>>(),
                                o->AddComponent<Filler<4>>(), o->AddComponent<Filler<5>>(), o->AddComponent<Filler<6>>(),
                                o->AddComponent<Filler<7>>(), o->AddComponent<Filler<8>>(), o->AddComponent<Filler<9>>()};
    for (int round = 0; round < 3; ++round)
        for (Component* c : all) {
            EXPECT_EQ(ComponentCast<Base>(c), dynamic_cast<Base*>(c));
            EXPECT_EQ(ComponentCast<Derived>(c), dynamic_cast<Derived*>(c));
            EXPECT_EQ(ComponentCast<Interface>(c), dynamic_cast<Interface*>(c));
            EXPECT_EQ(ComponentCast<Mixed>(c), dynamic_cast<Mixed*>(c));
        }
    Interface* i = ComponentCast<Interface>(all[2]);
    ASSERT_NE(i, nullptr);
    EXPECT_NE(static_cast<void*>(i), static_cast<void*>(all[2])) << "the fixture must put the interface at an offset";
    EXPECT_EQ(i->tag, 7);
    EXPECT_EQ(ComponentCast<Base>(static_cast<Component*>(nullptr)), nullptr);
    EXPECT_EQ(o->GetComponent<Interface>(), i);
    EXPECT_EQ(o->GetComponents<Base>().size(), 2u);
}

}  // namespace
