#pragma once
#include "platform/scene/Behaviour.h"

namespace engine::ui {
class Button;
}

// Base of every screen. A screen is a scene object registered with UIManager under its object's
// name; the manager shows and hides it and calls these hooks (each empty here):
//   Init              once, on the first opening, after the object was shown and before Open;
//                     wire buttons, cache managers, subscribe to long-lived events
//   Open              on every opening (also of a screen already open); refresh the contents
//   Close             on every closing; undo what Open subscribed
//   SendAwardBtnOpen  announce the rewarded-ad buttons the screen shows to the ad layer; called
//                     whenever the screen becomes the top of the open stack
// A screen that subscribes in Init unsubscribes in OnDestroy.
//
// The back key (Esc on desktop) goes to the open screens from the top of the stack down
// (UIManager::Back); the first whose OnBack answers true has used it.
//
// Scene data shared by every screen: "BackButton" (optional, object path inside the screen): the
// button the back key presses, exactly as a tap would (nothing happens while it is hidden or not
// interactable, as on a closing screen).
class UIBase : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> BackButton;

    virtual void Init() {}
    virtual void Open() {}
    virtual void Close() {}
    virtual void SendAwardBtnOpen() {}
    // Presses BackButton when the screen has one; true when the key was used (a screen with a
    // back button swallows the key even when the button cannot be pressed right now).
    virtual bool OnBack();

    void Deserialize(engine::FieldReader& reader) override;
};
