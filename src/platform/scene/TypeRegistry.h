#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class Component;

// The components of one type (or derived) in one scene, for lookups that frame code makes every
// frame (cameras, lights, renderers, canvases, selectables, ...). Kept by the component lifecycle:
// a component is offered when it is attached and whenever its object becomes active in the
// hierarchy; destroyed components drop out by their handles. Members() yields exactly what
// Scene::FindObjectsOfType<T>() yields (live components on objects active in the hierarchy,
// whatever their enabled state) in the same order (depth-first hierarchy order), by reading the
// position each component got in the scene's cached list of active components. That list is
// rebuilt only when the hierarchy changed, and the hook passes need it anyway, so no lookup walks
// the scene or casts every component.
class TypeRegistry {
public:
    using Matcher = bool (*)(const Component*);

    // `bit` is this registry's flag in Component's membership bits (one per registry of a scene).
    TypeRegistry(const void* key, Matcher matches, uint64_t bit) : _key(key), _matches(matches), _bit(bit) {}

    const void* Key() const { return _key; }
    Matcher GetMatcher() const { return _matches; }
    uint64_t Bit() const { return _bit; }
    // Whether `c` is of this registry's type (a cast; the scene caches it per dynamic type).
    bool Matches(const Component* c) const { return _matches(c); }
    // Adds `c` if it is not a member yet and `matches` (what Matches(c) says), or remembers the
    // miss, so that objects activated again and again (pooled effects) are not looked at again.
    void Offer(Component* c, bool matches);
    // The members in the active list built under `built` (its build number) whose objects are
    // active in the hierarchy, in the list's order. The result is cached while `hierarchy` (the
    // scene's HierarchyStamp) stays the same.
    const std::vector<Component*>& Members(uint64_t built, uint64_t hierarchy);

    // Members() as T*, read in place (Scene::ComponentsOfTypeInPlace).
    template <class T>
    struct View {
        struct Iterator {
            std::vector<Component*>::const_iterator at;
            T* operator*() const { return static_cast<T*>(*at); }
            Iterator& operator++() {
                ++at;
                return *this;
            }
            bool operator==(const Iterator&) const = default;
        };
        const std::vector<Component*>* members;
        Iterator begin() const { return {members->begin()}; }
        Iterator end() const { return {members->end()}; }
        size_t size() const { return members->size(); }
        bool empty() const { return members->empty(); }
    };

private:
    const void* _key;
    Matcher _matches;
    uint64_t _bit;
    std::vector<Ref<Component>> _members;  // any order; may hold inactive and destroyed ones
    std::vector<Component*> _view;
    uint64_t _viewStamp = 0;
};

}  // namespace engine
