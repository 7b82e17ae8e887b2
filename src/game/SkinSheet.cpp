/*
 * Builds a scene that shows the skin catalogue as a grid, animates it and lets a windowed runner
 * take the picture. Run() opens the window, calls Build() once and then hooks Animate() to the
 * start of each frame. Build() turns the two config tables into one JSON prefab document,
 * instantiates it and sorts the resulting cells into spinners, carriers and turners, the three
 * lists Animate() moves. The pixel functions repeat the camera's projection by hand from the same
 * layout constants, so grid, camera and pixel positions must change together.
 */
#include "game/SkinSheet.h"

#include <cmath>
#include <cstdio>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "foundation/config/BallSkin.h"
#include "foundation/config/BallSkinConfig.h"
#include "foundation/config/ConfigLoadError.h"
#include "foundation/config/ConfigLoadTool.h"
#include "foundation/config/TailSkin.h"
#include "foundation/config/TailSkinConfig.h"
#include "platform/app/WindowedRunner.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Screen.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace carom {

namespace {

using nlohmann::json;

// Cell layout in world units: five columns, four rows, the camera looking down at 55 degrees.
constexpr float ColumnSpacing = 4.0f;
// Seen at 55 degrees, 4.6 units along the table shorten to 4.6 * sin(55) = 3.77 on screen, so rows
// look about as far apart as the 4-unit columns.
constexpr float RowSpacing = 4.6f;
constexpr float BallScale = 1.6f;
constexpr float CarrierRadius = 1.0f;
constexpr float ShowScale = 0.8f;  // the tail show models, as the preview stage shows them
constexpr float CarrierSpeed = 9.0f;  // units per second: a trail shows its length at a brisk roll

constexpr float CameraPitch = 55.0f;  // degrees below the horizon
constexpr float CameraHeight = 30.0f;
// The view axis meets the table plane 30 / tan(55) = 21 units in front of the camera, so -21 puts
// the middle of the picture at z = 0. A new height or pitch needs a new value here.
constexpr float CameraBack = -21.0f;
constexpr float CameraSide = -1.2f;  // centres the grid with its section titles
// Half the height of the view in world units: 24.4 units fill the 1400 pixels, and the six
// foreshortened rows take about 22.6 of them.
constexpr float OrthographicSize = 12.2f;
constexpr float BallHeight = 0.35f;
constexpr float TailShift = 0.45f;  // tail cells sit a little up the sheet, clear of their labels

// World centre of cell `index` counted from row `firstRow` (0 = the top row).
std::pair<float, float> CellPosition(size_t index, int firstRow) {
    // Columns run from x = -8 to 8 and z falls from row to row. Index 7 with firstRow 2 is column
    // 2 of row 3: x = 0, z = -0.5 * 4.6 + 0.2 = -2.1.
    float x = (static_cast<float>(index % 5) - 2.0f) * ColumnSpacing;
    float z = (2.5f - static_cast<float>(firstRow + static_cast<int>(index / 5))) * RowSpacing + 0.2f;
    return {x, z};
}

// Orthographic projection of the sheet's camera (no roll, no yaw).
std::pair<int, int> ToPixel(float x, float y, float z) {
    const float ppu = static_cast<float>(SkinSheet::Height) * 0.5f / OrthographicSize;
    const float pitch = CameraPitch * 3.14159265f / 180.0f;
    // Distance from the view centre along the camera's own up axis, which for a pitch without yaw
    // or roll is (0, cos, sin). Depth plays no part in an orthographic view.
    const float up = (y - CameraHeight) * std::cos(pitch) + (z - CameraBack) * std::sin(pitch);
    // Pixel rows count downwards from the top, hence the minus on `up`; x is measured from the
    // camera's sideways offset, not from the grid's centre.
    return {static_cast<int>(std::lround(SkinSheet::Width * 0.5f + (x - CameraSide) * ppu)),
            static_cast<int>(std::lround(SkinSheet::Height * 0.5f - up * ppu))};
}

json Label(const Assets::Config::SkinDataBase& rec, float x, float z) {
    // Drops the prefix up to the first underscore, so "Ball_Classic" reads "Classic". A name
    // without one stays whole, because npos + 1 wraps to 0.
    std::string text = fmt::format("{} {}", rec.ID, rec.SourceName.substr(rec.SourceName.find('_') + 1));
    if (rec.GetSkinWay == Assets::Config::EGetSkinWay::SeeAD) text += " (ad)";
    return {{"name", "Label " + rec.SourceName},
            {"position", {x, 0.0f, z - 1.75f}},
            {"components", {{{"type", "TextMesh"}, {"text", text}, {"color", "#FFFFFF"}, {"characterSize", 0.42f},
                             {"anchor", "MiddleCenter"}, {"billboard", true}}}}};
}

// A section title in the left margin, level with the middle of its two rows.
json Title(const std::string& text, int firstRow) {
    // Half a row down from the first row is the middle of the pair: for row 0, 11.7 - 2.3 = 9.4.
    const float z = CellPosition(0, firstRow).second - RowSpacing * 0.5f;
    return {{"name", "Title " + text},
            {"position", {-2.5f * ColumnSpacing - 1.4f, 0.0f, z}},
            {"components", {{{"type", "TextMesh"}, {"text", text}, {"color", "#E8FFF4"}, {"characterSize", 0.5f},
                             {"anchor", "MiddleCenter"}, {"billboard", true}}}}};
}

template <class TTable, class TRecord>
std::vector<std::shared_ptr<TRecord>> Records() {
    // A ConfigLoadError passes through to Build(), which turns it into its error text. The shared
    // pointers in the returned list keep the records alive for the caller.
    auto table = Assets::Config::ConfigLoadTool::LoadConfig<TTable, TRecord>();
    return table->GetDataList();
}

}  // namespace

