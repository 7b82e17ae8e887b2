#include "screens/UIManager.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"

ENGINE_REGISTER_COMPONENT(UIManager);

namespace {
// The navigator of the lower layers is this manager, looked up as its own Instance() does.
const bool kNavigatorInstalled = (ScreenNavigator::SetLookup([]() -> ScreenNavigator* { return UIManager::Instance(); }), true);
}  // namespace

void UIManager::Deserialize(engine::FieldReader& r) {
    MonoSingleton<UIManager>::Deserialize(r);
    r.ComponentRefs("UIList", UIList);
    r.Field("ScreenPrefabs", ScreenPrefabs);
}

void UIManager::Init() {
    engine::Scene* scene = GetGameObject()->GetScene();
    for (const std::string& name : ScreenPrefabs) {
        std::string resource = PrefabFolder + name;
        auto asset = engine::Prefab::Load(resource);  // logs the file and the problem
        if (!asset) continue;
        engine::SceneObject* obj = engine::Prefab::Instantiate(asset, *scene, GetTransform());
        if (!obj) continue;
        UIBase* ui = obj->GetComponent<UIBase>();
        if (!ui) {
            engine::Log::Errorf("{}: the root object \"{}\" carries no screen component", resource,
                                obj->Name());
            continue;
        }
        UIList.push_back(ui);
    }
    for (auto& ref : UIList)
        if (UIBase* ui = ref.Get()) Register(ui);
}

void UIManager::Register(UIBase* ui) {
    const std::string& name = ui->GetGameObject()->Name();
    auto [it, added] = _uis.emplace(name, ui);
    if (!added && it->second.Get() != ui)
        engine::Log::Errorf("UIManager: two screens are named \"{}\"; {} is not registered", name,
                            ui->GetGameObject()->Path());
}

UIBase* UIManager::GetUI(const std::string& uiname) const {
    auto it = _uis.find(uiname);
    return it == _uis.end() ? nullptr : it->second.Get();
}

std::vector<UIBase*> UIManager::OpenUIList() const {
    std::vector<UIBase*> out;
    for (auto& r : _OpenUIList)
        if (UIBase* ui = r.Get()) out.push_back(ui);
    return out;
}

void UIManager::AnnounceTop() {
    // A screen destroyed while open leaves the stack.
    std::erase_if(_OpenUIList, [](const engine::Ref<UIBase>& r) { return !r; });
    if (!_OpenUIList.empty()) _OpenUIList.back()->SendAwardBtnOpen();
}

void UIManager::Open(const std::string& uiname) {
    UIBase* ui = GetUI(uiname);
    if (!ui) {
        engine::Log::Error("Can't find ui with name:" + uiname);
        return;
    }
    ui->GetGameObject()->SetActive(true);
    if (std::find(_openedList.begin(), _openedList.end(), uiname) == _openedList.end()) {
        ui->Init();
        _openedList.push_back(uiname);
    }
    ui->Open();
    if (std::find(_OpenUIList.begin(), _OpenUIList.end(), engine::Ref<UIBase>(ui)) == _OpenUIList.end()) {
        _OpenUIList.push_back(ui);
        AnnounceTop();
    }
}

void UIManager::Close(const std::string& uiname) {
    UIBase* ui = GetUI(uiname);
    if (!ui) {
        engine::Log::Error("Can't find ui with name:" + uiname);
        return;
    }
    auto it = std::find(_OpenUIList.begin(), _OpenUIList.end(), engine::Ref<UIBase>(ui));
    if (it != _OpenUIList.end()) {
        _OpenUIList.erase(it);
        AnnounceTop();
    }
    ui->GetGameObject()->SetActive(false);
    ui->Close();
}

bool UIManager::Back() {
    // A snapshot: a back action may open or close screens.
    std::vector<UIBase*> open = OpenUIList();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->OnBack()) return true;
    return false;
}

bool UIManager::IsOpening(const std::string& uiname) const {
    UIBase* ui = GetUI(uiname);
    return ui && ui->GetGameObject()->ActiveSelf();
}

void UIManager::OnApplicationPause(bool pause) {
    if (!pause) AnnounceTop();
}
