#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace GameLogic {

// A level-building aid: splits a centre-pivoted block into PieceCount.x × .y × .z copies of itself
// under the same parent, each scaled to one cell of the block and placed on its cell. The block
// itself stays as it is. Nothing in the game calls Cut.
//
// Prefab field: "PieceCount" ([x, y, z]).
class CutIntoPieces : public engine::Behaviour {
public:
    engine::Vector3 PieceCount{1.0f, 1.0f, 1.0f};
    bool HasCut = false;

    void Deserialize(engine::FieldReader& r) override;

    void Cut();
    void SetOri();

private:
    engine::Ref<engine::SceneObject> _oriGo;
    engine::Vector3 _oriScale;
    engine::Vector3 _toScale;
};

}  // namespace GameLogic
