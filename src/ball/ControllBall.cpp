/*
 * Aims and fires the ball by a pull-back drag, then guides it along its predicted path. In Update
 * a press fixes downPos on a horizontal plane, UpdateDrag turns the pull into forceDir and
 * forceDes and redraws the aim, and the release passes the impulse to ControlPlayer through
 * AddForce. From then on isControl blocks new drags and lets FixedUpdate work through ballPath,
 * until ReActiveControl clears it. The materials have to be read by Deserialize before Awake hands
 * them to the drawing helpers.
 */
#include "ball/ControllBall.h"

#include "ball/ControlPlayer.h"
#include "ball/DrawDownPos.h"
#include "ball/DrawForce.h"
#include "ball/DrawForceCircle.h"
#include "ball/DrawLineMgr.h"
#include "foundation/CommonFunction.h"
#include "level/Game.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(ControllBall);

using engine::Mathf::Lerp;
using engine::Vector3;

namespace {

constexpr const char* CursorCircleResource = "CursorCircle";

// Compares squared lengths, so the limit of 1e-10 means points less than 0.00001 units apart.
bool NearlyEqual(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

// An absent key or an empty name leaves `out` as it was; a name that fails to load sets it to null
// and is reported.
void ReadMaterial(engine::FieldReader& r, std::string_view key, std::shared_ptr<engine::Material>& out) {
    if (!r.Has(key)) return;
    std::string name;
    r.Field(key, name);
    if (name.empty()) return;
    out = engine::Material::Load(name);
    if (!out) r.Report(key, "cannot load material \"" + name + "\"");
}

}  // namespace

void ControllBall::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    r.Field("DragFactor", DragFactor);
    r.Field("force", force);
    ReadMaterial(r, "forceMaterial", forceMaterial);
    ReadMaterial(r, "lineMaterial", lineMaterial);
    // Without the key the present bands stay. A value that is not a list is reported and also
    // keeps them, since the clear comes after that check.
    if (const nlohmann::json* bands = r.Raw("lineColor")) {
        if (!bands->is_array()) {
            r.Report("lineColor", "expected a list of {\"maxDis\", \"color\"}");
            return;
        }
        lineColor.clear();
        for (size_t i = 0; i < bands->size(); ++i) {
            const nlohmann::json& band = (*bands)[i];
            const std::string where = "ControllBall.lineColor[" + std::to_string(i) + "]";
            // A bad entry is reported under its index, such as "ControllBall.lineColor[2]", and
            // skipped; the bands after it are still read.
            if (!band.is_object()) {
                r.Context().Report(std::string(r.NodePath()), where, "expected an object {\"maxDis\", \"color\"}");
                continue;
            }
            engine::FieldReader sub(band, r.Context(), r.NodePath(), where);
            LineColor lc;
            sub.Field("maxDis", lc.maxDis);
            sub.Field("color", lc.color);
            lineColor.push_back(lc);
        }
    }
}

// The helpers are shared instances that may fail to be created, and the skin child may be absent,
// so every later use tests its handle first.
void ControllBall::Awake() {
    rigidBody = GetGameObject()->GetComponent<engine::RigidBody>();
    drawForce = DrawForce::Init(forceMaterial);
    DrawLineMgr::Init(lineMaterial);
    drawDownPos = DrawDownPos::Init();
    drawForceCircle = DrawForceCircle::Init(forceMaterial);
    SpawnBall();
    engine::Transform* skin = GetTransform()->Find("SKin");
    skinTrans = skin ? skin->GetGameObject() : nullptr;
}

// Looks the body up again whenever the handle is empty, so callers need not wait for Awake.
engine::RigidBody* ControllBall::Rigidbody() {
    if (!rigidBody) rigidBody = GetGameObject()->GetComponent<engine::RigidBody>();
    return rigidBody.Get();
}

