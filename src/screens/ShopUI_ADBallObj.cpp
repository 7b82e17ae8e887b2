/*
 * Fills a fixed set of cells by position from a list of skins. Init binds the cells and hands an
 * equipped skin found among them to the page, and RefreshObj later redraws the cells from those
 * bindings.
 */
#include "screens/ShopUI_ADBallObj.h"

#include "economy/SkinManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "screens/ScreenFields.h"
#include "screens/ShopUI_BallItem.h"
#include "screens/ShopUI_BallPage.h"

ENGINE_REGISTER_COMPONENT(ShopUI_ADBallObj);

void ShopUI_ADBallObj::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    RequireFields(r, {"BallItemList"});
    r.ComponentRefs("BallItemList", BallItemList);
}

void ShopUI_ADBallObj::Init(ShopUI_BallPage* page, const std::vector<Record>& adSkinList) {
    _page = page;
    for (size_t i = 0; i < BallItemList.size(); ++i) {
        ShopUI_BallItem* item = BallItemList[i].Get();
        if (!item) continue;
        bool has = i < adSkinList.size();
        // With 4 slots and 2 skins, slots 0 and 1 are shown and slots 2 and 3 are hidden.
        item->GetGameObject()->SetActive(has);
        if (!has) continue;
        item->InitItem(page, adSkinList[i]);
        if (page && SkinManager::Instance().GetCurSkinID(page->SkinType) == adSkinList[i]->ID) {
            page->SetEquipedItem(item);
            page->RandomChooseItem(adSkinList[i], item);
        }
    }
}

void ShopUI_ADBallObj::RefreshObj() {
    // A cell that was never given a skin has no Data and is passed over.
    for (auto& ref : BallItemList)
        if (ShopUI_BallItem* item = ref.Get(); item && item->Data) item->InitItem(item->Page(), item->Data);
}
