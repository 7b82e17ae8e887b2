/*
 * Shows a long list with few objects by moving them to new data as the content scrolls. Init sizes
 * the content and fills the first range; Update then compares FirstLine with the line last filled
 * and calls Fill when they differ. Fill parks items that left the range in _pool, and TakeItem
 * draws from there before it instantiates the prefab. SetIndexInSightSmoothly moves the offset,
 * and its timer ends in OnSightTimer, which refreshes the items before it hands one out. A line
 * index of -1 keeps Update and Refresh idle until Init has run.
 */
#include "screens/UIDynamic.h"

#include <algorithm>
#include <cmath>

#include "foundation/Scheduler.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "screens/ScreenFields.h"

ENGINE_REGISTER_COMPONENT(UIDynamicItem);
ENGINE_REGISTER_COMPONENT(UIDynamic);

namespace {
// Half a canvas unit of slack when judging whether a line is fully in view.
constexpr float Slack = 0.5f;
}  // namespace

void UIDynamic::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    RequireFields(r, {"scrollRect", "content", "goItemPrefab"});
    r.Field("arrangement", arrangement);
    r.Field("maxPerLine", maxPerLine);
    r.Field("cellWidth", cellWidth);
    r.Field("cellHeight", cellHeight);
    r.Field("widthSpace", widthSpace);
    r.Field("hegithSpace", hegithSpace);
    r.Field("viewCount", viewCount);
    r.ComponentRef("scrollRect", scrollRect);
    r.ComponentRef("content", content);
    r.PrefabField("goItemPrefab", goItemPrefab);
    if (maxPerLine < 1) r.Report("maxPerLine", "must be at least 1");
    if (viewCount < 1) r.Report("viewCount", "must be at least 1");
}

// Rounds up so a partly filled line counts: 10 items at 3 per line give (10 + 2) / 3 = 4 lines,
// and no items give 0.
int UIDynamic::LineCount() const {
    int per = std::max(1, maxPerLine);
    return (_dataCount + per - 1) / per;
}

float UIDynamic::LineStep() const { return arrangement == 0 ? cellWidth + widthSpace : cellHeight + hegithSpace; }
float UIDynamic::CellLength() const { return arrangement == 0 ? cellWidth : cellHeight; }

// Before layout this is 0, which makes MaxAnchorPos the whole content length for the time being.
float UIDynamic::ViewLength() const {
    engine::ui::ScrollRect* s = scrollRect.Get();
    engine::ui::RectTransform* v = s ? s->Viewport() : nullptr;
    if (!v || !v->IsLaidOut()) return 0.0f;
    return arrangement == 0 ? v->RectSize().x : v->RectSize().y;
}

// The last line has no gap after it, so one spacing is taken off. Five lines of 100 with 10
// between them are 550 - 10 = 540 long, and a view of 300 leaves 240 to scroll.
float UIDynamic::MaxAnchorPos() const {
    int lines = LineCount();
    float length = lines > 0 ? lines * LineStep() - (LineStep() - CellLength()) : 0.0f;
    return std::max(0.0f, length - ViewLength());
}

// Scrolling forward moves the content left (negative x) or up (positive y), so only the horizontal
// case flips the sign; SetScrollOffset does the reverse.
float UIDynamic::ScrollOffset() const {
    engine::ui::RectTransform* c = content.Get();
    if (!c) return 0.0f;
    return arrangement == 0 ? -c->AnchoredPosition().x : c->AnchoredPosition().y;
}

void UIDynamic::SetScrollOffset(float offset) {
    engine::ui::RectTransform* c = content.Get();
    if (!c) return;
    offset = std::clamp(offset, 0.0f, MaxAnchorPos());
    c->SetAnchoredPosition(arrangement == 0 ? engine::Vector2{-offset, 0.0f} : engine::Vector2{0.0f, offset});
}

int UIDynamic::FirstLine() const {
    float step = LineStep();
    int line = step > 0.0f ? static_cast<int>(std::floor(ScrollOffset() / step + 1e-4f)) : 0;
    // With 5 lines and a viewCount of 4, the first line never goes above 1, so the live range
    // still covers the last line.
    return std::clamp(line, 0, std::max(0, LineCount() - std::max(1, viewCount)));
}