ControlPlayer* ControllBall::GetControlPlayer() {
    if (!controlPlayer) controlPlayer = ControlPlayer::Instance();
    return controlPlayer.Get();
}

engine::Transform* ControllBall::SkinTrans() const {
    engine::SceneObject* s = skinTrans.Get();
    return s ? s->GetTransform() : nullptr;
}

// ---- pointer ----

Vector3 ControllBall::mousePosition() const {
    const engine::Input& in = GetGameObject()->GetScene()->GetInput();
    if (in.TouchCount() == 0) return Vector3::Zero();
    engine::Vector2 p = in.GetTouch(0).position;
    return {p.x, p.y, 0.0f};
}

bool ControllBall::IsPointDown() const {
    const engine::Input& in = GetGameObject()->GetScene()->GetInput();
    return in.TouchCount() > 0 && in.GetTouch(0).phase == engine::ETouchPhase::Began;
}

bool ControllBall::IsPointMove() const {
    const engine::Input& in = GetGameObject()->GetScene()->GetInput();
    return in.TouchCount() > 0 && in.GetTouch(0).phase == engine::ETouchPhase::Moved;
}

// A canceled touch ends the drag just as a lifted finger does; otherwise touchBall and the aim
// visuals would outlive the touch.
bool ControllBall::IsPointUp() const {
    const engine::Input& in = GetGameObject()->GetScene()->GetInput();
    if (in.TouchCount() == 0) return false;
    engine::ETouchPhase phase = in.GetTouch(0).phase;
    return phase == engine::ETouchPhase::Ended || phase == engine::ETouchPhase::Canceled;
}

// Intersects the ray with the plane through planPoint. From height 10 straight down onto height 0,
// denom is -1 and t is -10 / -1 = 10. A nearly parallel ray, which would divide by almost zero,
// and a plane behind the origin (t < 0) give no point.
std::optional<Vector3> ControllBall::CalcScreenToWorldPoint(const engine::Ray& ray, Vector3 normal, Vector3 planPoint) {
    const float denom = Vector3::Dot(ray.direction, normal);
    if (std::abs(denom) < 1e-6f) return std::nullopt;
    const float t = Vector3::Dot(planPoint - ray.origin, normal) / denom;
    if (t < 0.0f) return std::nullopt;
    return ray.origin + ray.direction * t;
}

// ---- aim numbers ----

float ControllBall::StartRadiusFor(float des) {
    const float d = des * 0.25f;
    return 0.5f * Lerp(0.8f, 1.0f, 1.0f - d);
}

float ControllBall::EndRadiusFor(float des) {
    const float d = des * 0.25f;
    const float startRadius = StartRadiusFor(des);
    return Lerp(0.8f * startRadius, 0.6f * startRadius, d);
}

// Squeezes the skin across the shot and stretches it along z, which UpdateDrag turns to the shot
// direction: (1, 1, 1) at des 0, (0.9, 1, 1.15) at des 2.
Vector3 ControllBall::SkinScaleFor(float des) {
    const float d = des * 0.25f;
    return {Lerp(0.8f, 1.0f, 1.0f - d), 1.0f, Lerp(1.0f, 1.3f, d)};
}

// The first band that fits wins, so bands must be listed by rising maxDis. A pull equal to maxDis
// falls into the next band, and one beyond the last band, or an empty list, gives white.
engine::Color ControllBall::GetLineColor(float dis) const {
    for (const LineColor& band : lineColor)
        if (dis < band.maxDis) return band.color;
    return engine::Color::White();
}

// ---- frame ----

bool ControllBall::Playing() const {
    Game* game = Game::Instance();
    return !game || game->IsPlaying();
}

// Also drops the drag itself: when play resumes, a finger still down does not continue the old
// aim, and a new press is needed.
void ControllBall::ClearAimVisuals() {
    if (auto* f = drawForce.Get()) f->Clear();
    if (auto* c = drawForceCircle.Get()) c->Clear();
    if (auto* m = drawDownPos.Get()) m->Clear();
    touchBall = false;
    canAddForce = false;
    SetDragBassActive(false);
    if (engine::Transform* skin = SkinTrans()) skin->SetLocalScale(Vector3::One());
}

