#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/TypeName.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"

// Base of the services that are components of scene objects. T is the derived class itself.
//
// Instance() looks the service up in this order:
//   1. the registered instance, while it is alive;
//   2. the first component of type T on an active object of the active scene (registered, or the
//      registration is cleared when there is none);
//   3. if the scene has a root named "Main": a new object named after T's full name
//      ("GameLogic.LevelManager") under "Main", carrying a new T. Adding it runs its Awake at once;
//      with the base's Awake that registers it and runs Init() before Instance() returns;
//   4. otherwise null, silently.
// Require() is the lookup for callers that cannot go on without the service: instead of null it
// throws std::runtime_error naming the type and what is missing, which the engine logs with the
// hook, the component and the object that asked.
// The base's Awake registers the component when nothing is registered and then calls Init(); a
// surplus instance is left alone (neither registered, initialised nor destroyed). Classes that
// override Awake replace this: they are registered only by a lookup and never run Init(). The
// registration is cleared on app quit. Main thread only.
template <class T>
class MonoSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* alive = m_Instance.Get()) return alive;
        engine::Scene* scene = engine::Scene::Active();
        if (!scene) return nullptr;
        // The type registry answers in the scan's order, without walking the scene (a service
        // that is not there may be asked for every frame).
        m_Instance = scene->FirstOfType<T>();
        if (T* found = m_Instance.Get()) return found;
        engine::SceneObject* main = scene->Find("Main");
        if (!main) return nullptr;
        engine::SceneObject* obj = scene->CreateObject(engine::TypeFullName<T>(), main->GetTransform());
        T* created = obj->AddComponent<T>();
        if (!m_Instance) m_Instance = created;
        return m_Instance.Get();
    }

    static T& Require() {
        if (T* found = Instance()) return *found;
        std::string name = engine::TypeFullName<T>();
        throw std::runtime_error(engine::Scene::Active()
                                     ? name + " is missing: the active scene has none and no \"Main\" root to create it under"
                                     : name + " is missing: no scene is active");
    }

    // One-time set-up of a derived service; run by the base's Awake on the registered instance.
    virtual void Init() {}

    void Awake() override {
        if (m_Instance) return;
        m_Instance = static_cast<T*>(this);
        Init();
    }

    void OnApplicationQuit() override { m_Instance.Reset(); }

protected:
    MonoSingleton() = default;

private:
    static inline engine::Ref<T> m_Instance;
};