void UIDynamic::Init(int count) {
    // Has to be set first, because the content length and the offset clamp below are both computed
    // from it. A negative count becomes an empty list.
    _dataCount = std::max(0, count);
    if (engine::ui::RectTransform* c = content.Get()) {
        c->SetAnchorMin({0.0f, 1.0f});
        c->SetAnchorMax({0.0f, 1.0f});
        c->SetPivot({0.0f, 1.0f});
        int lines = LineCount();
        int per = std::max(1, maxPerLine);
        float along = lines > 0 ? lines * LineStep() - (LineStep() - CellLength()) : 0.0f;
        // Across the scroll direction the last gap is dropped too: 3 cells of 100 with spacing 10
        // take 330 - 10 = 320.
        float across = arrangement == 0 ? per * (cellHeight + hegithSpace) - hegithSpace
                                        : per * (cellWidth + widthSpace) - widthSpace;
        c->SetSizeDelta(arrangement == 0 ? engine::Vector2{along, across} : engine::Vector2{across, along});
    }
    if (engine::ui::ScrollRect* s = scrollRect.Get()) s->StopMovement();
    // First call: the view starts at line 0; later calls keep the offset within the new length.
    SetScrollOffset(_curScrollPerLineIndex < 0 ? 0.0f : ScrollOffset());
    // True makes Fill call the update callbacks for kept items as well, since the data behind an
    // unchanged index may be new.
    Fill(true);
}

// Items that stay in range are not updated again here; changed data needs Init.
void UIDynamic::Refresh() {
    if (_curScrollPerLineIndex < 0) return;
    Fill(false);
}

void UIDynamic::Update() {
    if (_curScrollPerLineIndex >= 0 && FirstLine() != _curScrollPerLineIndex) Fill(false);
}

void UIDynamic::Place(engine::SceneObject* item, int dataIndex) const {
    auto* rt = item->GetComponent<engine::ui::RectTransform>();
    if (!rt) rt = item->AddComponent<engine::ui::RectTransform>();
    int per = std::max(1, maxPerLine);
    int line = dataIndex / per, within = dataIndex % per;
    int col = arrangement == 0 ? line : within;
    int row = arrangement == 0 ? within : line;
    rt->SetAnchorMin({0.0f, 1.0f});
    rt->SetAnchorMax({0.0f, 1.0f});
    rt->SetPivot({0.0f, 1.0f});
    rt->SetSizeDelta({cellWidth, cellHeight});
    rt->SetAnchoredPosition({col * (cellWidth + widthSpace), -row * (cellHeight + hegithSpace)});
}

// Parked objects that were destroyed meanwhile are dropped on the way. A reused item keeps its
// serial; only a new one takes the next number. Null means there is no content or prefab, or that
// instantiation failed.
engine::SceneObject* UIDynamic::TakeItem() {
    while (!_pool.empty()) {
        engine::Ref<engine::SceneObject> r = _pool.back();
        _pool.pop_back();
        if (engine::SceneObject* o = r.Get()) return o;
    }
    engine::ui::RectTransform* c = content.Get();
    if (!c || !goItemPrefab) return nullptr;
    engine::SceneObject* o = engine::Prefab::Instantiate(goItemPrefab, *GetGameObject()->GetScene(), c->GetTransform());
    if (!o) return nullptr;  // the prefab's problem is logged
    auto* tag = o->GetComponent<UIDynamicItem>();
    if (!tag) tag = o->AddComponent<UIDynamicItem>();
    tag->ItemIndex = _created++;
    return o;
}

