#pragma once
#include <array>
#include <string>

#include "platform/tween/Tween.h"
#include "platform/scene/Behaviour.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// The stars of a won level, on the level-complete flourish (and the diamond level's win card).
// Each time its object becomes active it shows LevelStars' last result: the row grows in, the
// earned stars pop in one after another over empty slots, the label tells the shots against par
// ("2 SHOTS · PAR 2"; on a diamond level the diamonds collected), and the new-best badge shows
// when the result beat a stored one. With `hold` > 0 the row shrinks away after that many seconds
// (the flourish; the level moves on at 3 s); 0 keeps it (the win card). A level without par shows
// no row. Deactivation kills the running tweens.
//
// Scene data: "Row" (object path, the part that grows and shrinks), "Stars" (exactly three image
// paths), "FullStar", "EmptyStar" (sprite names), "Txt_Par" (text path), "NewBest" (object path),
// all required; "hold" (2.6 s).
class GameUI_CompleteStars : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> Row;
    std::array<engine::Ref<engine::ui::Image>, 3> Stars;
    std::string FullStar, EmptyStar;
    engine::Ref<engine::ui::Text> Txt_Par;
    engine::Ref<engine::SceneObject> NewBest;
    float hold = 2.6f;

    void Deserialize(engine::FieldReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;

    // Stars shown by the last opening (0: none).
    int ShownStars() const { return _shown; }

private:
    void KillTweens();
    int _shown = 0;
    engine::Tween _rowTween;
    std::array<engine::Tween, 3> _starTweens;
};
