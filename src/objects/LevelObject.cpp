/*
 * Fills in the renderer, shared material and level manager that a level piece works with; a
 * renderer already set is kept, otherwise the hierarchy is searched.
 */
#include "objects/LevelObject.h"

#include "level/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"

namespace GameLogic {

void LevelObject::Reset() { Renderer = GetGameObject()->GetComponentInChildren<engine::MeshRenderer>(true); }

void LevelObject::Awake() {
    if (!Renderer) Renderer = GetGameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    if (!Renderer) {
        engine::Log::Warning("LevelObject cant get MeshRenderer comp :" + GetGameObject()->Name());
        // InitColor and mLevelManager stay null on this path, so subclasses must test them.
        return;
    }
    mLevelManager = LevelManager::Instance();
    InitColor = Renderer->SharedMaterial();
}

}  // namespace GameLogic
