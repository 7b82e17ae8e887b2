#pragma once
#include <memory>
#include <vector>

#include "foundation/config/SkinDataBase.h"
#include "platform/scene/Behaviour.h"

class ShopUI_BallItem;
class ShopUI_BallPage;

// The fixed row of a shop page with the skins won by advertisement: slot i shows the i-th
// advertisement skin of the kind in table order. A slot without a skin (fewer advertisement
// skins than slots) is hidden.
//
// Scene data: "BallItemList" (paths of the slots' ShopUI_BallItem, required).
class ShopUI_ADBallObj : public engine::Behaviour {
public:
    using Record = std::shared_ptr<Assets::Config::SkinDataBase>;

    std::vector<engine::Ref<ShopUI_BallItem>> BallItemList;

    void Init(ShopUI_BallPage* page, const std::vector<Record>& adSkinList);
    void RefreshObj();

    void Deserialize(engine::FieldReader& reader) override;

private:
    engine::Ref<ShopUI_BallPage> _page;
};
