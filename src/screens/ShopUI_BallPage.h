#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "economy/ESkinType.h"
#include "foundation/config/SkinDataBase.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Routine.h"

class ShopUI;
class ShopUI_ADBallObj;
class ShopUI_BallItem;
class SkinManager;
class UIDynamic;

// One page of the shop (ball or tail skins): the grid of the skins bought with diamonds, the row
// of the skins won by advertisement, the highlight and the equipped mark, and the random
// purchase with its run of highlights.
//
// Random purchase: the price is paid and the skin owned at the start; then, every 0.15 s, the grid
// scrolls to the next drawn skin (in reverse order of drawing) and highlights it with a buzz,
// ending on the skin won, which is then equipped. While the run lasts the page is revealing
// (isShowingUnlockAnimation, the shop's LockUI shown) and every tap on the shop is ignored; the
// skin won is drawn locked until the end, since its ID is CurUnlockID.
//
// Scene data: "UIDynamic_Content" (the grid), "Gobj_ADBallObj" (the row) — both required.
class ShopUI_BallPage : public engine::Behaviour {
public:
    using Record = std::shared_ptr<Assets::Config::SkinDataBase>;
    // Seconds between two highlights of the random purchase.
    static constexpr float RevealInterval = 0.15f;
    // Seconds of the won skin's flourish at the end of the run.
    static constexpr float RevealFlourish = 0.4f;

    engine::Ref<UIDynamic> UIDynamic_Content;
    engine::Ref<ShopUI_ADBallObj> Gobj_ADBallObj;
    ESkinType SkinType = ESkinType::Ball;
    std::vector<Record> SkinList;
    Record ChooseSkin;
    bool isShowingUnlockAnimation = false;
    uint32_t CurUnlockID = 0;
    std::vector<int> unlockList;

    void InitDataList(ShopUI* shopui, const std::vector<Record>& skinlist);
    void Init();
    void UpdateItem(engine::SceneObject* item, int index);
    void SetUnlockList();
    void RandomChooseItem(const Record& data, ShopUI_BallItem* itemComp);
    void ChooseItem(const Record& data, ShopUI_BallItem* itemComp);
    void AutoEquip();
    bool IsSkinUnlock(uint32_t id) const;
    void RandomSkin();

    // Taps on the page's cells count: no random purchase is running and the shop is open and
    // accepting input (see ShopUI::AcceptsTaps).
    bool AcceptsTaps() const;
    ShopUI_BallItem* EquipedItem() const;
    ShopUI_BallItem* ChooseItemComp() const;
    void SetEquipedItem(ShopUI_BallItem* item);
    // The indexes of the last random purchase's draw, first the skin won (tests).
    const std::vector<int>& LastDraw() const { return _lastDraw; }

    void OnDisable() override;
    void Deserialize(engine::FieldReader& reader) override;

private:
    engine::Routine Reveal(std::vector<int> drawn);
    // The live grid cell or the advertisement slot that shows skin `id`, or null.
    ShopUI_BallItem* FindItem(uint32_t id) const;
    // The end of the run: the skin won shown unlocked, equipped, the lock lifted.
    void FinishReveal();
    void Highlight(engine::SceneObject* item);

    engine::Ref<ShopUI> _shopUI;
    SkinManager* _skinMgr = nullptr;
    engine::Ref<ShopUI_BallItem> _equipedItem;
    engine::Ref<ShopUI_BallItem> _chooseItem;
    std::vector<int> _lastDraw;
};