std::pair<int, int> SkinSheet::BallCellPixel(size_t index) {
    auto [x, z] = CellPosition(index, 0);
    return ToPixel(x, BallHeight, z);
}

// Gives the centre of the carrier's circle, not the place of the moving ball. TailShift has to be
// the same here as in Build().
std::pair<int, int> SkinSheet::TailCellPixel(size_t index) {
    auto [x, z] = CellPosition(index, 2);
    return ToPixel(x, 0.0f, z + TailShift);
}

std::pair<int, int> SkinSheet::ShowCellPixel(size_t index) {
    auto [x, z] = CellPosition(index, 4);
    return ToPixel(x, 0.0f, z + TailShift);
}

// About 57.4. It holds for distances across the sheet; those along z look shorter by the sine of
// the camera pitch.
float SkinSheet::PixelsPerUnit() { return static_cast<float>(Height) * 0.5f / OrthographicSize; }

bool SkinSheet::Build(std::string* error) {
    std::vector<std::shared_ptr<Assets::Config::BallSkin>> balls;
    std::vector<std::shared_ptr<Assets::Config::TailSkin>> tails;
    // Both tables load before anything is added to the scene, so a failure here leaves the scene
    // as it was.
    try {
        balls = Records<Assets::Config::BallSkinConfig, Assets::Config::BallSkin>();
        tails = Records<Assets::Config::TailSkinConfig, Assets::Config::TailSkin>();
    } catch (const Assets::Config::ConfigLoadError& e) {
        if (error) *error = e.what();
        return false;
    }
    json cells = json::array();
    auto cellPosition = CellPosition;
    // A section has room for ten records: index 10 would land on row 2, where the trails begin.
    for (size_t i = 0; i < balls.size(); ++i) {
        auto [x, z] = cellPosition(i, 0);
        // The cell holds place and scale and the prefab hangs below it, so Animate() can set the
        // child's rotation without disturbing either.
        cells.push_back({{"name", "Ball " + balls[i]->SourceName},
                         {"position", {x, BallHeight, z}},
                         {"scale", {BallScale, BallScale, BallScale}},
                         {"children", {{{"name", balls[i]->SourceName}, {"prefab", "Prefabs/Skin/" + balls[i]->SourceName}}}}});
        // Takes the cell's plain z, without TailShift. The label has no children, which is how the
        // sorting loop below tells it from a model cell.
        cells.push_back(Label(*balls[i], x, z));
    }
    for (size_t i = 0; i < tails.size(); ++i) {
        auto [x, z] = cellPosition(i, 2);
        // Ball and tail share one carrier, so moving it takes both along. Its local position is
        // relative to the cell, which stays fixed as the centre of the circle.
        json carrier = {{"name", "Carrier"},
                        {"children",
                         {{{"name", "Ball"}, {"prefab", "Prefabs/Skin/Ball_Classic"}},
                          {{"name", tails[i]->SourceName}, {"prefab", "Prefabs/Skin/" + tails[i]->SourceName}}}}};
        cells.push_back({{"name", "Tail " + tails[i]->SourceName}, {"position", {x, 0.0f, z + TailShift}}, {"children", {carrier}}});
        cells.push_back(Label(*tails[i], x, z));
    }
    for (size_t i = 0; i < tails.size(); ++i) {
        auto [x, z] = cellPosition(i, 4);
        // The turner takes the scale and the rotation, leaving the prefab's own root transform
        // alone.
        json turner = {{"name", "Turner"},
                       {"scale", {ShowScale, ShowScale, ShowScale}},
                       {"children", {{{"name", tails[i]->SourceName}, {"prefab", "Prefabs/Show/" + tails[i]->SourceName}}}}};
        cells.push_back({{"name", "Show " + tails[i]->SourceName}, {"position", {x, 0.0f, z + TailShift}}, {"children", {turner}}});
        cells.push_back(Label(*tails[i], x, z));
    }
    cells.push_back(Title("Balls", 0));
    cells.push_back(Title("Trails", 2));
    cells.push_back(Title("Previews", 4));
    json doc = {
        {"format", 1},
        {"root",
         {{"name", "SkinSheet"},
          {"children",
           {{{"name", "Camera"},
             {"position", {CameraSide, CameraHeight, CameraBack}},
             {"rotation", {CameraPitch, 0.0f, 0.0f}},
             {"components",
              {{{"type", "Camera"}, {"orthographic", true}, {"orthographicSize", OrthographicSize}, {"nearClipPlane", 1.0f},
                {"farClipPlane", 100.0f}, {"backgroundColor", "#2F6F5C"}}}}},
            {{"name", "Sun"},
             {"rotation", {55.0f, -35.0f, 0.0f}},
             {"components", {{{"type", "Light"}, {"color", "#FFF6E8"}, {"intensity", 1.0f}, {"ambient", "#8C9BB0"}}}}},
            {{"name", "Table"},
             {"position", {0.0f, -0.55f, 0.0f}},
             {"scale", {60.0f, 0.1f, 60.0f}},
             {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"}, {"shader", "Lit"}, {"color", "#3F957A"}}}}},
            {{"name", "Cells"}, {"children", cells}}}}}}};
    auto asset = engine::Prefab::FromJson("SkinSheet", std::move(doc));
    engine::SceneObject* root = engine::Prefab::Instantiate(asset, _scene);
    if (!root) {
        if (error) *error = "the skin sheet could not be built (see the log for the first problem)";
        return false;
    }
    // The lookup goes by the group name written in the document above, as do "Carrier" and
    // "Turner" below; rename them in both places.
    engine::Transform* cellsRoot = root->GetTransform()->Find("Cells");
    // Sorts by structure: no children means a label or a title, a "Carrier" or "Turner" child
    // marks a tail or show cell, and what remains is a ball cell, whose single child is the model.
    for (size_t i = 0; i < cellsRoot->ChildCount(); ++i) {
        engine::Transform* cell = cellsRoot->GetChild(i);
        if (cell->ChildCount() == 0) continue;  // a label
        if (engine::Transform* carrier = cell->Find("Carrier"))
            _carriers.emplace_back(carrier->GetGameObject());
        else if (engine::Transform* turner = cell->Find("Turner"))
            _turners.emplace_back(turner->GetGameObject());
        else
            _spinners.emplace_back(cell->GetChild(0)->GetGameObject());
    }
    // A step of zero puts the models in their starting pose: the first carrier, for example, moves
    // from its cell's centre to (1, 0, 0).
    Animate(0.0);
    return true;
}

void SkinSheet::Animate(double dt) {
    // Poses are worked out from the total time rather than added up per frame, so they depend on
    // the elapsed time and not on how it was divided into steps.
    _time += dt;
    const float t = static_cast<float>(_time);
    for (size_t i = 0; i < _spinners.size(); ++i) {
        engine::SceneObject* o = _spinners[i].Get();
        if (!o) continue;
        // Tipped towards the camera so the pole and the equator both show, turning slowly.
        float yaw = 35.0f * t + 36.0f * static_cast<float>(i);
        // The yaw acts first, about the ball's own pole, and the tilt second, so the pole keeps
        // leaning the same way. In the other order the pole itself would swing round. Ball 1 after
        // 2 seconds has a yaw of 70 + 36 = 106 degrees.
        o->GetTransform()->SetLocalRotation(engine::Quaternion::Euler({25.0f, 0.0f, 0.0f}) *
                                            engine::Quaternion::Euler({0.0f, yaw, 0.0f}));
    }
    // The starting angles repeat every three models: 0, -25 and -50 degrees.
    for (size_t i = 0; i < _turners.size(); ++i) {
        engine::SceneObject* o = _turners[i].Get();
        if (!o) continue;
        // Turning slowly about the vertical, as on the preview stage.
        o->GetTransform()->SetLocalRotation(engine::Quaternion::Euler({0.0f, 20.0f * t - 25.0f * static_cast<float>(i % 3), 0.0f}));
    }
    // Angular speed is speed over radius, 9 / 1 = 9 radians per second, or one lap in about 0.7
    // seconds.
    const float omega = CarrierSpeed / CarrierRadius;
    for (size_t i = 0; i < _carriers.size(); ++i) {
        engine::SceneObject* o = _carriers[i].Get();
        if (!o) continue;
        // Each carrier starts 0.7 radians ahead of the one before, so neighbouring cells do not
        // move in step.
        float a = omega * t + 0.7f * static_cast<float>(i);
        o->GetTransform()->SetLocalPosition({CarrierRadius * std::cos(a), 0.0f, CarrierRadius * std::sin(a)});
    }
}

int SkinSheet::Run(engine::AppOptions app, const std::string& out) {
    // `app` is a copy, so these settings replace the caller's values for this run only.
    app.headless = false;
    app.width = Width;
    app.height = Height;
    app.frames = Frames;
    app.screenshot = out;
    engine::Scene scene;
    scene.MakeActive();
    engine::Screen::SetSize(app.width, app.height);
    scene.GetInput().SetScreenSize(app.width, app.height);
    engine::WindowedRunner runner(scene, app);
    std::string error;
    if (!runner.Open(&error)) {
        std::fprintf(stderr, "carom: %s\n", error.c_str());
        return 1;
    }
    SkinSheet sheet(scene);
    if (!sheet.Build(&error)) {
        std::fprintf(stderr, "carom: %s\n", error.c_str());
        return 1;
    }
    // The hook holds a reference to the local `sheet`, which must outlive the frames; it does, as
    // Run() is called within the same scope.
    runner.AddFrameStartHook([&](double dt) { sheet.Animate(dt); });
    return runner.Run();
}

}  // namespace carom
