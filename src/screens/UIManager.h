#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MonoSingleton.h"
#include "foundation/ScreenNavigator.h"
#include "screens/UIBase.h"

namespace engine {
struct PrefabAsset;
}

// The registry of screens and the stack of the open ones. Screens are opened and closed only by
// name through it.
//
// Scene data: "UIList" (paths of screens inside the manager's own prefab) and "ScreenPrefabs"
// (names of screen prefabs, "Prefabs/UI/<name>", children of the manager's object in that order,
// after the UIList entries). The manager's object is the canvas root of the screens. Screens
// register under the name of their scene object (the prefab's root node), which must be unique.
//
// A screen of ScreenPrefabs is built the first time it is asked for by name (GetUI, Open, Close),
// hidden as every screen starts, at the place among its siblings it would hold had all been
// built at Init: a hidden screen runs nothing, so one built late looks and behaves as one built
// early, and a session never pays for the screens it does not open. Until then it is not in the
// scene (a path lookup does not find it) and IsOpening answers false. A prefab whose root node
// has no name is built at Init, so its problem is reported at start-up.
//
// The top of the stack (the last opened screen still open) announces its rewarded-ad buttons
// whenever it becomes the top and whenever the app returns from the background.
//
// It is the ScreenNavigator of the layers below the screens.
class UIManager : public MonoSingleton<UIManager>, public ScreenNavigator {
public:
    static constexpr const char* PrefabFolder = "Prefabs/UI/";

    std::vector<engine::Ref<UIBase>> UIList;
    std::vector<std::string> ScreenPrefabs;

    // Registers every screen of UIList and the names of the ScreenPrefabs, loaded but not built.
    void Init() override;
    // Unknown name: logs "Can't find ui with name:<name>" and changes nothing.
    void Open(const std::string& uiname) override;
    void Close(const std::string& uiname) override;
    // The back key: offered to the open screens from the top of the stack down until one uses it
    // (UIBase::OnBack). False when none did.
    bool Back();
    // Registered and its object itself active (also when shown by other means than Open).
    bool IsOpening(const std::string& uiname) const override;

    void OnApplicationPause(bool pause) override;
    void Deserialize(engine::FieldReader& reader) override;

    // The registered screen, built now if it was not yet (see above), or null.
    UIBase* GetUI(const std::string& uiname);
    template <class T>
    T* GetUI() {
        return dynamic_cast<T*>(GetUI(T::NAME));
    }
    // The registered screen if it is built, or null; never builds one.
    UIBase* BuiltUI(const std::string& uiname) const;
    // Open screens, oldest first; the last is the top.
    std::vector<UIBase*> OpenUIList() const;
    const std::vector<std::string>& OpenedList() const { return _openedList; }

private:
    // A screen of ScreenPrefabs, in list order; `object` once built.
    struct ScreenSlot {
        std::string resource;
        std::shared_ptr<engine::PrefabAsset> asset;
        engine::Ref<engine::SceneObject> object;
    };

    void Register(UIBase* ui);
    void Register(const std::string& name, size_t slot);
    // Builds the slot's screen at its sibling place; null (logged) when it cannot be built.
    UIBase* BuildSlot(size_t slot);
    size_t SiblingIndexOf(size_t slot) const;
    void AnnounceTop();

    std::vector<ScreenSlot> _slots;
    size_t _firstScreenIndex = 0;  // children of the manager's object before the first slot
    std::map<std::string, size_t> _unbuilt;  // screen name -> slot, until built
    std::map<std::string, engine::Ref<UIBase>> _uis;
    std::vector<std::string> _openedList;
    std::vector<engine::Ref<UIBase>> _OpenUIList;
};
