#pragma once
#include <map>
#include <string>
#include <vector>

#include "foundation/MonoSingleton.h"
#include "foundation/ScreenNavigator.h"
#include "screens/UIBase.h"

// The registry of screens and the stack of the open ones. Screens are opened and closed only by
// name through it.
//
// Scene data: "UIList" (paths of screens inside the manager's own prefab) and "ScreenPrefabs"
// (names of screen prefabs, "Prefabs/UI/<name>", instantiated under the manager's object at
// Init, in order, after the UIList entries). The manager's object is the canvas root of the
// screens. Screens register under the name of their scene object, which must be unique.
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

    // Builds the screens of ScreenPrefabs and registers every screen of UIList.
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

    // The registered screen, or null.
    UIBase* GetUI(const std::string& uiname) const;
    template <class T>
    T* GetUI() const {
        return dynamic_cast<T*>(GetUI(T::NAME));
    }
    // Open screens, oldest first; the last is the top.
    std::vector<UIBase*> OpenUIList() const;
    const std::vector<std::string>& OpenedList() const { return _openedList; }

private:
    void Register(UIBase* ui);
    void AnnounceTop();

    std::map<std::string, engine::Ref<UIBase>> _uis;
    std::vector<std::string> _openedList;
    std::vector<engine::Ref<UIBase>> _OpenUIList;
};
