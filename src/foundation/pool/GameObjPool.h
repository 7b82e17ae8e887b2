#pragma once
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"

namespace Extension::Pool {

class GameObjPoolCleaner;

// Copies of one template, kept asleep in a shared dormant container and handed out on demand.
// The pool owes `maxCount` copies from the start but builds each only when it is first handed out:
// a fresh copy is the same whenever it is built (nothing in the container wakes, and recycled
// copies always lie above the owed ones), so a pool filled up front and one filled on demand hand
// out the same objects in the same states, without building copies a run never uses. The container is the inactive child "Container" of the root "GameObjPool" (made on
// first use in the active scene, with the sibling "Cleaner" carrying the GameObjPoolCleaner):
// everything inside it is inactive in the hierarchy while keeping its own active flag, so moving an
// object out wakes it and moving it back puts it to sleep.
class GameObjPool {
public:
    // Position of pooled objects, far from any level.
    static constexpr engine::Vector3 ParkPosition{-10000.0f, 0.0f, 0.0f};

    // The pool's own template copy is instantiated from `temp` into the container; `maxCount`
    // copies of it are owed (built when first spawned). Throws std::invalid_argument for a missing template and std::runtime_error when
    // the template cannot be instantiated.
    GameObjPool(const std::shared_ptr<engine::PrefabAsset>& temp, int maxCount);
    // The same from a scene object, copied with engine::Prefab::Clone.
    GameObjPool(const engine::SceneObject* temp, int maxCount);
    GameObjPool(const GameObjPool&) = delete;
    GameObjPool& operator=(const GameObjPool&) = delete;

    // The most recently recycled object, still inside the container (the caller re-parents it,
    // which wakes it); without one, an owed copy, built now. With an empty stack and nothing owed:
    // a new copy when `createIfEmpty`, else null (nothing is counted). A pooled object destroyed meanwhile is replaced by a new copy when `createIfEmpty`,
    // else null.
    engine::SceneObject* Spawn(bool createIfEmpty);
    // Puts `obj` back: into the container at ParkPosition, on top of the stack. False for a null or
    // destroyed object. When the stack already holds MaxCount() objects the mark rises by one: the
    // pool grows to the largest number ever outstanding and never discards. Recycling the same
    // object twice pushes it twice; callers prevent that.
    bool Recycle(engine::SceneObject* obj);
    // Hands the template copy and every pooled object to the cleaner; owed copies are dropped.
    void ClearPool();

    int MaxCount() const { return mMaxCount; }
    int SpawnedCount() const { return mSpawnedCount; }
    // Objects the stack holds, owed copies included.
    size_t PooledCount() const { return mPool.size() + static_cast<size_t>(mOwed); }
    // Copies built so far (the template copy not counted); for tests and measurements.
    int BuiltCount() const { return mBuilt; }
    engine::SceneObject* Templete() const { return mTemplete.Get(); }

    // The shared container and cleaner of the active scene, created on first use.
    static engine::Transform* PoolContainer();
    static GameObjPoolCleaner* PoolCleaner();

private:
    engine::SceneObject* MakeCopy();

    std::vector<engine::Ref<engine::SceneObject>> mPool;  // a stack: the back is handed out first
    int mMaxCount = 0;
    int mSpawnedCount = 0;
    int mOwed = 0;   // copies counted in the stack but not built yet (below every built one)
    int mBuilt = 0;
    engine::Ref<engine::SceneObject> mTemplete;
};

}  // namespace Extension::Pool
