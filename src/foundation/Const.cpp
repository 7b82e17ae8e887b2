/*
 * Looks up the layer number through a function-local static, avoiding repeated name searches.
 */
#include "foundation/Const.h"

#include "platform/scene/Layers.h"

int Const::LayerName::iLevelTarget() {
    static const int layer = engine::Layers::NameToLayer(LevelTarget);
    return layer;
}
