#pragma once
#include <memory>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

namespace engine {
struct PrefabAsset;
}
namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

// Marks an item of a recycling grid with what it shows: `DataIndex` (the data item, -1 while
// parked for reuse) and `ItemIndex` (the item's serial within its grid, in creation order).
class UIDynamicItem : public engine::Behaviour {
public:
    int DataIndex = -1;
    int ItemIndex = 0;
};

// A scroll view over many data items that keeps only the items of the lines in view alive: as the
// grid scrolls, items whose data left the live range are parked and reused for the data that
// came in, so a list of any length costs `viewCount` lines of items.
//
// Geometry (canvas units): a line holds `maxPerLine` cells of `cellWidth` x `cellHeight`, spaced by
// `widthSpace` and `hegithSpace`. With `arrangement` 0 the grid scrolls horizontally and its lines
// are columns (data runs down a column, then on to the next); otherwise it scrolls vertically and
// its lines are rows (data runs along a row). The grid owns the placement of `content`: it is
// anchored and pivoted at the top left of the scroll area's viewport and sized to the lines; the
// scroll offset is how far the content moved from there (up for vertical, left for horizontal),
// 0 … MaxAnchorPos.
//
// The live lines are `viewCount` lines from the first line the offset shows (clamped so the last
// lines stay filled); keep viewCount at the lines that fit the viewport plus one. Items are
// refreshed in Update, and at once by Init and before a scroll-into-view callback.
//
// Prefab fields: "arrangement", "maxPerLine", "cellWidth", "cellHeight", "widthSpace",
// "hegithSpace", "viewCount", "scrollRect" and "content" (object paths, required), "goItemPrefab"
// (the item template, a prefab resource name, required).
class UIDynamic : public engine::Behaviour {
public:
    using ItemCallback = engine::Delegate<void(engine::SceneObject* item, int dataIndex)>;
    using ItemCallback2 = engine::Delegate<void(engine::SceneObject* item, int dataIndex, int itemIndex)>;

    // Fill `item` for the data index: called for each item created or given new data, and for
    // every live item when the list is re-initialised.
    ItemCallback UpdateItem;
    // As UpdateItem, with the item's serial too; called after it.
    ItemCallback2 UpdateItem2;
    // An item parked for reuse (its data left the live range).
    engine::Delegate<void(engine::SceneObject* item)> CollectItem;

    int arrangement = 1;
    int maxPerLine = 1;
    float cellWidth = 100.0f;
    float cellHeight = 100.0f;
    float widthSpace = 0.0f;
    float hegithSpace = 0.0f;
    int viewCount = 4;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::RectTransform> content;
    std::shared_ptr<engine::PrefabAsset> goItemPrefab;

    // Sets the data count, sizes the content and shows the items of the lines in view. The first
    // call starts at line 0; later calls keep the scroll offset, clamped to the new content (so a
    // shorter list shows the line the clamped offset shows).
    void Init(int dataCount);
    // Scrolls so the line of `index` is fully visible, over `duration` seconds (tweened): it
    // becomes the first fully visible line when it lies before the view, the last when after it,
    // and the view stays when it is already fully visible. `duration` seconds after the request
    // (a scheduler timer; a newer request replaces a pending one) `callback` gets the live item
    // that shows `index`, if there is one.
    void SetIndexInSightSmoothly(int index, float duration, engine::Delegate<void(engine::SceneObject*)> callback);

    // Parks items out of range and fills the live range for the current offset.
    void Refresh();

    const std::vector<engine::Ref<engine::SceneObject>>& listItem() const { return _listItem; }
    // The live item showing `dataIndex`, or null.
    engine::SceneObject* ItemFor(int dataIndex) const;
    int dataCount() const { return _dataCount; }
    // First live line; -1 before the first Init.
    int curScrollPerLineIndex() const { return _curScrollPerLineIndex; }
    // Scrollable length of the content (0 when it fits); needs a layout pass of the viewport.
    float MaxAnchorPos() const;
    // Distance scrolled from the start, canvas units.
    float ScrollOffset() const;
    void SetScrollOffset(float offset);
    // Items made so far (live and parked).
    int CreatedCount() const { return _created; }

    void Update() override;
    void OnDestroy() override;
    // Also here: a scene torn down as a whole runs no OnDestroy, and the scheduler outlives it.
    ~UIDynamic() override;
    void Deserialize(engine::FieldReader& reader) override;

private:
    int LineCount() const;
    float LineStep() const;      // cell plus spacing along the scroll direction
    float CellLength() const;    // cell along the scroll direction
    float ViewLength() const;    // viewport along the scroll direction; 0 before layout
    int FirstLine() const;       // the first live line for the current offset
    void Place(engine::SceneObject* item, int dataIndex) const;
    engine::SceneObject* TakeItem();
    void Fill(bool reinit);
    void OnSightTimer();

    int _dataCount = 0;
    int _curScrollPerLineIndex = -1;
    int _created = 0;
    std::vector<engine::Ref<engine::SceneObject>> _listItem;
    std::vector<engine::Ref<engine::SceneObject>> _pool;
    engine::Tween _scrollTween;
    int _sightIndex = -1;
    engine::Delegate<void(engine::SceneObject*)> _sightCallback;
    bool _sightPending = false;
};
