#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

enum class ECanvasScaleMode { ScaleWithScreenSize = 0, ConstantPixelSize = 1 };

// Root of a tree of widgets drawn over the whole window. Its rect is the window, measured in
// canvas units: with ScaleWithScreenSize one unit is `ScaleFactor()` pixels, where the factor
// blends the width ratio and the height ratio to the reference resolution logarithmically by
// `matchWidthOrHeight` (0 = match width, 1 = match height). Canvases draw in ascending
// `sortingOrder`; equal orders keep scene order; later ones are on top. A Canvas below another
// Canvas is laid out and drawn as part of its parent's tree.
//
// Prefab fields: "referenceResolution" [w, h], "matchWidthOrHeight", "sortingOrder",
// "scaleMode" ("ScaleWithScreenSize" | "ConstantPixelSize"), "scaleFactor" (constant mode).
class Canvas : public Component {
public:
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 r) { Set(_referenceResolution, r); }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m) { Set(_match, m); }
    int SortingOrder() const { return _sortingOrder; }
    // How many times the whole canvas was laid out (Layout, not Refresh).
    uint64_t FullPasses() const { return _fullPasses; }
    void SetSortingOrder(int o) {
        if (o != _sortingOrder) ++_edits;
        _sortingOrder = o;
    }
    // Counts what can give the next layout pass work on this canvas: a full layout, a change of
    // its settings or sorting order, a rect queued with it. A UISystem whose canvases' counts,
    // enabled flags, hierarchy and window size are as at its last pass skips the pass.
    uint64_t Edits() const { return _edits; }
    ECanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(ECanvasScaleMode m) { Set(_scaleMode, m); }
    void SetConstantScaleFactor(float f) { Set(_constantScale, f); }

    // Pixels per canvas unit for a window of the given size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    // Factor of the last layout pass.
    float ScaleFactor() const { return _scaleFactor; }
    // Size of the canvas in canvas units after the last layout pass.
    Vector2 CanvasSize() const { return _canvasRect.Size(); }

    // Lays out this canvas and its subtree for the window size.
    void Layout(float screenWidth, float screenHeight);
    // Brings the last layout up to date for the window size, assuming the hierarchy under the
    // canvas (objects, their active state, components) is as it was at the last Layout: with the
    // same size and settings only the rects queued since (RectTransform) are laid out again, each
    // with its subtree; otherwise, or before any Layout, this is Layout.
    void Refresh(float screenWidth, float screenHeight);

    void Deserialize(FieldReader& reader) override;

private:
    friend class RectTransform;
    template <class T>
    void Set(T& field, T v) {
        if (v == field) return;
        field = v;
        _settingsChanged = true;
        ++_edits;
    }

    Vector2 _referenceResolution{1080.0f, 1920.0f};
    float _match = 0.5f;
    int _sortingOrder = 0;
    ECanvasScaleMode _scaleMode = ECanvasScaleMode::ScaleWithScreenSize;
    float _constantScale = 1.0f;
    float _scaleFactor = 1.0f;
    Rect _canvasRect;

    uint64_t _fullPasses = 0;  // Layout calls so far
    uint64_t _edits = 0;
    Vector2 _laidOutSize;
    bool _settingsChanged = false;
    std::vector<Ref<RectTransform>> _changed;  // rects queued since the last pass, in order
};

}  // namespace engine::ui
