/*
 * Hands out copies of a template from a stack and parks returned ones in a container shared by the
 * pools of the active scene. Statics finds or builds that container and its cleaner; the
 * constructors put the template copy there and only note how many copies are owed. Spawn tries the
 * stack, then the owed copies, then an extra one, while Recycle pushes objects back. After
 * ClearPool new copies are possible only until the cleaner has destroyed the template.
 */
#include "foundation/pool/GameObjPool.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/pool/GameObjPoolCleaner.h"
#include "platform/scene/Scene.h"

namespace Extension::Pool {

namespace {
// The cache outlives scenes, so it holds Refs, which read as null once their objects are
// destroyed.
struct PoolStatics {
    engine::Scene* scene = nullptr;
    engine::Ref<engine::SceneObject> container;
    engine::Ref<GameObjPoolCleaner> cleaner;
};

// Finds or builds "/GameObjPool" with its "Container" and "Cleaner" in the active scene. Redone
// when the scene changes or the objects are gone.
PoolStatics& Statics() {
    static PoolStatics s;
    engine::Scene* scene = engine::Scene::Active();
    if (!scene) throw std::logic_error("GameObjPool: no active scene");
    if (s.scene == scene && s.container && s.cleaner) return s;
    s.scene = scene;
    engine::SceneObject* root = scene->Find("/GameObjPool");
    if (!root) {
        root = scene->CreateObject("GameObjPool");
        engine::SceneObject* container = scene->CreateObject("Container", root->GetTransform());
        // Has to be inactive before copies are put in, or they would wake here. The cleaner is a
        // sibling, not a child, because its Update must keep running.
        container->SetActive(false);
        engine::SceneObject* cleaner = scene->CreateObject("Cleaner", root->GetTransform());
        cleaner->AddComponent<GameObjPoolCleaner>();
    }
    engine::Transform* container = root->GetTransform()->Find("Container");
    engine::Transform* cleaner = root->GetTransform()->Find("Cleaner");
    if (!container || !cleaner || !cleaner->GetGameObject()->GetComponent<GameObjPoolCleaner>())
        throw std::logic_error("GameObjPool: \"/GameObjPool\" needs the children \"Container\" and \"Cleaner\"");
    s.container = container->GetGameObject();
    s.cleaner = cleaner->GetGameObject()->GetComponent<GameObjPoolCleaner>();
    return s;
}
}  // namespace

engine::Transform* GameObjPool::PoolContainer() { return Statics().container->GetTransform(); }

GameObjPoolCleaner* GameObjPool::PoolCleaner() { return Statics().cleaner.Get(); }

GameObjPool::GameObjPool(const std::shared_ptr<engine::PrefabAsset>& temp, int maxCount) : mMaxCount(maxCount) {
    if (!temp) throw std::invalid_argument("GameObjPool: the template is missing");
    engine::Transform* container = PoolContainer();
    mTemplete = engine::Prefab::Instantiate(temp, *container->GetGameObject()->GetScene(), container);
    if (!mTemplete) throw std::runtime_error("GameObjPool: template \"" + temp->name + "\" could not be instantiated");
    // A negative maxCount owes nothing; unclamped, it would become a huge size in PooledCount.
    mOwed = std::max(0, maxCount);
}

GameObjPool::GameObjPool(const engine::SceneObject* temp, int maxCount) : mMaxCount(maxCount) {
    if (!temp || !temp->IsAlive()) throw std::invalid_argument("GameObjPool: the template is missing");
    engine::Transform* container = PoolContainer();
    mTemplete = engine::Prefab::Clone(*temp, *container->GetGameObject()->GetScene(), container);
    mOwed = std::max(0, maxCount);
}

engine::SceneObject* GameObjPool::MakeCopy() {
    engine::SceneObject* templete = mTemplete.Get();
    if (!templete) throw std::runtime_error("GameObjPool: the template copy was destroyed");
    engine::Transform* container = PoolContainer();
    ++mBuilt;
    return engine::Prefab::Clone(*templete, *container->GetGameObject()->GetScene(), container);
}

engine::SceneObject* GameObjPool::Spawn(bool createIfEmpty) {
    engine::SceneObject* obj = nullptr;
    if (!mPool.empty()) {
        obj = mPool.back().Get();
        mPool.pop_back();
        // The stacked object was destroyed elsewhere. Its replacement leaves mOwed alone, because
        // the popped entry already accounts for it.
        if (!obj) {
            if (!createIfEmpty) return nullptr;
            obj = MakeCopy();
        }
    } else if (mOwed > 0) {
        obj = MakeCopy();
        --mOwed;
    } else {
        if (!createIfEmpty) return nullptr;
        obj = MakeCopy();
    }
    ++mSpawnedCount;
    return obj;
}

bool GameObjPool::Recycle(engine::SceneObject* obj) {
    if (!obj || !obj->IsAlive()) return false;
    --mSpawnedCount;
    // PooledCount includes owed copies, and the test comes before the push. With maxCount 2 and
    // three objects out, the first two returns find 0 and 1 pooled; the third finds 2 and raises
    // the mark to 3. A maxCount of 0 or less stays as it is.
    if (static_cast<int>(PooledCount()) >= mMaxCount && mMaxCount > 0) ++mMaxCount;
    obj->GetTransform()->SetParent(PoolContainer());
    obj->GetTransform()->SetPosition(ParkPosition);
    mPool.emplace_back(obj);
    return true;
}

void GameObjPool::ClearPool() {
    GameObjPoolCleaner* cleaner = PoolCleaner();
    // Queued first, the template is destroyed after the pooled objects, because the cleaner works
    // from the back of its list.
    cleaner->AddToDestroyList(mTemplete.Get());
    cleaner->AddToDestroyList(&mPool);
    mOwed = 0;
}

}  // namespace Extension::Pool
