#pragma once
#include "platform/scene/Behaviour.h"

// Base of every screen. A screen is a scene object registered with UIManager under its object's
// name; the manager shows and hides it and calls these hooks (each empty here):
//   Init              once, on the first opening, after the object was shown and before Open;
//                     wire buttons, cache managers, subscribe to long-lived events
//   Open              on every opening (also of a screen already open); refresh the contents
//   Close             on every closing; undo what Open subscribed
//   SendAwardBtnOpen  announce the rewarded-ad buttons the screen shows to the ad layer; called
//                     whenever the screen becomes the top of the open stack
// A screen that subscribes in Init unsubscribes in OnDestroy.
class UIBase : public engine::Behaviour {
public:
    virtual void Init() {}
    virtual void Open() {}
    virtual void Close() {}
    virtual void SendAwardBtnOpen() {}
};
