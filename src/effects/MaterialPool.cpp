/*
 * Hands out clones of a private template from a stack and takes them back up to a cap.
 */
#include "effects/MaterialPool.h"

#include "platform/render/Material.h"

namespace GameLogic {

MaterialPool::MaterialPool(const std::shared_ptr<engine::Material>& temp, int maxCount) : mMaxCount(maxCount) {
    mTemplete = temp ? temp->Clone() : std::make_shared<engine::Material>(engine::EShaderKind::Lit);
    for (int i = 0; i < maxCount; ++i) mPool.push_back(NewCopy());
}

std::shared_ptr<engine::Material> MaterialPool::NewCopy() const {
    // ClearPool drops the template; copies made after that are default Lit materials.
    return mTemplete ? mTemplete->Clone() : std::make_shared<engine::Material>(engine::EShaderKind::Lit);
}

std::shared_ptr<engine::Material> MaterialPool::Spawn(bool createIfEmpty) {
    std::shared_ptr<engine::Material> m;
    if (!mPool.empty()) {
        m = std::move(mPool.back());
        mPool.pop_back();
        if (!m && createIfEmpty) m = NewCopy();
    } else if (createIfEmpty) {
        m = NewCopy();
    } else {
        return nullptr;
    }
    if (m) ++mSpawnedCount;
    return m;
}

bool MaterialPool::Recycle(std::shared_ptr<engine::Material> obj) {
    if (!obj) return false;
    // Counted before the cap is checked, so a material that a full stack refuses still counts as
    // returned.
    --mSpawnedCount;
    if (static_cast<int>(mPool.size()) < mMaxCount || mMaxCount <= 0) {
        // The material goes back as it is, with its last colour, so whoever spawns it next must
        // set what it needs.
        mPool.push_back(std::move(obj));
        return true;
    }
    return false;
}

void MaterialPool::ClearPool() {
    mTemplete.reset();
    mPool.clear();
}

}  // namespace GameLogic
