/*
 * Runs a page of skins: it fills the grid and the advertisement row, tracks the chosen and the
 * equipped cell, and carries out the random purchase. InitDataList has to come before Init, since
 * it supplies the list from which the grid is sized and filled. A purchase goes from RandomSkin
 * through Reveal to FinishReveal, with OnDisable as the early way out. CurUnlockID and
 * isShowingUnlockAnimation hold the state of the run, which the cells and the tap checks read.
 */
#include "screens/ShopUI_BallPage.h"

#include <algorithm>

#include "economy/PlayerData.h"
#include "economy/SkinManager.h"
#include "effects/VibratorTool.h"
#include "foundation/random/RandomSet.h"
#include "platform/core/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Image.h"
#include "screens/ScreenFields.h"
#include "screens/ShopUI.h"
#include "screens/ShopUI_ADBallObj.h"
#include "screens/ShopUI_BallItem.h"
#include "screens/UIDynamic.h"

ENGINE_REGISTER_COMPONENT(ShopUI_BallPage);

void ShopUI_BallPage::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    RequireFields(r, {"UIDynamic_Content", "Gobj_ADBallObj"});
    r.ComponentRef("UIDynamic_Content", UIDynamic_Content);
    r.ComponentRef("Gobj_ADBallObj", Gobj_ADBallObj);
}

ShopUI_BallItem* ShopUI_BallPage::EquipedItem() const { return _equipedItem.Get(); }
ShopUI_BallItem* ShopUI_BallPage::ChooseItemComp() const { return _chooseItem.Get(); }
void ShopUI_BallPage::SetEquipedItem(ShopUI_BallItem* item) { _equipedItem = item; }

// A page with no shop attached decides by its own run alone.
bool ShopUI_BallPage::AcceptsTaps() const {
    ShopUI* shop = _shopUI.Get();
    return !isShowingUnlockAnimation && (!shop || shop->AcceptsTaps());
}

void ShopUI_BallPage::InitDataList(ShopUI* shopui, const std::vector<Record>& skinlist) {
    _shopUI = shopui;
    _skinMgr = &SkinManager::Instance();
    SkinList.clear();
    std::vector<Record> adSkins;
    // Only skins obtained with diamonds go to the grid and so into the random draw; every other
    // way of getting a skin lands in the row.
    for (const Record& r : skinlist) (r->GetSkinWay == Assets::Config::EGetSkinWay::Diamond ? SkinList : adSkins).push_back(r);
    if (ShopUI_ADBallObj* row = Gobj_ADBallObj.Get()) row->Init(this, adSkins);
}

void ShopUI_BallPage::Init() {
    if (!_skinMgr) _skinMgr = &SkinManager::Instance();
    UIDynamic* grid = UIDynamic_Content.Get();
    if (!grid) return;
    // The callback is set before the grid is initialised so that the cells it fills go through
    // UpdateItem; the search below relies on their Data.
    grid->UpdateItem = UIDynamic::ItemCallback(this, &ShopUI_BallPage::UpdateItem);
    grid->Init(static_cast<int>(SkinList.size()));
    SetUnlockList();
    const uint32_t equipped = _skinMgr->GetCurSkinID(SkinType);
    // The row may already have registered the equipped skin during InitDataList. A matching grid
    // cell replaces that choice; without a match it stays.
    for (auto& ref : grid->listItem()) {
        auto* item = ref.Get() ? ref->GetComponent<ShopUI_BallItem>() : nullptr;
        if (item && item->Data && item->Data->ID == equipped) {
            _equipedItem = item;
            RandomChooseItem(item->Data, item);
            break;
        }
    }
    if (ShopUI_ADBallObj* row = Gobj_ADBallObj.Get()) row->RefreshObj();
}

void ShopUI_BallPage::UpdateItem(engine::SceneObject* item, int index) {
    auto* cell = item ? item->GetComponent<ShopUI_BallItem>() : nullptr;
    if (!cell || index < 0 || index >= static_cast<int>(SkinList.size())) return;
    cell->InitItem(this, SkinList[static_cast<size_t>(index)]);
}

