#pragma once
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class LineRenderer;
class Material;
class PrefabAsset;
class SceneObject;
}  // namespace engine

namespace GameLogic {

class ControllBall;
class ControlPlayer;

// The last shot's real path, kept faintly on the table while the next ball is aimed (on "/Player",
// next to ControllBall). From each shot on, the ball's position is sampled every physics step and
// drawn as a line at table height; each contact with a side of something (a wall, a pin, a prop:
// a contact normal within 60° of the horizontal, so rolling on the floor is not one) is marked
// with a ring. A jump of more than 2 units in one step (a transport gate) starts a new piece of
// line. The trace is replaced by the next shot's and cleared when the level in play changes.
//
// Visual only: it reads the ball, adds no collider or body and draws on no random generator.
//
// Prefab fields: "lineMaterial" (material resource), "markPrefab" (prefab of one bounce mark),
// "width" (0.12), "startColor" / "endColor" (the oldest and the newest end of the line),
// "spacing" (0.25, units between samples), "lift" (0.03, above the table).
class ShotTrace : public engine::Behaviour {
public:
    static constexpr float JumpDistance = 2.0f;
    // Contacts whose normal has at most this vertical part are bounces.
    static constexpr float MaxBounceNormalY = 0.5f;

    std::shared_ptr<engine::Material> lineMaterial;
    std::shared_ptr<engine::PrefabAsset> markPrefab;
    float width = 0.12f;
    engine::Color startColor{1.0f, 1.0f, 1.0f, 0.12f};
    engine::Color endColor{1.0f, 1.0f, 1.0f, 0.45f};
    float spacing = 0.25f;
    float lift = 0.03f;

    void Deserialize(engine::FieldReader& r) override;
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnDestroy() override;

    // Read-outs (tests, tools): the pieces of the current trace and its bounce points, on the table.
    const std::vector<std::vector<engine::Vector3>>& Pieces() const { return _pieces; }
    const std::vector<engine::Vector3>& Bounces() const { return _bounces; }
    bool Recording() const { return _recording; }
    void Clear();

private:
    bool BallInFlight() const;
    engine::Vector3 OnTable(engine::Vector3 ballCentre) const;
    void AddPoint(engine::Vector3 ballCentre, bool newPiece);
    void AddBounce(engine::Vector3 ballCentre);
    void Redraw();
    engine::SceneObject* Holder();

    engine::Ref<ControllBall> _ball;
    engine::Ref<ControlPlayer> _player;
    engine::Ref<engine::SceneObject> _holder;
    std::vector<engine::Ref<engine::LineRenderer>> _lines;
    std::vector<engine::Ref<engine::SceneObject>> _marks;
    std::vector<std::vector<engine::Vector3>> _pieces;
    std::vector<engine::Vector3> _bounces;
    engine::Ref<engine::SceneObject> _levelRoot;  // the level the trace was drawn in
    engine::Vector3 _last;
    float _tableY = 0.0f;
    bool _recording = false;
    bool _wasInFlight = false;
    bool _dirty = false;
};

}  // namespace GameLogic
