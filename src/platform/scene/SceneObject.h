#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/Transform.h"

namespace engine {

class Scene;
struct PrefabAsset;

// A node of the scene: name, tag, layer, active flag, a Transform and components. Owned by its
// parent (or by the scene for a root); game code keeps Ref<SceneObject> across frames.
class SceneObject : public Object {
public:
    SceneObject(Scene* scene, std::string name);
    ~SceneObject() override;

    Scene* GetScene() const { return _scene; }
    Transform* GetTransform() { return &_transform; }
    const Transform* GetTransform() const { return &_transform; }

    const std::string& Name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string t) { _tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return _tag == t; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Runs Awake/OnEnable or OnDisable on the components whose state this changes, at once.
    void SetActive(bool active);
    // Whether this object's subtree may have changed (placement, active state or component set of
    // it, of anything below it, or of an ancestor) since the scene's change counter stood at
    // `changes`.
    bool SubtreeChangedSince(uint64_t changes) const;
    // Sets the flag without hooks; only for objects not yet adopted into the scene.
    void InitActiveSelf(bool active) { _activeSelf = active; }

    // Adds a component and, if the object is active in the hierarchy, runs its Awake and OnEnable
    // before returning.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = Component::Make<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), "");
        return raw;
    }
    // Room for `n` more components (a builder that knows how many it is about to attach).
    void ReserveComponents(size_t n) { _components.reserve(_components.size() + n); }
    // Adds an already constructed component (used by the registry); `typeName` may be empty.
    Component* AttachComponent(std::unique_ptr<Component> c, std::string typeName);

    // First live component of type T (or derived), whatever its enabled state.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; `includeInactive` also visits inactive objects.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (size_t i = 0; i < _transform.ChildCount(); ++i)
            if (auto* t = _transform.GetChild(i)->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_transform.Parent() ? o->_transform.Parent()->GetGameObject() : nullptr)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // "/Root/Child/Leaf".
    std::string Path() const;

    // The prefab node this object was built from (null for objects made in code); Clone uses it.
    const std::shared_ptr<PrefabAsset>& PrefabSource() const { return _prefabSource; }
    const void* PrefabNode() const { return _prefabNode; }
    void SetPrefabSource(std::shared_ptr<PrefabAsset> asset, const void* node) {
        _prefabSource = std::move(asset);
        _prefabNode = node;
    }

private:
    friend class Scene;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (size_t i = 0; i < _transform.ChildCount(); ++i)
            _transform.GetChild(i)->GetGameObject()->CollectInChildren<T>(out, includeInactive);
    }
    bool IsAttached() const;
    // Stamps from the scene's hierarchy change counter (Scene::HierarchyChanges): the last change
    // made at this object (its placement, active state or component set, which all reach its
    // subtree) and the last change made at it or anywhere below it.
    uint64_t _changedAt = 0;
    uint64_t _changedBelowAt = 0;
    // The scene's activity change count at this object's last activity change, and whether it was
    // active when the running hook pass began (kept at its first change during that pass).
    uint64_t _activityChangedAt = 0;
    bool _activeAtPassStart = false;
    // Recomputes active-in-hierarchy for this subtree and runs the hooks that the change implies.
    void RefreshActive(bool parentActive);
    void CollectActiveChanges(bool parentActive, std::vector<Ref<SceneObject>>& changed);

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;  // set once placed in the scene
    bool _destroying = false;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::shared_ptr<PrefabAsset> _prefabSource;
    const void* _prefabNode = nullptr;
};

template <class T>
T* Component::GetComponent() const {
    return _owner ? _owner->GetComponent<T>() : nullptr;
}

}  // namespace engine
