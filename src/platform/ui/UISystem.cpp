#include "platform/ui/UISystem.h"

#include <algorithm>

#include <imgui.h>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFontCache.h"
#include "platform/ui/UITextureProvider.h"

namespace engine::ui {

namespace {
SceneObject* ParentObject(SceneObject* o) {
    Transform* p = o->GetTransform()->Parent();
    return p ? p->GetGameObject() : nullptr;
}

// Whether a graphic with this state (or one below it) can be hit at `point`: nothing under a
// CanvasGroup that blocks no raycasts, nothing outside the clip.
bool RaycastReaches(const UISystem::WalkState& s, Vector2 point) { return s.blocksRaycasts && s.clip.Contains(point); }

template <class T>
T* FindUpwards(Graphic* hit) {
    for (SceneObject* o = hit ? hit->GetGameObject() : nullptr; o; o = ParentObject(o))
        for (T* c : o->GetComponents<T>())
            if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}
}  // namespace

UISystem::UISystem(Scene& scene) : _scene(scene) {}
UISystem::~UISystem() = default;

std::vector<Canvas*> UISystem::Canvases() const {
    std::vector<Canvas*> roots;
    CollectCanvases(roots);
    return roots;
}

void UISystem::CollectCanvases(std::vector<Canvas*>& roots) const {
    // Which canvases are roots changes only with the hierarchy; enabled flags and orders are read
    // each time.
    const uint64_t stamp = _scene.HierarchyStamp();
    if (stamp != _rootCanvasesStamp) {
        _rootCanvases.clear();
        for (Canvas* c : _scene.ComponentsOfType<Canvas>()) {
            SceneObject* parent = ParentObject(c->GetGameObject());
            if (parent && parent->GetComponentInParent<Canvas>()) continue;  // nested: part of its parent's tree
            _rootCanvases.push_back(c);
        }
        _rootCanvasesStamp = stamp;
    }
    roots.clear();
    for (Canvas* c : _rootCanvases)
        if (c->Enabled()) roots.push_back(c);
    // Stable by sorting order (hierarchy order among equals). A handful of canvases: an insertion
    // sort, which needs no temporary buffer as std::stable_sort does.
    for (size_t i = 1; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        size_t j = i;
        for (; j > 0 && roots[j - 1]->SortingOrder() > c->SortingOrder(); --j) roots[j] = roots[j - 1];
        roots[j] = c;
    }
}

bool UISystem::LayoutIsCurrent(float w, float h) const {
    // Every input of a pass: the window size, the hierarchy (which canvases are roots, what lies
    // under them), and per root canvas its enabled flag and its edits (settings, order, queued
    // rects, a layout from elsewhere). The root list is the one of the last pass while the
    // hierarchy stamp is unchanged.
    if (!_layoutDone || !(_screenSize == Vector2{w, h}) || _scene.HierarchyStamp() != _layoutStamp ||
        _scene.HierarchyChanges() != _layoutChanges || _rootCanvases.size() != _layoutCanvasStates.size())
        return false;
    for (size_t i = 0; i < _rootCanvases.size(); ++i) {
        const Canvas* c = _rootCanvases[i];
        const CanvasState& s = _layoutCanvasStates[i];
        if (c->Edits() != s.edits || c->Enabled() != s.enabled) return false;
    }
    return true;
}

void UISystem::Layout(float w, float h) {
    if (LayoutIsCurrent(w, h)) return;
    _screenSize = {w, h};
    // A change of the hierarchy in a canvas's subtree (or above it) can move any rect of it: that
    // canvas is laid out again, and every canvas when the set of drawn canvases changed. Otherwise
    // each canvas redoes only what changed under it. Changes elsewhere (the 3D world's objects
    // coming and going) leave the UI alone.
    // Into a kept buffer: laying out allocates nothing on a frame where nothing changed.
    std::vector<Canvas*> canvases = std::move(_canvasScratch);
    CollectCanvases(canvases);
    const bool all = canvases != _laidOutCanvases;
    for (Canvas* c : canvases) {
        if (all || c->GetGameObject()->SubtreeChangedSince(_layoutChanges)) c->Layout(w, h);
        else c->Refresh(w, h);
    }
    _layoutChanges = _scene.HierarchyChanges();
    _canvasScratch = std::move(_laidOutCanvases);
    _laidOutCanvases = std::move(canvases);
    // What the pass saw, after it (its own full layouts count as edits).
    _layoutStamp = _rootCanvasesStamp;
    _layoutCanvasStates.resize(_rootCanvases.size());
    for (size_t i = 0; i < _rootCanvases.size(); ++i)
        _layoutCanvasStates[i] = {_rootCanvases[i]->Edits(), _rootCanvases[i]->Enabled()};
    _layoutDone = true;
}

// Flattened: the component casts, a few per object of every canvas, inline into the walk.
template <class Visit, class Descend>
[[gnu::flatten]] void UISystem::Walk(SceneObject* obj, WalkState state, const std::vector<const SceneObject*>& clipNodes,
                    const Visit& visit, const Descend& descend) const {
    if (!obj->ActiveInHierarchy()) return;
    // The object's canvas groups, then its graphics, each in component order.
    const auto& components = obj->Components();
    for (const auto& c : components) {
        auto* g = c->IsAlive() ? ComponentCast<CanvasGroup>(c.get()) : nullptr;
        if (!g || !g->Enabled()) continue;
        state.alpha *= g->Alpha();
        state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
    }
    if (std::find(clipNodes.begin(), clipNodes.end(), obj) != clipNodes.end())
        if (auto* rt = obj->GetComponent<RectTransform>()) state.clip = state.clip.Intersect(rt->ScreenRect());
    // Alpha and raycast blocking only multiply down and the clip only shrinks, so a state the
    // visitor has no use for stays so for the whole subtree.
    if (!descend(state)) return;
    for (const auto& c : components)
        if (auto* g = c->IsAlive() ? ComponentCast<Graphic>(c.get()) : nullptr; g && g->Enabled()) visit(g, state);
    Transform* t = obj->GetTransform();
    for (size_t i = 0; i < t->ChildCount(); ++i) Walk(t->GetChild(i)->GetGameObject(), state, clipNodes, visit, descend);
}

template <class Visit, class Descend>
void UISystem::WalkAll(WalkBuffers& buffers, const Visit& visit, const Descend& descend) const {
    // The viewports of enabled clipping scroll areas (a handful: a list, not a set).
    buffers.clipNodes.clear();
    for (ScrollRect* s : _scene.ComponentsOfTypeInPlace<ScrollRect>())
        if (s->Enabled() && s->Clip())
            if (RectTransform* v = s->Viewport()) buffers.clipNodes.push_back(v->GetGameObject());
    CollectCanvases(buffers.canvases);
    for (Canvas* c : buffers.canvases) {
        WalkState s;
        s.clip = {{0.0f, 0.0f}, _screenSize};
        s.canvasScale = c->ScaleFactor();
        Walk(c->GetGameObject(), s, buffers.clipNodes, visit, descend);
    }
}

void UISystem::CollectHits(Vector2 point) const {
    // In draw order: the topmost hit comes last.
    _hits.clear();
    WalkAll(
        _raycastBuffers,
        [&](Graphic* g, const WalkState&) {
            if (g->RaycastTarget() && g->ScreenRect().Contains(point)) _hits.push_back(g);
        },
        [&](const WalkState& s) { return RaycastReaches(s, point); });
}

std::vector<Graphic*> UISystem::RaycastAll(Vector2 point) const {
    CollectHits(point);
    return {_hits.rbegin(), _hits.rend()};
}

Graphic* UISystem::Raycast(Vector2 point) const {
    CollectHits(point);
    return _hits.empty() ? nullptr : _hits.back();
}

void UISystem::CancelPress() {
    if (Selectable* s = _press.Get()) s->OnPointerUp();
    if (ScrollRect* d = _drag.Get(); d && _dragging) d->EndDrag();
    _press.Reset();
    _drag.Reset();
    _pressActive = false;
    _dragging = false;
}

void UISystem::Update(const PointerState& p, float w, float h) {
    Layout(w, h);
    _pointerPosition = p.position;
    _pointerOverUIKnown = false;
    // Only a frame with pointer activity needs the widget under the pointer now; the hit test
    // walks every canvas, so an idle frame leaves it to IsPointerOverUI.
    const bool active = p.down || p.pressedThisFrame || p.releasedThisFrame || _pressActive;
    Graphic* hit = nullptr;
    if (active) {
        hit = Raycast(p.position);
        _pointerOverUI = hit != nullptr;
        _pointerOverUIKnown = true;
    }

    if (p.pressedThisFrame) {
        CancelPress();
        _pressActive = true;
        _pressPosition = p.position;
        _press = FindUpwards<Selectable>(hit);
        _drag = FindUpwards<ScrollRect>(hit);
        if (Selectable* s = _press.Get()) s->OnPointerDown();
    } else if (_pressActive && !p.down && !p.releasedThisFrame) {
        // The release was never seen (focus lost, touch cancelled): no click.
        CancelPress();
    }

    if (_pressActive) {
        ScrollRect* drag = _drag.Get();
        if (!_dragging && drag && drag->IsActiveAndEnabled() &&
            Vector2::Distance(p.position, _pressPosition) >= _dragThreshold) {
            _dragging = true;
            // From the press, so the content follows the whole movement of the pointer.
            drag->BeginDrag(_pressPosition);
            if (Selectable* s = _press.Get()) s->OnPointerUp();
            _press.Reset();
        }
        if (_dragging && drag) drag->Drag(p.position);
        if (Selectable* s = _press.Get()) s->SetPointerInside(FindUpwards<Selectable>(hit) == s);
    }

    if (p.releasedThisFrame && _pressActive) {
        Selectable* s = _press.Get();
        if (!_dragging && s) {
            bool same = FindUpwards<Selectable>(hit) == s;
            s->OnPointerUp();
            if (same && s->IsInteractable()) _scene.SafeCall(s, "OnPointerClick", [s] { s->OnPointerClick(); });
        }
        if (ScrollRect* d = _drag.Get(); d && _dragging) d->EndDrag();
        _press.Reset();
        _drag.Reset();
        _pressActive = false;
        _dragging = false;
    }

    float dt = _scene.Clock().DeltaTime();
    // Copies (a tick may change the scene), kept: the scene's lists of a type change only with its
    // hierarchy stamp, so each copy is taken again only when the stamp moved since it was taken
    // (the selectables' after the scroll areas' ticks, which may have moved it).
    if (!_scrollRectsCopied || _scrollRectsStamp != _scene.HierarchyStamp()) {
        _scene.ComponentsOfType(_scrollRectScratch);
        _scrollRectsStamp = _scene.HierarchyStamp();
        _scrollRectsCopied = true;
    }
    for (ScrollRect* s : _scrollRectScratch)
        if (s->Enabled()) s->Tick(dt);
    if (!_selectablesCopied || _selectablesStamp != _scene.HierarchyStamp()) {
        _scene.ComponentsOfType(_selectableScratch);
        _selectablesStamp = _scene.HierarchyStamp();
        _selectablesCopied = true;
    }
    for (Selectable* s : _selectableScratch)
        if (s->Enabled()) s->Tick(dt);
}

bool UISystem::IsPointerOverUI() const {
    if (!_pointerOverUIKnown) {
        _pointerOverUI = Raycast(_pointerPosition) != nullptr;
        _pointerOverUIKnown = true;
    }
    return _pointerOverUI;
}

void* UISystem::Texture(const std::string& name, int* w, int* h, const SceneObject* user) {
    void* tex = _textures ? _textures->Get(name, w, h) : nullptr;
    if (!tex && _reportedMissing.insert(name).second)
        Log::Errorf("UI: sprite \"{}\" not found (used by {})", name, user ? user->Path() : "?");
    return tex;
}

void* UISystem::RuntimeTexture(const std::shared_ptr<engine::Texture>& texture) {
    return _textures && texture ? _textures->GetRuntime(texture) : nullptr;
}

ImFont* UISystem::Font(bool bold, int pixelSize) {
    if (_fonts) return _fonts->Find(bold, pixelSize);
    return ImGui::GetFont();
}

bool UISystem::PrepareFonts(float w, float h) {
    if (!_fonts) return false;
    Layout(w, h);
    for (Canvas* c : Canvases())
        for (Text* t : c->GetGameObject()->GetComponentsInChildren<Text>())
            if (t->Enabled() && !t->GetText().empty()) _fonts->Request(t->Bold(), t->AtlasPixelSize(c->ScaleFactor()));
    return _fonts->Rebuild();
}

void UISystem::Draw(ImDrawList* dl) {
    if (!dl) return;
    Layout(_screenSize.x, _screenSize.y);
    for (Selectable* s : _scene.ComponentsOfType<Selectable>()) s->RefreshVisual();
    WalkBuffers buffers;  // not the hit test's: a graphic may ask for the pointer while it draws
    WalkAll(
        buffers,
        [&](Graphic* g, const WalkState& s) {
            UIDrawContext ctx{dl, this, s.alpha, s.canvasScale};
            dl->PushClipRect({s.clip.min.x, s.clip.min.y}, {s.clip.max.x, s.clip.max.y}, true);
            g->Draw(ctx);
            dl->PopClipRect();
        },
        [](const WalkState& s) { return !s.clip.Empty(); });
}

}  // namespace engine::ui
