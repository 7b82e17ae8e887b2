/*
 * Takes in the objects a pool gives up and lets Update destroy them through their own scene.
 */
#include "foundation/pool/GameObjPoolCleaner.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace Extension::Pool {

ENGINE_REGISTER_COMPONENT(GameObjPoolCleaner);

void GameObjPoolCleaner::AddToDestroyList(engine::SceneObject* go) {
    if (go && go->IsAlive()) _destroyList.emplace_back(go);
}

void GameObjPoolCleaner::AddToDestroyList(std::vector<engine::Ref<engine::SceneObject>>* gos) {
    if (!gos) return;
    while (!gos->empty()) {
        _destroyList.push_back(gos->back());
        gos->pop_back();
    }
}

void GameObjPoolCleaner::Update() {
    if (_destroyList.empty()) return;
    engine::Ref<engine::SceneObject> go = _destroyList.back();
    _destroyList.pop_back();
    // An object destroyed since it was queued reads as null; its entry still uses up this frame's
    // turn.
    if (engine::SceneObject* obj = go.Get()) obj->GetScene()->Destroy(obj);
}

}  // namespace Extension::Pool
