/*
 * Fills a block's volume with a grid of scaled clones of the block. Cut records the original scale
 * through SetOri, derives the cell size and the first cell's centre, then clones once per cell.
 */
#include "objects/CutIntoPieces.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(CutIntoPieces);

void CutIntoPieces::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    r.Field("PieceCount", PieceCount);
    r.Field("HasCut", HasCut);
}

void CutIntoPieces::SetOri() {
    _oriGo = GetGameObject();
    _oriScale = GetTransform()->LocalScale();
}

void CutIntoPieces::Cut() {
    if (HasCut) return;
    SetOri();
    // Set before the count is checked, so a call with a zero or negative PieceCount also uses up
    // the one cut.
    HasCut = true;
    engine::Transform* t = GetTransform();
    engine::Vector3 s = t->LocalScale();
    if (PieceCount.x <= 0.0f || PieceCount.y <= 0.0f || PieceCount.z <= 0.0f) return;
    _toScale = {s.x / PieceCount.x, s.y / PieceCount.y, s.z / PieceCount.z};
    // Steps from the block's centre to its low corner, then half a cell back in: a block 4 wide at
    // 0 cut in 2 has cells 2 wide, centred at -1 and 1.
    engine::Vector3 first = t->LocalPosition() - _oriScale * 0.5f + _toScale / 2.0f;
    engine::Scene* scene = GetGameObject()->GetScene();
    for (int x = 0; static_cast<float>(x) < PieceCount.x; ++x)
        for (int y = 0; static_cast<float>(y) < PieceCount.y; ++y)
            for (int z = 0; static_cast<float>(z) < PieceCount.z; ++z) {
                engine::SceneObject* piece = engine::Prefab::Clone(*GetGameObject(), *scene, t->Parent());
                if (!piece) continue;
                piece->GetTransform()->SetLocalScale(_toScale);
                // Makes the piece active even when the block it was cloned from is not.
                piece->SetActive(true);
                piece->GetTransform()->SetLocalPosition(
                    first + engine::Vector3{x * _toScale.x, y * _toScale.y, z * _toScale.z});
                // A copy is a finished piece: cutting it again would split the block twice.
                if (auto* cut = piece->GetComponent<CutIntoPieces>()) cut->HasCut = true;
            }
}

}  // namespace GameLogic
