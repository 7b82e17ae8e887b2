/*
 * Files components under one type and hands them out in hierarchy order, re-filtering and
 * re-sorting only when the hierarchy stamp has moved or a member was added.
 */
#include "platform/scene/TypeRegistry.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace engine {

void TypeRegistry::Offer(Component* c, bool matches) {
    if (((c->_registryBits | c->_registryMisses) & _bit) != 0) return;
    // A component's type never changes: a miss is remembered.
    if (!matches) {
        c->_registryMisses |= _bit;
        return;
    }
    c->_registryBits |= _bit;
    _members.emplace_back(c);
    // Drops the cached view so the new member shows up even under an unchanged stamp; this needs
    // real hierarchy stamps to be non-zero.
    _viewStamp = 0;
}

const std::vector<Component*>& TypeRegistry::Members(uint64_t built, uint64_t hierarchy) {
    if (hierarchy == _viewStamp) return _view;
    _view.clear();
    std::erase_if(_members, [&](const Ref<Component>& r) {
        Component* c = r.Get();
        if (!c) return true;  // destroyed
        // A component outside list `built` carries a stale index and would sort wrongly.
        if (c->_activeListStamp == built && c->GetGameObject()->ActiveInHierarchy()) _view.push_back(c);
        return false;
    });
    std::sort(_view.begin(), _view.end(),
              [](const Component* a, const Component* b) { return a->_activeListIndex < b->_activeListIndex; });
    _viewStamp = hierarchy;
    return _view;
}

}  // namespace engine
