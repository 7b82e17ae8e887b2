#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerState.h"
#include "platform/ui/Rect.h"

struct ImDrawList;
struct ImFont;

namespace engine {
class Scene;
class SceneObject;
class Texture;
}  // namespace engine

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class Selectable;
class ScrollRect;
class UIFontCache;
class UITextureProvider;

// The UI of one scene: lays out every active Canvas for the window, routes the primary pointer to
// the widgets, answers the hit test and draws through an ImGui draw list.
//
// Order of a frame (the runner's job): PrepareFonts (before ImGui::NewFrame), Update with the
// pointer (at the input point of the frame, before the scene's hooks), then Draw during the
// ImGui frame. Widget callbacks (clicks, value changes) run inside Update, each guarded like a
// hook: what they throw is logged and the frame goes on.
//
// Draw order: canvases by ascending sorting order (scene order for equal orders), and within a
// canvas depth first, a parent before its children, later siblings on top. The hit test walks
// the same order backwards. Only active objects with enabled graphics take part; a CanvasGroup
// with blocksRaycasts false takes its subtree out of the hit test; a clipping ScrollRect limits
// its viewport's children to the viewport's rect.
//
// Pointer rules: the topmost raycast-target graphic under a press chooses the receivers, looking
// up from it for the nearest Button/Toggle (click) and ScrollRect (drag). A click is a press and a
// release on the same selectable while it is interactable. Moving DragThreshold pixels from the
// press with a ScrollRect under it starts a drag, which cancels the click.
class UISystem {
public:
    explicit UISystem(Scene& scene);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // Not owned; may be null (sprites then draw as plain rects, texts with ImGui's font).
    void SetTextureProvider(UITextureProvider* provider) { _textures = provider; }
    void SetFontCache(UIFontCache* fonts) { _fonts = fonts; }
    UIFontCache* Fonts() const { return _fonts; }

    // Pixels the pointer must travel from the press before a drag starts.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float px) { _dragThreshold = px; }

    // Lays out every canvas for a window of the given size (pixels). Only what changed since the
    // last call is laid out again (see Canvas::Refresh).
    void Layout(float screenWidth, float screenHeight);
    // Layout, then the pointer's press, drag, release and click, then scroll inertia and press
    // animations by the scene clock's frame time.
    void Update(const PointerState& pointer, float screenWidth, float screenHeight);

    // Whether a raycast-target widget was under the pointer at the last Update (its answer does
    // not change when a click in that Update hides the widget). In an Update without pointer
    // activity (not down, not pressed or released) nothing is hit-tested until this is asked;
    // the answer then uses that Update's layout and the widgets as they are when asked.
    bool IsPointerOverUI() const;
    // Raycast-target graphics under `point` (pixels, top-left origin), topmost first, with the
    // current layout.
    std::vector<Graphic*> RaycastAll(Vector2 point) const;
    Graphic* Raycast(Vector2 point) const;
    bool IsOverUI(Vector2 point) const { return Raycast(point) != nullptr; }

    // Asks the font cache for every size the active texts need at this window size and rebuilds
    // the atlas when one is missing. Call before ImGui::NewFrame; true means the atlas changed
    // and the renderer must upload its texture again.
    bool PrepareFonts(float screenWidth, float screenHeight);
    // Draws every canvas into `drawList` (laying out again first, so that changes made by the
    // frame's hooks show at once). Needs a current ImGui frame.
    void Draw(ImDrawList* drawList);

    // Active root canvases in draw order.
    std::vector<Canvas*> Canvases() const;
    // The same into `out` (cleared first).
    void CollectCanvases(std::vector<Canvas*>& out) const;
    Vector2 ScreenSize() const { return _screenSize; }

    // For graphics while drawing: a texture by resource name (a missing one is reported once,
    // naming it and `user`), and a font for a pixel size.
    void* Texture(const std::string& resourceName, int* width, int* height, const SceneObject* user);
    ImFont* Font(bool bold, int pixelSize);
    // A texture made at run time, through the provider (UITextureProvider::GetRuntime); null
    // without a provider or when it cannot show it.
    void* RuntimeTexture(const std::shared_ptr<engine::Texture>& texture);

    // The state a walk of the canvases carries down to a graphic.
    struct WalkState {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        Rect clip;
        float canvasScale = 1.0f;
    };

private:
    // Buffers a walk collects into: the canvases and the viewports that clip their children.
    struct WalkBuffers {
        std::vector<Canvas*> canvases;
        std::vector<const SceneObject*> clipNodes;
    };
    // Visits every enabled graphic in draw order with the state above it (`visit(Graphic*, const
    // WalkState&)`), leaving out an object and its subtree when `descend(const WalkState&)` says
    // false for the state on it; defined and used in the .cpp only.
    template <class Visit, class Descend>
    void Walk(SceneObject* obj, WalkState state, const std::vector<const SceneObject*>& clipNodes, const Visit& visit,
              const Descend& descend) const;
    template <class Visit, class Descend>
    void WalkAll(WalkBuffers& buffers, const Visit& visit, const Descend& descend) const;
    void CancelPress();
    // The hit test: the raycast-target graphics under `point` into _hits, in draw order.
    void CollectHits(Vector2 point) const;
    // Whether a layout pass for this window size would change nothing.
    bool LayoutIsCurrent(float screenWidth, float screenHeight) const;

    Scene& _scene;
    UITextureProvider* _textures = nullptr;
    UIFontCache* _fonts = nullptr;
    float _dragThreshold = 10.0f;
    Vector2 _screenSize;

    mutable bool _pointerOverUI = false;
    mutable bool _pointerOverUIKnown = false;
    Vector2 _pointerPosition;
    bool _pressActive = false;
    bool _dragging = false;
    Vector2 _pressPosition;
    Ref<Selectable> _press;
    Ref<ScrollRect> _drag;
    std::set<std::string> _reportedMissing;
    // Canvases not below another canvas, as of the hierarchy stamp.
    mutable std::vector<Canvas*> _rootCanvases;
    mutable uint64_t _rootCanvasesStamp = 0;
    // The hierarchy and the root canvases of the last Layout (the pointers are only compared).
    uint64_t _layoutChanges = 0;  // the scene's hierarchy change count at the last layout
    std::vector<Canvas*> _laidOutCanvases;
    // The inputs of the last pass, to skip one that would find nothing to do (LayoutIsCurrent).
    struct CanvasState {
        uint64_t edits = 0;
        bool enabled = false;
    };
    bool _layoutDone = false;
    uint64_t _layoutStamp = 0;  // the hierarchy stamp of the root list the last pass used
    std::vector<CanvasState> _layoutCanvasStates;  // per entry of _rootCanvases
    std::vector<Canvas*> _canvasScratch;  // the buffer Layout collects into
    // The lists Update ticks, each as of the hierarchy stamp it was copied at.
    std::vector<ScrollRect*> _scrollRectScratch;
    std::vector<Selectable*> _selectableScratch;
    uint64_t _scrollRectsStamp = 0;
    uint64_t _selectablesStamp = 0;
    bool _scrollRectsCopied = false;
    bool _selectablesCopied = false;
    // The hit test's walk buffers, kept so that a hit test allocates nothing (the walk calls out
    // to nothing that could hit-test again).
    mutable WalkBuffers _raycastBuffers;
    mutable std::vector<Graphic*> _hits;  // of the last hit test, in draw order
};

}  // namespace engine::ui