// Holds positions in SkinList, not skin IDs. Skins of zero weight are left out, so if only those
// remain locked the list is empty and RandomSkin does nothing.
void ShopUI_BallPage::SetUnlockList() {
    unlockList.clear();
    for (size_t i = 0; i < SkinList.size(); ++i)
        if (!IsSkinUnlock(SkinList[i]->ID) && SkinList[i]->Weight() > 0) unlockList.push_back(static_cast<int>(i));
}

void ShopUI_BallPage::RandomChooseItem(const Record& data, ShopUI_BallItem* itemComp) {
    ChooseSkin = data;
    // The old highlight goes off before the new one goes on, so choosing the same cell twice
    // leaves it lit.
    if (ShopUI_BallItem* prev = _chooseItem.Get()) prev->SetSelected(false);
    _chooseItem = itemComp;
    if (itemComp) itemComp->SetSelected(true);
}

void ShopUI_BallPage::ChooseItem(const Record& data, ShopUI_BallItem* itemComp) {
    RandomChooseItem(data, itemComp);
    AutoEquip();
}

void ShopUI_BallPage::AutoEquip() {
    // A highlighted cell may be locked during a run, and the skin won counts as locked until
    // CurUnlockID is cleared, so neither can be equipped early.
    if (!ChooseSkin || !IsSkinUnlock(ChooseSkin->ID) || ChooseSkin->ID == CurUnlockID) return;
    const uint32_t equipped = _skinMgr->GetCurSkinID(SkinType);
    ShopUI_BallItem* old = _equipedItem.Get();
    // The remembered cell may show another skin by now, so it is used only if its Data still
    // matches the equipped ID. Otherwise the cell showing that skin is looked up, and if there is
    // none, there is no mark to clear.
    if (old && old->Data && old->Data->ID == equipped) {
        old->SetEquiped(false);
    } else if (ShopUI_BallItem* shown = FindItem(equipped)) {
        _equipedItem = shown;
        shown->SetEquiped(false);
    }
    // The equipped ID was read before this call, because afterwards the manager reports the new
    // skin and the old mark could not be found.
    _skinMgr->SetCurSkin(SkinType, ChooseSkin->ID);
    if (ShopUI_BallItem* chosen = _chooseItem.Get()) chosen->SetEquiped(true);
    _equipedItem = _chooseItem;
}

ShopUI_BallItem* ShopUI_BallPage::FindItem(uint32_t id) const {
    if (UIDynamic* grid = UIDynamic_Content.Get())
        for (auto& ref : grid->listItem())
            if (auto* item = ref.Get() ? ref->GetComponent<ShopUI_BallItem>() : nullptr; item && item->Data && item->Data->ID == id)
                return item;
    // The equipped skin may be an advertisement skin (won between levels): its slot is searched
    // too, so its mark moves like a cell's.
    if (ShopUI_ADBallObj* row = Gobj_ADBallObj.Get())
        for (auto& ref : row->BallItemList)
            if (ShopUI_BallItem* item = ref.Get(); item && item->Data && item->Data->ID == id) return item;
    return nullptr;
}

bool ShopUI_BallPage::IsSkinUnlock(uint32_t id) const { return SkinManager::Instance().IsSkinUnlock(SkinType, id); }

