#pragma once
#include <array>
#include <string>

#include "platform/scene/Behaviour.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// The HUD's par pill: the par of the level in play ("PAR 2"; "ALL DIAMONDS" on a diamond level)
// and the best stars earned on it so far. Follows LevelStars, redrawing only when the level, its
// par or its best changes; hidden while the level has no par.
//
// Scene data (all required): "Content" (object path, shown while there is a par), "Txt_Par" (text
// path), "Stars" (exactly three image paths), "FullStar", "EmptyStar" (sprite names).
class GameUI_LevelPar : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> Content;
    engine::Ref<engine::ui::Text> Txt_Par;
    std::array<engine::Ref<engine::ui::Image>, 3> Stars;
    std::string FullStar, EmptyStar;

    void Deserialize(engine::FieldReader& reader) override;
    void Update() override;

private:
    void Refresh(int par, int best, bool diamond);
    bool _drawn = false;
    int _par = -1, _best = -1;
    bool _diamond = false;
};
