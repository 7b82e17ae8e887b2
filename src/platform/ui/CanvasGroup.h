#pragma once
#include "platform/scene/Component.h"

namespace engine::ui {

// Applies to its object and everything below it: `alpha` multiplies the alpha of every graphic,
// `interactable` false makes buttons and toggles inert, `blocksRaycasts` false takes the subtree
// out of the hit test (it can neither be clicked nor count as "pointer over UI").
//
// Prefab fields: "alpha", "interactable", "blocksRaycasts".
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }

    void Deserialize(FieldReader& reader) override;

    // Product of the alphas of every enabled group on `obj` and its ancestors.
    static float AlphaOf(const SceneObject* obj);
    // False when an enabled group on `obj` or an ancestor is not interactable.
    static bool InteractableOf(const SceneObject* obj);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine::ui