void ShopUI_BallPage::RandomSkin() {
    if (isShowingUnlockAnimation || unlockList.empty()) return;
    CurUnlockID = 0;
    int price = _skinMgr->GetRandomPrice(SkinType);
    if (!PlayerData::Instance().IsDiamondEnough(price, true)) return;
    // The run cannot be longer than the list of skins to draw from: with 2 left, a random 7
    // becomes 2.
    int steps = std::min(engine::Random::Range(6, 9), static_cast<int>(unlockList.size()));

    Assets::Script::RandomTool::RandomSet<Assets::Config::SkinDataBase> set;
    for (int position : unlockList) set.Add(position, SkinList[static_cast<size_t>(position)]);
    std::vector<int> drawn = set.RandomIndexs(steps);
    if (drawn.empty()) return;
    // The first index drawn is the skin won. Reveal takes indexes from the back, so a draw of 5,
    // 2, 9 highlights 9, then 2, and ends on 5.
    const int w = drawn.front();
    if (w < 0 || w >= static_cast<int>(SkinList.size())) return;
    Record skin = SkinList[static_cast<size_t>(w)];
    if (!skin || IsSkinUnlock(skin->ID)) return;

    // Every check that can refuse the purchase is above this point, so nothing is charged for a
    // draw that fails. The flag goes up before the payment, so taps are already refused while the
    // calls below run.
    isShowingUnlockAnimation = true;
    // Kept for OnDisable, since the routine consumes its own copy.
    _lastDraw = drawn;
    price = _skinMgr->GetRandomPrice(SkinType);
    PlayerData::Instance().ReduceDiamond(price);
    if (ShopUI* shop = _shopUI.Get()) shop->ReportRandomPurchase(SkinType, price);
    CurUnlockID = skin->ID;  // before the unlock: the labels refresh at once, the cell stays locked
    _skinMgr->UnlockSkin(SkinType, skin->ID);
    if (ShopUI* shop = _shopUI.Get()) shop->SetLockUI(true);
    StartRoutine(Reveal(std::move(drawn)));
}

void ShopUI_BallPage::Highlight(engine::SceneObject* item) {
    auto* cell = item ? item->GetComponent<ShopUI_BallItem>() : nullptr;
    if (!cell) return;
    RandomChooseItem(cell->Data, cell);
    // The ring pops onto each cell of the run.
    if (engine::ui::Image* ring = cell->Selected.Get()) {
        engine::Transform* t = ring->GetGameObject()->GetTransform();
        engine::Tweener::Default().Kill(t, true);
        engine::Tweener::Default().DoPunchScale(t, {0.18f, 0.18f, 0.0f}, RevealInterval, 6, 0.4f);
    }
}

engine::Routine ShopUI_BallPage::Reveal(std::vector<int> drawn) {
    while (!drawn.empty()) {
        int p = drawn.back();
        drawn.pop_back();
        // The scroll gets half the interval, 0.075 s, which leaves time to see the highlight
        // before the next step. A run of 6 takes about 0.9 s in all.
        if (UIDynamic* grid = UIDynamic_Content.Get())
            grid->SetIndexInSightSmoothly(p, RevealInterval / 2.0f,
                                          engine::Delegate<void(engine::SceneObject*)>(this, &ShopUI_BallPage::Highlight));
        if (VibratorTool* v = VibratorTool::Instance()) v->StartVibrator(10, 1);
        co_await engine::WaitForSeconds{RevealInterval};
    }
    FinishReveal();
}

void ShopUI_BallPage::FinishReveal() {
    // Lets a run be finished only once.
    if (!isShowingUnlockAnimation) return;
    if (ShopUI_BallItem* chosen = _chooseItem.Get()) chosen->ShowUnlockAnim(RevealFlourish);
    // Must be cleared before AutoEquip, which refuses the skin under reveal. The unlock list is
    // rebuilt as well, so that the skin just won cannot be drawn again.
    CurUnlockID = 0;
    isShowingUnlockAnimation = false;
    SetUnlockList();
    AutoEquip();
    if (ShopUI* shop = _shopUI.Get()) shop->SetLockUI(false);
}

void ShopUI_BallPage::OnDisable() {
    // A page hidden mid-run (the shop closed by other means) ends the run at once rather than
    // leaving the shop locked; the skin was paid and owned at its start.
    if (!isShowingUnlockAnimation) return;
    // Stopped first, so the routine cannot move the highlight or finish the run a second time.
    StopAllRoutines();
    if (UIDynamic* grid = UIDynamic_Content.Get()) {
        int won = _lastDraw.empty() ? -1 : _lastDraw.front();
        // FinishReveal works on the chosen cell, so the highlight jumps to the skin won, skipping
        // the steps left.
        if (engine::SceneObject* item = grid->ItemFor(won)) Highlight(item);
    }
    FinishReveal();
}
