#pragma once
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"

namespace Extension::Pool {

class GameObjPoolCleaner;

// Pre-instantiated copies of one template, kept asleep in a shared dormant container and handed
// out on demand. The container is the inactive child "Container" of the root "GameObjPool" (made on
// first use in the active scene, with the sibling "Cleaner" carrying the GameObjPoolCleaner):
// everything inside it is inactive in the hierarchy while keeping its own active flag, so moving an
// object out wakes it and moving it back puts it to sleep.
class GameObjPool {
public:
    // Position of pooled objects, far from any level.
    static constexpr engine::Vector3 ParkPosition{-10000.0f, 0.0f, 0.0f};

    // The pool's own template copy is instantiated from `temp` into the container, then `maxCount`
    // copies of it. Throws std::invalid_argument for a missing template and std::runtime_error when
    // the template cannot be instantiated.
    GameObjPool(const std::shared_ptr<engine::PrefabAsset>& temp, int maxCount);
    // The same from a scene object, copied with engine::Prefab::Clone.
    GameObjPool(const engine::SceneObject* temp, int maxCount);
    GameObjPool(const GameObjPool&) = delete;
    GameObjPool& operator=(const GameObjPool&) = delete;

    // The most recently recycled object, still inside the container (the caller re-parents it,
    // which wakes it). With an empty stack: a new copy when `createIfEmpty`, else null (nothing is
    // counted). A pooled object destroyed meanwhile is replaced by a new copy when `createIfEmpty`,
    // else null.
    engine::SceneObject* Spawn(bool createIfEmpty);
    // Puts `obj` back: into the container at ParkPosition, on top of the stack. False for a null or
    // destroyed object. When the stack already holds MaxCount() objects the mark rises by one: the
    // pool grows to the largest number ever outstanding and never discards. Recycling the same
    // object twice pushes it twice; callers prevent that.
    bool Recycle(engine::SceneObject* obj);
    // Hands the template copy and every pooled object to the cleaner.
    void ClearPool();

    int MaxCount() const { return mMaxCount; }
    int SpawnedCount() const { return mSpawnedCount; }
    size_t PooledCount() const { return mPool.size(); }
    engine::SceneObject* Templete() const { return mTemplete.Get(); }

    // The shared container and cleaner of the active scene, created on first use.
    static engine::Transform* PoolContainer();
    static GameObjPoolCleaner* PoolCleaner();

private:
    void Fill(int maxCount);
    engine::SceneObject* MakeCopy();

    std::vector<engine::Ref<engine::SceneObject>> mPool;  // a stack: the back is handed out first
    int mMaxCount = 0;
    int mSpawnedCount = 0;
    engine::Ref<engine::SceneObject> mTemplete;
};

}  // namespace Extension::Pool
