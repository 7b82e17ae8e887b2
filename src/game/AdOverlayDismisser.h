#pragma once
#include <string>

#include "platform/math/Vector2.h"

namespace engine {
class Scene;
}

namespace carom {

// What a player does when an interstitial, a rewarded ad or the rating dialog comes up: waits
// until its close button is there and taps it (the rating dialog's "Not now"), through the real
// input path (touch 0 down in one frame, up in the next, at the button's centre on screen).
// Used by the autoplay bot before each shot.
class AdOverlayDismisser {
public:
    explicit AdOverlayDismisser(engine::Scene& scene) : _scene(scene) {}

    // Once per frame, after the input's BeginFrame() and before the scene steps. True while an
    // overlay is up: the caller then feeds no input of its own this frame.
    bool BeforeFrame();
    // Overlays dismissed so far.
    int Dismissed() const { return _dismissed; }
    // Path of the button to tap below the overlay's root, or empty while it cannot be pressed yet.
    static std::string ButtonPath(int overlayKind, bool closeShown);

private:
    engine::Scene& _scene;
    bool _pressed = false;
    engine::Vector2 _at;
    int _dismissed = 0;
};

}  // namespace carom
