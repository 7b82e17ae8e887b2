#pragma once
#include <memory>
#include <vector>

namespace engine {
class Material;
}

namespace GameLogic {

// Copies of one template material, handed out and taken back so that the colour fades of a level
// reuse the materials of the previous one. Keeps at most MaxCount() returned materials; surplus
// returns are dropped (destroyed once no renderer holds them).
class MaterialPool {
public:
    // Takes its own copy of `temp` (a default Lit material when null) and fills the stack with
    // `maxCount` copies of it.
    MaterialPool(const std::shared_ptr<engine::Material>& temp, int maxCount);

    // The top of the stack, or a new copy of the template when the stack is empty and
    // `createIfEmpty`; null (and nothing counted) when empty and not `createIfEmpty`.
    std::shared_ptr<engine::Material> Spawn(bool createIfEmpty);
    // False for null. Otherwise counts the return; keeps `obj` (true) while the stack holds fewer
    // than MaxCount() materials or MaxCount() ≤ 0, else drops it (false).
    bool Recycle(std::shared_ptr<engine::Material> obj);
    // Drops the template and every pooled material.
    void ClearPool();

    int MaxCount() const { return mMaxCount; }
    // Materials handed out minus materials returned.
    int SpawnedCount() const { return mSpawnedCount; }
    size_t PooledCount() const { return mPool.size(); }
    const std::shared_ptr<engine::Material>& Templete() const { return mTemplete; }

private:
    std::shared_ptr<engine::Material> NewCopy() const;

    std::vector<std::shared_ptr<engine::Material>> mPool;  // a stack: the back is handed out first
    int mMaxCount = 0;
    int mSpawnedCount = 0;
    std::shared_ptr<engine::Material> mTemplete;
};

}  // namespace GameLogic
