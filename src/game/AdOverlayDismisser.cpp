/*
 * Closes a publisher overlay by tapping its button through the input system, as a finger would.
 * BeforeFrame works in two steps: one call finds the button and sends the touch down, the next
 * sends the touch up and counts the dismissal. It returns true while an overlay is up or a tap is
 * being finished, and false when there is nothing to do.
 */
#include "game/AdOverlayDismisser.h"

#include "platform/input/Input.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPointerInput.h"

namespace carom {

std::string AdOverlayDismisser::ButtonPath(int overlayKind, bool closeShown) {
    switch (static_cast<engine::PublisherSdk::EOverlay>(overlayKind)) {
        case engine::PublisherSdk::EOverlay::Rate: return "Dialog/NotNow";
        case engine::PublisherSdk::EOverlay::Rewarded:
        case engine::PublisherSdk::EOverlay::Interstitial: return closeShown ? "Close" : "";
        default: return "";
    }
}

bool AdOverlayDismisser::BeforeFrame() {
    engine::Input& input = _scene.GetInput();
    engine::PublisherSdk* sdk = engine::PublisherSdk::Find();
    bool up = sdk && sdk->Overlay() != engine::PublisherSdk::EOverlay::None;
    // Tested before up, so the finger is lifted even if the overlay has vanished since the press.
    if (_pressed) {
        // The second half of the tap; the overlay closes inside this frame's UI update.
        input.TouchUp(0, _at);
        _pressed = false;
        ++_dismissed;
        return true;
    }
    if (!up) return false;
    if (input.TouchCount() > 0) return true;  // a finger is still down: wait for it to lift
    std::string path = ButtonPath(static_cast<int>(sdk->Overlay()), sdk->CloseButtonShown());
    engine::SceneObject* root = sdk->OverlayObject();
    engine::Transform* button = root && !path.empty() ? root->GetTransform()->Find(path) : nullptr;
    // An ad whose close button is not shown yet ends here too, and the next call looks again.
    if (!button || !button->GetGameObject()->ActiveInHierarchy()) return true;
    auto* rect = button->GetGameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect || !rect->IsLaidOut()) return true;  // laid out by the UI's next update
    engine::Vector2 centre = rect->ScreenRect().Center();
    _at = engine::ui::UIPointerInput::ToInput(input, centre);
    input.TouchDown(0, _at);
    _pressed = true;
    return true;
}

}  // namespace carom
