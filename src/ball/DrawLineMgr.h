#pragma once
#include <memory>
#include <vector>

#include "ball/BallPathPoint.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class LineRenderer;
class Material;
class PhysicsWorld;
class SceneObject;
}  // namespace engine

namespace GameLogic {

// Predicts where the aimed ball goes and draws that path as straight dashed segments: a sphere of
// the ball's size is swept along the aim against the layers "LevelObj" and "LevelTarget" (trigger
// volumes included), mirrored off objects tagged "NormalWall" or "BounceWall", and stopped by any
// other object. The predicted bounce points are handed back to the aiming component, which keeps
// the shot ball on them.
//
// Two modes: short (5 units, no bounce) and long (20 units, up to 4 bounces), see SetLineState.
// One shared instance on a root object "Lines", made by Init; its segments are pooled children
// "line", enabled and disabled only when their state changes.
class DrawLineMgr : public engine::Behaviour {
public:
    // One pooled segment: a two-point line renderer on a child "line".
    class LineInfo {
    public:
        // A disabled line renderer of `width` with `mat` (texture mode Tile: the dash texture repeats
        // along the line's world length) on a new child "line" of `objParent`.
        LineInfo(engine::SceneObject* objParent, float width, std::shared_ptr<engine::Material> mat);

        // Points `start` and `end`; colour (r, g, b) of `color`, opaque at the start and at the end
        // unless `bAplha` (then alpha 0.5 there). The colour's own alpha is ignored.
        void Set(engine::Vector3 start, engine::Vector3 end, engine::Color color, bool bAplha);
        // Enables the renderer when it belongs to the current drawing, disables it otherwise.
        void Draw();
        void HideLine();

        bool isShow = false;
        engine::Ref<engine::LineRenderer> line;
    };

    static constexpr float ShortLength = 5.0f;
    static constexpr float LongLength = 20.0f;
    static constexpr float LongReflectCount = 4.0f;

    float lineLength = ShortLength;
    float reflectCount = 0.0f;

    // Creates the shared instance on a new root "Lines" with material `m`, once.
    static DrawLineMgr* Init(std::shared_ptr<engine::Material> m);
    static DrawLineMgr* Instance() { return _ins.Get(); }
    // Predicts from `pos` along `dir` for a ball of `radius`: refills `path` and draws the lines.
    static void DrawLine(engine::Vector3 pos, engine::Vector3 dir, float radius, engine::Color color,
                         std::vector<BallPathPoint>& path);
    static void HideLine();
    // true: long mode (20 units, 4 bounces); false: short mode (5 units, none).
    static void SetLineState(bool islong);

    void Draw(engine::Vector3 startPos, engine::Vector3 dir, float radius, engine::Color color,
              std::vector<BallPathPoint>& path);
    // The first pooled segment not in the current drawing, or a new one.
    LineInfo& GetLineInfo(engine::SceneObject* obj, float width, const std::shared_ptr<engine::Material>& mat);
    void ResetLines();

    void OnDestroy() override;

    const std::vector<std::unique_ptr<LineInfo>>& LineInfos() const { return lineInfos; }
    // Segments of the current drawing, in drawing order.
    std::vector<const LineInfo*> ShownLines() const;
    float Width() const { return width; }
    // Sphere casts swept by the physics world so far (casts answered from the previous drawing not
    // counted): what a drawing really cost.
    uint64_t SweepCount() const { return sweepCount; }

private:
    // One sphere cast of a drawing: its arguments and its answer.
    struct Sweep {
        engine::Vector3 origin;
        float radius = 0.0f;
        engine::Vector3 direction;
        float maxDistance = 0.0f;
        bool hit = false;
        engine::RaycastHit result;
    };
    // The `index`-th cast of this drawing. While the physics world's query epoch and the mask stay
    // the same, a cast with exactly the arguments of the previous drawing's cast at that index is
    // answered from it: a finger held still costs no sweep, and the answer is the one a fresh
    // sweep would give.
    bool Cast(engine::PhysicsWorld& physics, size_t index, engine::Vector3 origin, float radius,
              engine::Vector3 direction, float maxDistance, engine::RaycastHit& hit);
    void _DrawStartLine(engine::Color color);
    void _HideAllLine();

    static inline engine::Ref<DrawLineMgr> _ins;
    float width = 0.3f;
    std::shared_ptr<engine::Material> mat;
    // Pointers stay put while the pool grows.
    std::vector<std::unique_ptr<LineInfo>> lineInfos;
    std::vector<Sweep> sweeps;  // the previous drawing's casts, in order
    uint64_t sweepEpoch = 0;
    uint32_t sweepMask = 0;
    bool epochChecked = false;  // within the current drawing
    uint64_t sweepCount = 0;
};

}  // namespace GameLogic
