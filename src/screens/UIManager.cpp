#include "screens/UIManager.h"

#include <algorithm>
#include <utility>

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

namespace {
// The name the prefab's root node gives its object, or null when the document has none.
const std::string* RootName(const engine::PrefabAsset& asset) {
    const nlohmann::json& doc = *asset.doc;
    if (!doc.is_object()) return nullptr;
    auto root = doc.find("root");
    if (root == doc.end() || !root->is_object()) return nullptr;
    auto name = root->find("name");
    return name != root->end() && name->is_string() ? &name->get_ref<const std::string&>() : nullptr;
}
}  // namespace

void UIManager::Init() {
    _firstScreenIndex = GetTransform()->ChildCount();
    std::vector<std::pair<const std::string*, size_t>> named;
    for (const std::string& name : ScreenPrefabs) {
        std::string resource = PrefabFolder + name;
        auto asset = engine::Prefab::Load(resource);  // logs the file and the problem
        if (!asset) continue;
        _slots.push_back({std::move(resource), asset, {}});
        if (const std::string* rootName = RootName(*asset)) named.emplace_back(rootName, _slots.size() - 1);
        else BuildSlot(_slots.size() - 1);  // reports its problem now
    }
    // The scene's own screens first, then the prefabs' in list order: the first of a name wins.
    for (auto& ref : UIList)
        if (UIBase* ui = ref.Get()) Register(ui);
    for (auto& [name, slot] : named) Register(*name, slot);
}

void UIManager::Register(UIBase* ui) {
    const std::string& name = ui->GetGameObject()->Name();
    auto [it, added] = _uis.emplace(name, ui);
    if (!added && it->second.Get() != ui)
        engine::Log::Errorf("UIManager: two screens are named \"{}\"; {} is not registered", name,
                            ui->GetGameObject()->Path());
}

void UIManager::Register(const std::string& name, size_t slot) {
    if (_uis.contains(name) || !_unbuilt.emplace(name, slot).second)
        engine::Log::Errorf("UIManager: two screens are named \"{}\"; {} is not registered", name, _slots[slot].resource);
}

size_t UIManager::SiblingIndexOf(size_t slot) const {
    // Next to the nearest built neighbour in list order, so that the screens keep the list's
    // order among the manager's children whichever was built first.
    engine::Transform* self = GetTransform();
    for (size_t i = slot; i-- > 0;)
        if (engine::SceneObject* o = _slots[i].object.Get(); o && o->GetTransform()->Parent() == self)
            return o->GetTransform()->SiblingIndex() + 1;
    for (size_t i = slot + 1; i < _slots.size(); ++i)
        if (engine::SceneObject* o = _slots[i].object.Get(); o && o->GetTransform()->Parent() == self)
            return o->GetTransform()->SiblingIndex();
    return std::min(_firstScreenIndex, self->ChildCount());
}

UIBase* UIManager::BuildSlot(size_t slot) {
    ScreenSlot& s = _slots[slot];
    engine::Scene* scene = GetGameObject()->GetScene();
    engine::SceneObject* obj = engine::Prefab::Instantiate(s.asset, *scene, GetTransform(), SiblingIndexOf(slot));
    if (!obj) return nullptr;
    s.object = obj;
    UIBase* ui = obj->GetComponent<UIBase>();
    if (!ui) {
        engine::Log::Errorf("{}: the root object \"{}\" carries no screen component", s.resource, obj->Name());
        return nullptr;
    }
    return ui;
}

UIBase* UIManager::GetUI(const std::string& uiname) {
    if (UIBase* ui = BuiltUI(uiname)) return ui;
    auto it = _unbuilt.find(uiname);
    if (it == _unbuilt.end()) return nullptr;
    size_t slot = it->second;
    _unbuilt.erase(it);  // built once: a screen that fails is not tried again
    UIBase* ui = BuildSlot(slot);  // its object carries the root node's name, `uiname`
    if (ui) _uis.emplace(uiname, ui);
    return ui;
}

UIBase* UIManager::BuiltUI(const std::string& uiname) const {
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
    UIBase* ui = BuiltUI(uiname);  // a screen not built yet was never shown
    return ui && ui->GetGameObject()->ActiveSelf();
}

void UIManager::OnApplicationPause(bool pause) {
    if (!pause) AnnounceTop();
}
