#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"

namespace Extension::Pool {

// Destroys discarded pool content spread over frames: at most one object per frame, the most
// recently queued first.
class GameObjPoolCleaner : public engine::Behaviour {
public:
    // Queues `go` unless it is null or already destroyed.
    void AddToDestroyList(engine::SceneObject* go);
    // Moves every object of `gos` onto the queue, popping it; `gos` ends up empty. Null is ignored.
    void AddToDestroyList(std::vector<engine::Ref<engine::SceneObject>>* gos);

    void Update() override;

    size_t PendingCount() const { return _destroyList.size(); }

private:
    std::vector<engine::Ref<engine::SceneObject>> _destroyList;  // a stack: the back goes first
};

}  // namespace Extension::Pool
