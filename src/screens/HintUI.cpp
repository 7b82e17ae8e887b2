/*
 * Shows posted messages in a single bubble and hides it by timer. HintManager::OnAddHint leads to
 * AddHint, which shows the text and restarts the one hide timer; the timer leads back to HideHint.
 */
#include "screens/HintUI.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "foundation/HintManager.h"

ENGINE_REGISTER_COMPONENT(HintUI);

void HintUI::Deserialize(engine::FieldReader& r) {
    UIBase::Deserialize(r);
    r.ObjectRef("HintItemObj", HintItemObj);
    r.ComponentRef("Content", Content);
}

void HintUI::Awake() {
    engine::Ref<HintUI> self(this);
    // Made once, since AddHint and OnDestroy need this same handle to cancel a running timer.
    _hideTimer = Scheduler::OnScheduler([self] {
        if (HintUI* h = self.Get()) h->HideHint();
    });
}

void HintUI::Init() {
    engine::Ref<HintUI> self(this);
    HintManager::OnAddHint = [self](const std::string& str) {
        if (HintUI* h = self.Get()) h->AddHint(str);
    };
}

void HintUI::OnDestroy() {
    Scheduler::Instance().RemoveTimer(_hideTimer);
}

void HintUI::HideHint() {
    if (engine::SceneObject* o = HintItemObj.Get()) o->SetActive(false);
    isShowing = false;
}

void HintUI::AddHint(const std::string& str) {
    hintList.push_back(str);
    HideHint();
    if (hintList.empty()) return;
    if (engine::ui::Text* t = Content.Get()) t->SetText(hintList.front());
    if (engine::SceneObject* o = HintItemObj.Get()) o->SetActive(true);
    hintList.erase(hintList.begin());
    // Without this the old timer would cut the new message short: posted at 0.6 s after another,
    // it would vanish at 1.0 s instead of 1.6 s.
    Scheduler::Instance().RemoveTimer(_hideTimer);
    Scheduler::Instance().AddTimer(ShowSeconds, false, _hideTimer);
    isShowing = true;
}
