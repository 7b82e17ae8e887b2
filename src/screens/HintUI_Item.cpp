/*
 * Only loads the label reference from scene data; it has no behaviour of its own.
 */
#include "screens/HintUI_Item.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Text.h"

ENGINE_REGISTER_COMPONENT(HintUI_Item);

void HintUI_Item::Deserialize(engine::FieldReader& r) {
    engine::Behaviour::Deserialize(r);
    r.ComponentRef("Txt_Content", Txt_Content);
}