void ControllBall::Update() {
    // A copy: the hook may replace or clear itself while it runs.
    if (OnPreUpdate) {
        auto hook = OnPreUpdate;
        hook();
    }

    if (Game::Instance() && !Playing()) {
        // The trajectory lines are left as they are here.
        ClearAimVisuals();
        return;
    }

    const bool down = IsPointDown();
    // A press on the interface must not start a drag. Only the press frame is tested, so a drag
    // already begun may pass over interface objects.
    if (down && CommonFunction::IsTouchedGUIObjects()) return;

    if (down && !isControl) {
        engine::Camera* cam = engine::Camera::Main();
        const engine::Vector3 screen = mousePosition();
        std::optional<Vector3> start;
        if (cam)
            start = CalcScreenToWorldPoint(cam->ScreenPointToRay({screen.x, screen.y}), Vector3::Up(),
                                           GetTransform()->Position() + Vector3{0, AimPlaneHeight, 0});
        // A ray along the aim plane finds no drag start: the touch is ignored.
        if (start) {
            downPos = *start;
            if (auto* m = drawDownPos.Get()) m->SetPosition(downPos);
            touchBall = true;
            canAddForce = false;
        }
    }

    // Runs before the release check, so the finger's position in the release frame still counts
    // for the direction and strength of the shot.
    if (touchBall) UpdateDrag();

    if (IsPointUp() && Playing()) {
        // Fires before the cleanup below, which resets canAddForce. A release after too short a
        // pull only clears the visuals.
        if (canAddForce) AddForce(forceDir);
        if (auto* f = drawForce.Get()) f->Clear();
        if (auto* c = drawForceCircle.Get()) c->Clear();
        if (auto* m = drawDownPos.Get()) m->Clear();
        DrawLineMgr::HideLine();
        touchBall = false;
        canAddForce = false;
        SetDragBassActive(false);
        if (engine::Transform* skin = SkinTrans()) skin->SetLocalScale(Vector3::One());
    }
}

void ControllBall::UpdateDrag() {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;
    const engine::Vector3 screen = mousePosition();
    // The plane goes through downPos rather than the ball, so both ends of the pull lie at one
    // height even if the ball has moved.
    std::optional<Vector3> cur = CalcScreenToWorldPoint(cam->ScreenPointToRay({screen.x, screen.y}), Vector3::Up(), downPos);
    // A ray parallel to the aim plane gives no point: this frame keeps the previous aim.
    if (!cur) return;

    const Vector3 ballPos = GetTransform()->Position();
    // Start minus current point: pulling the finger back shoots the ball forward.
    Vector3 pull = downPos - *cur;
    pull.y = 0.0f;
    forceDes = engine::Mathf::Clamp(pull.Magnitude() * DragFactor, 0.0f, MAX_DARG_DIS);
    forceDir = pull.Normalized();

    const float startRadius = StartRadiusFor(forceDes);
    const float endRadius = EndRadiusFor(forceDes);
    // The cursor sits behind the ball, opposite to the shot, at 0.8 of the pull: 1.6 units for
    // forceDes 2.
    const Vector3 cursorPoint = ballPos - forceDir * forceDes * 0.8f;
    SetDragBassActive(true);
    // Must be set before SetCursorCirclePos, which scales the circle with it. The returned point
    // includes the tremble, so the arrow's end stays on the cursor.
    cursorCircleSize = 2.0f * endRadius;
    const Vector3 end = SetCursorCirclePos(cursorPoint, forceDes);

    DrawLineMgr::DrawLine(ballPos, forceDir, radius, GetLineColor(forceDes), ballPath);

    // Decides whether a release in this frame shoots; pulling back under the minimum disarms the
    // shot again.
    canAddForce = forceDes > MinShootDistance;
    engine::Transform* skin = SkinTrans();
    if (canAddForce) {
        if (skin) {
            skin->SetRotation(engine::Quaternion::LookRotation(forceDir));
            skin->SetLocalScale(SkinScaleFor(forceDes));
        }
        if (auto* f = drawForce.Get()) f->SetPosition1(ballPos, end, startRadius, endRadius);
    } else {
        // The drag-start marker stays.
        if (auto* f = drawForce.Get()) f->Clear();
        if (auto* c = drawForceCircle.Get()) c->Clear();
        DrawLineMgr::HideLine();
        SetDragBassActive(false);
        if (skin) skin->SetLocalScale(Vector3::One());
    }
}

