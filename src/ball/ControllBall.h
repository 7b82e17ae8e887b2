#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "ball/BallPathPoint.h"
#include "ball/LineColor.h"
#include "platform/core/Delegate.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class Material;
class RigidBody;
class SceneObject;
}  // namespace engine

namespace GameLogic {

class ControlPlayer;
class DrawForce;
class DrawForceCircle;
class DrawDownPos;

// Turns a one-finger drag into a shot (on "/Player", next to ControlPlayer).
//
// Only touch 0 counts. A touch that begins off the UI while the ball is aimable starts a drag; every
// frame of the drag the finger is projected on a horizontal plane 5 units above the ball, the pull
// (drag start minus finger, times DragFactor, clamped to 4) gives the shot direction and strength,
// the trajectory is predicted and the force arrow drawn. Releasing a pull longer than 0.5 shoots:
// impulse = direction × force × pull. After the shot, each physics step keeps the ball on the
// predicted bounce points (path following).
//
// Prefab fields: "DragFactor" (1), "force" (6), "forceMaterial" and "lineMaterial" (material
// resource names), "lineColor" ([{"maxDis": 1.5, "color": "#RRGGBB"}, ...], ascending maxDis).
class ControllBall : public engine::Behaviour {
public:
    static constexpr float MAX_DARG_DIS = 4.0f;
    // Height of the aim plane above the ball's centre.
    static constexpr float AimPlaneHeight = 5.0f;
    // Pulls up to this length (after DragFactor) do not shoot.
    static constexpr float MinShootDistance = 0.5f;

    float DragFactor = 1.0f;
    std::shared_ptr<engine::Material> forceMaterial;
    std::shared_ptr<engine::Material> lineMaterial;
    std::vector<LineColor> lineColor;
    float force = 6.0f;
    // Run at the start of every frame step of this component.
    engine::Delegate<void()> OnPreUpdate;

    // The ball has been shot and not yet readied again.
    bool isControl = false;
    // Predicted bounce points of the last drag frame, nearest first; consumed by path following.
    std::vector<BallPathPoint> ballPath;

    void Deserialize(engine::FieldReader& r) override;
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // ---- pointer (touch 0 only) ----
    // Screen position of touch 0 as (x, y, 0) pixels, origin bottom-left; zero without a touch.
    engine::Vector3 mousePosition() const;
    bool IsPointDown() const;
    bool IsPointMove() const;
    bool IsPointUp() const;

    // Intersection of `ray` with the plane through `planPoint` with normal `normal`; none when the
    // ray runs parallel to the plane or meets it behind its origin.
    static std::optional<engine::Vector3> CalcScreenToWorldPoint(const engine::Ray& ray, engine::Vector3 normal,
                                                                 engine::Vector3 planPoint);

    // The shot: impulse dir × force × forceDes, handed to ControlPlayer::CheckAddForce.
    void AddForce(engine::Vector3 dir);
    void ReActiveControl() { isControl = false; }
    // Colour of the first band with dis < maxDis; white when no band matches.
    engine::Color GetLineColor(float dis) const;
    void SetDragBassActive(bool isActive);
    // Instantiates the cursor circle ("CursorCircle"), inactive.
    void SpawnBall();
    // Places the cursor circle at `touchPoit` (trembling near the full pull) and returns where.
    engine::Vector3 SetCursorCirclePos(engine::Vector3 touchPoit, float dis);

    bool IsControl() const { return isControl; }
    engine::RigidBody* Rigidbody();
    ControlPlayer* GetControlPlayer();

    // Read-outs of the aim (tests, the HUD).
    bool TouchBall() const { return touchBall; }
    bool CanAddForce() const { return canAddForce; }
    engine::Vector3 ForceDir() const { return forceDir; }
    float ForceDes() const { return forceDes; }
    engine::Vector3 DownPos() const { return downPos; }
    float Radius() const { return radius; }
    float CursorCircleSize() const { return cursorCircleSize; }
    engine::SceneObject* CursorCircle() const { return cursorCircle.Get(); }
    engine::Transform* SkinTrans() const;

    // The arrow's widths for a pull of `forceDes`: radius at the ball and at the cursor.
    static float StartRadiusFor(float forceDes);
    static float EndRadiusFor(float forceDes);
    // Local scale of the skin for a pull of `forceDes`: narrower across, longer along the shot.
    static engine::Vector3 SkinScaleFor(float forceDes);

private:
    bool Playing() const;
    void ClearAimVisuals();
    void UpdateDrag();

    engine::Ref<engine::RigidBody> rigidBody;
    engine::Ref<ControlPlayer> controlPlayer;
    float radius = 0.5f;
    bool touchBall = false;
    bool canAddForce = false;
    engine::Vector3 forceDir;
    float forceDes = 0.0f;
    engine::Ref<DrawForce> drawForce;
    engine::Ref<DrawForceCircle> drawForceCircle;
    engine::Ref<DrawDownPos> drawDownPos;
    engine::Vector3 downPos;
    engine::Ref<engine::SceneObject> skinTrans;
    engine::Vector3 lastpos;
    bool getLastPos = false;
    engine::Ref<engine::SceneObject> cursorCircle;
    float cursorCircleSize = 1.0f;
};

}  // namespace GameLogic
