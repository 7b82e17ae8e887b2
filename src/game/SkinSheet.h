#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/app/AppOptions.h"
#include "platform/core/Object.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace carom {

// `carom skins sheet OUT.png`: a contact sheet of every catalogue skin, rendered by the game in a
// window. Two rows of ball skins (turning, so their patterns show), two rows of tail skins (each
// trail drawn by a classic ball circling its cell) and two rows of the tails' show models (turning
// slowly, as on the preview stage), labelled "ID Name", with "(ad)" for the skins won by
// advertisement, on the table's colour under the game's sun.
class SkinSheet {
public:
    static constexpr int Width = 1500;
    static constexpr int Height = 1400;
    static constexpr int Frames = 150;  // enough for the longest trail to grow to its full length

    // Window pixel (from the top-left) of the centre of ball cell `index` (0..9, rows of five) or
    // tail cell `index`, as the sheet's camera shows it.
    static std::pair<int, int> BallCellPixel(size_t index);
    static std::pair<int, int> TailCellPixel(size_t index);
    // ... and of the cell of tail `index`'s still show model.
    static std::pair<int, int> ShowCellPixel(size_t index);
    // Window pixels per world unit on the table.
    static float PixelsPerUnit();

    explicit SkinSheet(engine::Scene& scene) : _scene(scene) {}

    // Lays the stage out in the scene from the catalogue; false with `error` naming what failed.
    bool Build(std::string* error);
    // Moves the models by `dt` seconds: balls turn, tail carriers circle.
    void Animate(double dt);

    // Opens a window of Width x Height over `app`'s engine options, runs Frames frames and writes
    // the last one to `out`. Returns the process exit code; errors go to stderr.
    static int Run(engine::AppOptions app, const std::string& out);

private:
    engine::Scene& _scene;
    std::vector<engine::Ref<engine::SceneObject>> _spinners;
    std::vector<engine::Ref<engine::SceneObject>> _carriers;
    std::vector<engine::Ref<engine::SceneObject>> _turners;
    double _time = 0.0;
};

}  // namespace carom
