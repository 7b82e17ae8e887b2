#pragma once
#include <string>
#include <vector>

#include "foundation/Scheduler.h"
#include "screens/UIBase.h"

namespace engine::ui {
class Text;
}

// The hint bubble: one short message at a time for one second of game time. A new message
// replaces the one on screen at once and gets its own full second. Installs HintManager::OnAddHint
// when set up, so any part of the game can post messages. Never closed.
//
// Scene data: "HintItemObj" (the bubble's object), "Content" (its label) — paths inside the
// screen.
class HintUI : public UIBase {
public:
    static constexpr const char* NAME = "HintUI";
    static constexpr float ShowSeconds = 1.0f;

    engine::Ref<engine::SceneObject> HintItemObj;
    engine::Ref<engine::ui::Text> Content;
    bool isShowing = false;
    std::vector<std::string> hintList;

    void Init() override;
    void AddHint(const std::string& str);

    void Awake() override;
    void OnDestroy() override;
    void Deserialize(engine::FieldReader& reader) override;

private:
    void HideHint();
    // The one hide timer, kept so that a new message can cancel it. A lambda over a handle: the
    // scheduler outlives the screen.
    Scheduler::OnScheduler _hideTimer;
};
