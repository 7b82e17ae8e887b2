#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace engine::ui {

enum class EImageType { Simple = 0, Filled = 1 };
enum class EFillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

// A sprite (a PNG texture from the data, by resource name) or, without one, a plain rectangle of
// its colour with rounded corners of `cornerRadius` reference pixels. Filled images draw only
// `fillAmount` (0..1) of the rect:
//   Horizontal  fillOrigin 0 = from the left, 1 = from the right
//   Vertical    fillOrigin 0 = from the bottom, 1 = from the top
//   Radial360   fillOrigin 0 bottom, 1 right, 2 top, 3 left; clockwise unless fillClockwise is false;
//               the angle is measured in the rect's normalised space, so 0.25 is one quadrant.
// Corners are not rounded on radial fills. A sprite that cannot be found is reported once and the
// image draws as if it had none.
//
// Prefab fields: "sprite", "color", "raycastTarget", "imageType" ("Simple" | "Filled"; "type" names
// the component),
// "fillMethod" ("Horizontal" | "Vertical" | "Radial360"), "fillOrigin", "fillClockwise",
// "fillAmount", "preserveAspect", "cornerRadius".
class Image : public Graphic {
public:
    Image() = default;

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string resourceName) { _sprite = std::move(resourceName); }
    EImageType Type() const { return _type; }
    void SetType(EImageType t) { _type = t; }
    EFillMethod FillMethod() const { return _fillMethod; }
    void SetFillMethod(EFillMethod m) { _fillMethod = m; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int o) { _fillOrigin = o; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool c) { _fillClockwise = c; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float f);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool p) { _preserveAspect = p; }
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float r) { _cornerRadius = r; }

    // Sets the RectTransform's sizeDelta to the sprite's size in pixels (one reference pixel per
    // texel). Reads the image header from the data root; logs an error naming the sprite and
    // changes nothing when there is no sprite or it cannot be read.
    void SetNativeSize();

    void Draw(const UIDrawContext& ctx) override;
    void Deserialize(FieldReader& reader) override;

private:
    std::string _sprite;
    EImageType _type = EImageType::Simple;
    EFillMethod _fillMethod = EFillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
    float _cornerRadius = 0.0f;
};

}  // namespace engine::ui
