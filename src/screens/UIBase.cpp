/*
 * Reads the optional back button and presses it for the back key; without one, OnBack returns
 * false and UIManager::Back tries the next screen.
 */
#include "screens/UIBase.h"

#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

void UIBase::Deserialize(engine::FieldReader& r) {
    engine::Behaviour::Deserialize(r);
    r.ComponentRef("BackButton", BackButton);
}

bool UIBase::OnBack() {
    engine::ui::Button* b = BackButton.Get();
    if (!b) return false;
    if (b->GetGameObject()->ActiveInHierarchy()) b->Click();
    return true;
}