void ControllBall::AddForce(Vector3 dir) {
    // `dir` has unit length, so the strength is force * forceDes: a force of 10 and a pull of 2
    // give an impulse of 20.
    const Vector3 impulse = dir * force * forceDes;
    isControl = true;
    if (ControlPlayer* cp = GetControlPlayer()) cp->CheckAddForce(impulse);
}

// ---- cursor circle ----

void ControllBall::SpawnBall() {
    auto asset = engine::Prefab::Load(CursorCircleResource);
    engine::SceneObject* obj = asset ? engine::Prefab::Instantiate(asset, *GetGameObject()->GetScene()) : nullptr;
    if (!obj) return;
    cursorCircle = obj;
    obj->SetActive(false);
}

void ControllBall::SetDragBassActive(bool isActive) {
    engine::SceneObject* c = cursorCircle.Get();
    if (c && c->ActiveSelf() != isActive) c->SetActive(isActive);
}

Vector3 ControllBall::SetCursorCirclePos(Vector3 touchPoit, float dis) {
    const float t = engine::Mathf::InverseLerp(0.0f, MAX_DARG_DIS, dis);
    if (t > 0.9f) {
        // The cursor trembles, up to 0.08 units, in the last tenth of the pull.
        const float amp = Lerp(0.0f, 0.08f, engine::Mathf::InverseLerp(0.9f, 1.0f, t));
        const float dx = engine::Random::Range(-amp, amp);
        const float dz = engine::Random::Range(-amp, amp);
        touchPoit += Vector3{dx, 0.0f, dz};
    }
    if (engine::SceneObject* c = cursorCircle.Get()) {
        c->GetTransform()->SetPosition(touchPoit);
        c->GetTransform()->SetLocalScale(Vector3::One() * cursorCircleSize);
    }
    return touchPoit;
}

// ---- path following ----

void ControllBall::FixedUpdate() {
    engine::RigidBody* rb = Rigidbody();
    if (!rb) return;
    // getLastPos is false until one step has stored lastpos; before that there is no distance to
    // compare.
    if (getLastPos && isControl && !ballPath.empty()) {
        const Vector3 moved = rb->Position() - lastpos;
        const Vector3 toPoint = ballPath.front().point - lastpos;
        // The ball went past the next bounce point during the last step: put it on the point and
        // send it on along the predicted direction at its own speed.
        if (moved.SqrMagnitude() > toPoint.SqrMagnitude()) {
            rb->SetPosition(ballPath.front().point);
            const Vector3 dir = ballPath.front().dir;
            const Vector3 v = rb->Velocity();
            // A zero direction keeps the ball's own velocity, and a ball already on course is not
            // written to again.
            if (!NearlyEqual(dir, Vector3::Zero()) && !NearlyEqual(v.Normalized(), dir))
                rb->SetVelocity(dir * v.Magnitude());
            ballPath.erase(ballPath.begin());
        }
    }
    // Stored on every step, also before the shot and after a correction, so the next step measures
    // from where the ball really is.
    getLastPos = true;
    lastpos = rb->Position();
}

}  // namespace GameLogic