void UIDynamic::Fill(bool reinit) {
    int per = std::max(1, maxPerLine);
    int first = FirstLine();
    int lo = first * per;
    int hi = std::min(_dataCount, (first + std::max(1, viewCount)) * per);
    // Stored even when items cannot be made below, so Update does not retry the same line on each
    // frame.
    _curScrollPerLineIndex = first;

    std::vector<bool> shown(static_cast<size_t>(std::max(0, hi - lo)), false);
    std::vector<engine::Ref<engine::SceneObject>> live;
    std::vector<engine::SceneObject*> kept;
    for (auto& ref : _listItem) {
        engine::SceneObject* o = ref.Get();
        if (!o) continue;
        auto* tag = o->GetComponent<UIDynamicItem>();
        // An item stays only if its index is in range and not yet taken; a second item with the
        // same index is parked.
        if (tag->DataIndex >= lo && tag->DataIndex < hi && !shown[static_cast<size_t>(tag->DataIndex - lo)]) {
            shown[static_cast<size_t>(tag->DataIndex - lo)] = true;
            live.push_back(o);
            kept.push_back(o);
            continue;
        }
        tag->DataIndex = -1;
        o->SetActive(false);
        _pool.push_back(o);
        if (CollectItem) CollectItem(o);
    }
    auto fillOne = [&](engine::SceneObject* o, int index) {
        if (UpdateItem) UpdateItem(o, index);
        if (UpdateItem2) UpdateItem2(o, index, o->GetComponent<UIDynamicItem>()->ItemIndex);
    };
    // Kept items are also placed again, because the cell sizes or the number per line may have
    // changed since they were placed.
    if (reinit)
        for (engine::SceneObject* o : kept) {
            Place(o, o->GetComponent<UIDynamicItem>()->DataIndex);
            fillOne(o, o->GetComponent<UIDynamicItem>()->DataIndex);
        }
    for (int i = lo; i < hi; ++i) {
        if (shown[static_cast<size_t>(i - lo)]) continue;
        engine::SceneObject* o = TakeItem();
        if (!o) break;
        o->GetComponent<UIDynamicItem>()->DataIndex = i;
        Place(o, i);
        // The item is placed and active before its update callbacks run.
        o->SetActive(true);
        live.push_back(o);
        fillOne(o, i);
    }
    // Reused items join in arbitrary order, so the list is sorted back into data order. It
    // replaces _listItem only after the callbacks, which therefore still see the old list.
    std::sort(live.begin(), live.end(), [](const engine::Ref<engine::SceneObject>& a, const engine::Ref<engine::SceneObject>& b) {
        return a->GetComponent<UIDynamicItem>()->DataIndex < b->GetComponent<UIDynamicItem>()->DataIndex;
    });
    _listItem = std::move(live);
}

engine::SceneObject* UIDynamic::ItemFor(int dataIndex) const {
    for (auto& ref : _listItem)
        if (engine::SceneObject* o = ref.Get())
            if (o->GetComponent<UIDynamicItem>()->DataIndex == dataIndex) return o;
    return nullptr;
}

void UIDynamic::SetIndexInSightSmoothly(int index, float duration, engine::Delegate<void(engine::SceneObject*)> callback) {
    float step = LineStep();
    float top = (index / std::max(1, maxPerLine)) * step;
    float offset = ScrollOffset();
    float view = ViewLength();
    bool fullyVisible = top >= offset - Slack && top + CellLength() <= offset + view + Slack;
    _scrollTween.Kill();
    if (!fullyVisible) {
        float target = std::clamp(top < offset ? top : top + CellLength() - view, 0.0f, MaxAnchorPos());
        if (engine::ui::ScrollRect* s = scrollRect.Get()) s->StopMovement();
        if (duration <= 0.0f) {
            SetScrollOffset(target);
        } else {
            // The tween only moves the offset; Update swaps the items as lines pass.
            _scrollTween = engine::Tweener::Default()
                               .DoFloat(engine::Delegate<float()>(this, &UIDynamic::ScrollOffset),
                                        engine::Delegate<void(float)>(this, &UIDynamic::SetScrollOffset), target, duration)
                               .SetEase(engine::EEase::OutQuad)
                               .SetTarget(GetGameObject());
        }
    }
    Scheduler& s = Scheduler::Instance();
    const Scheduler::OnScheduler timer(this, &UIDynamic::OnSightTimer);
    // One timer serves the latest request, so an earlier one still waiting loses its callback.
    s.RemoveTimer(timer);
    _sightIndex = index;
    _sightCallback = std::move(callback);
    _sightPending = true;
    s.AddTimer(duration, false, timer);
}

void UIDynamic::OnSightTimer() {
    if (!_sightPending) return;
    _sightPending = false;
    _scrollTween.Kill(true);  // lands exactly where it was going
    // The jump to the final offset may have changed the live range, so it is filled before ItemFor
    // searches it.
    Refresh();
    // Moved out and cleared before the call, so the callback can start a new request without its
    // stored callback being wiped.
    auto callback = std::move(_sightCallback);
    _sightCallback = {};
    if (engine::SceneObject* item = ItemFor(_sightIndex))
        if (callback) callback(item);
}

void UIDynamic::OnDestroy() {
    _scrollTween.Kill();
    if (_sightPending) Scheduler::Instance().RemoveTimer(Scheduler::OnScheduler(this, &UIDynamic::OnSightTimer));
    // Tells the destructor that the timer is already removed.
    _sightPending = false;
}

UIDynamic::~UIDynamic() {
    if (_sightPending) Scheduler::Instance().RemoveTimer(Scheduler::OnScheduler(this, &UIDynamic::OnSightTimer));
}
