/*
 * Keeps an object's components awake, enabled or disabled in step with its own active flag and its
 * ancestors' state. SetActive and Transform::SetParent both lead to RefreshActive, which settles
 * the whole subtree's new state, reports it to the scene and only then runs hooks. A hook may
 * change the tree again, so the state is read afresh after each one.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene* scene, std::string name) : _scene(scene), _name(std::move(name)), _transform(this) {}

SceneObject::~SceneObject() {
    // Children first, then components, so that no component outlives its object's subtree.
    _transform._children.clear();
    _components.clear();
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> c, std::string typeName) {
    Component* raw = c.get();
    raw->_owner = this;
    raw->_ownerTransform = &_transform;
    _scene->MarkHierarchyChanged(this);
    if (!typeName.empty()) raw->_typeName = std::move(typeName);
    _components.push_back(std::move(c));
    _scene->OfferToRegistries(raw);
    // On an inactive or detached object the component stays asleep until RefreshActive finds the
    // object active.
    if (_activeInHierarchy && !_destroying) {
        _scene->WakeComponent(raw);
        // Awake may have destroyed or disabled the component or deactivated the object, so all
        // three are checked again before OnEnable.
        if (raw->IsAlive() && raw->_enabled && _activeInHierarchy) _scene->EnableComponent(raw);
    }
    return raw;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Transform* p = _transform.Parent();
    // A root has no parent to ask, so being among the scene's roots stands in for an active
    // parent. In a detached tree this is false and nothing turns active.
    bool parentActive = p ? p->GetGameObject()->ActiveInHierarchy() : IsAttached();
    RefreshActive(parentActive);
}

bool SceneObject::IsAttached() const {
    const SceneObject* o = this;
    while (o->_transform.Parent()) o = o->_transform.Parent()->GetGameObject();
    for (auto& r : _scene->Roots())
        if (r.get() == o) return true;
    return false;
}

// Records parents before children, and only objects whose state flips: activating a parent whose
// child has its own flag off records the parent but not that child.
void SceneObject::CollectActiveChanges(bool parentActive, std::vector<Ref<SceneObject>>& changed) {
    bool now = parentActive && _activeSelf && !_destroying;
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        changed.emplace_back(this);
    }
    for (size_t i = 0; i < _transform.ChildCount(); ++i)
        _transform.GetChild(i)->GetGameObject()->CollectActiveChanges(now, changed);
}

void SceneObject::RefreshActive(bool parentActive) {
    // First the whole subtree takes its new state, then the hooks run, parents before children:
    // an Awake or OnEnable sees its whole hierarchy already active, as it will be.
    std::vector<Ref<SceneObject>> changed;
    CollectActiveChanges(parentActive, changed);
    if (!changed.empty()) _scene->ActivityChanged(this, changed);
    // Registries first, so that hooks looking components up see the whole newly active subtree.
    if (_scene->HasRegistries())
        for (auto& ref : changed)
            if (SceneObject* o = ref.Get(); o && o->_activeInHierarchy)
                for (auto& c : o->_components)
                    if (c->IsAlive()) _scene->OfferToRegistries(c.get());
    for (auto& ref : changed) {
        // Null when an earlier hook led to the object's destruction.
        SceneObject* o = ref.Get();
        if (!o) continue;
        bool active = o->_activeInHierarchy;
        // Goes by index because a hook may attach a component to this object, which can reallocate
        // the vector.
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (!c->IsAlive()) continue;
            if (active) {
                if (!o->_activeInHierarchy) break;  // a hook deactivated it again
                _scene->WakeComponent(c);
                if (c->IsAlive() && c->_enabled && o->_activeInHierarchy) _scene->EnableComponent(c);
            } else {
                _scene->DisableComponent(c);
            }
        }
    }
}

bool SceneObject::SubtreeChangedSince(uint64_t changes) const {
    if (_changedBelowAt > changes) return true;
    // Ancestors count only for changes made at themselves. With `changes` at 10, an ancestor whose
    // _changedAt is 12 gives true, while a sibling's change at 12 raises only the ancestor's
    // _changedBelowAt and gives false.
    for (const Transform* t = _transform.Parent(); t; t = t->Parent())
        if (t->GetGameObject()->_changedAt > changes) return true;
    return false;
}

std::string SceneObject::Path() const {
    std::string p = "/" + _name;
    for (const Transform* t = _transform.Parent(); t; t = t->Parent()) p = "/" + t->GetGameObject()->Name() + p;
    return p;
}

}  // namespace engine
