/*
 * Records the ball's flight as points and bounces and draws them with pooled lines and marks.
 * FixedUpdate samples the position and OnCollisionEnter adds bounce corners while `_recording` is
 * set; both only change stored state and raise `_dirty`, and Update redraws at most once per call.
 * The trace stays after the shot ends, until the next shot or a change of level root clears it.
 */
#include "ball/ShotTrace.h"

#include <cmath>

#include "ball/ControlPlayer.h"
#include "ball/ControllBall.h"
#include "level/LevelManager.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(ShotTrace);

using engine::Vector3;

void ShotTrace::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    // Optional: without a material Redraw leaves the renderer's own in place.
    if (r.Has("lineMaterial")) {
        std::string name;
        r.Field("lineMaterial", name);
        lineMaterial = engine::Material::Load(name);
        if (!lineMaterial) r.Report("lineMaterial", "cannot load material \"" + name + "\"");
    }
    r.PrefabField("markPrefab", markPrefab);
    r.Field("width", width);
    r.Field("startColor", startColor);
    r.Field("endColor", endColor);
    r.Field("spacing", spacing);
    r.Field("lift", lift);
}

void ShotTrace::Awake() {
    _ball = GetGameObject()->GetComponent<ControllBall>();
    _player = GetGameObject()->GetComponent<ControlPlayer>();
}

bool ShotTrace::BallInFlight() const {
    auto* lm = LevelManager::Instance();
    return _ball && _player && lm && lm->LevelState() == ELevelState::Playing && _ball->isControl && !_player->StopMove();
}

Vector3 ShotTrace::OnTable(Vector3 c) const { return {c.x, _tableY, c.z}; }

void ShotTrace::FixedUpdate() {
    bool flying = BallInFlight();
    Vector3 pos = GetTransform()->Position();
    if (flying && !_wasInFlight) {
        // A new shot replaces the last one's trace.
        Clear();
        auto* lm = LevelManager::Instance();
        _levelRoot = lm ? lm->LevelRoot() : nullptr;
        float radius = _ball ? _ball->Radius() : 0.5f;
        // Set before the first AddPoint, which flattens to this height: centre 0.5, radius 0.5 and
        // lift 0.03 give 0.03.
        _tableY = _player->OriginalPosition().y - radius + lift;
        _recording = true;
        AddPoint(pos, true);
    } else if (flying && _recording) {
        // Measured from the last recorded point, so short steps add up: at 0.1 per step and a
        // spacing of 0.25 the third step, at 0.3, adds a point. Height changes don't count.
        float moved = Vector3::Distance(OnTable(pos), OnTable(_last));
        if (moved > JumpDistance)
            AddPoint(pos, true);
        else if (moved >= spacing)
            AddPoint(pos, false);
    } else if (!flying && _recording) {
        _recording = false;
        AddPoint(pos, false);  // where it came to rest (or left the table)
    }
    _wasInFlight = flying;
}

void ShotTrace::OnCollisionEnter(const engine::Collision& c) {
    if (!_recording || c.contacts.empty()) return;
    if (std::fabs(c.contacts[0].normal.y) > MaxBounceNormalY) return;  // the floor
    Vector3 pos = GetTransform()->Position();
    // Added regardless of `spacing`, so the line's corner lies at the bounce.
    AddPoint(pos, false);
    AddBounce(pos);
}

void ShotTrace::Update() {
    // Cleared when the level in play changes (won, skipped or restarted).
    if (!_pieces.empty() || !_bounces.empty()) {
        auto* lm = LevelManager::Instance();
        // Clearing during a flight also stops recording, and it resumes only with the next shot.
        if (!lm || lm->LevelRoot() != _levelRoot.Get()) Clear();
    }
    if (_dirty) Redraw();
}

void ShotTrace::AddPoint(Vector3 ballCentre, bool newPiece) {
    Vector3 p = OnTable(ballCentre);
    if (newPiece || _pieces.empty()) _pieces.emplace_back();
    auto& piece = _pieces.back();
    // Drops repeats, such as a rest position equal to the last bounce point; `_last` moves on all
    // the same.
    if (piece.empty() || Vector3::Distance(piece.back(), p) > 1e-3f) piece.push_back(p);
    _last = ballCentre;
    _dirty = true;
}

void ShotTrace::AddBounce(Vector3 ballCentre) {
    Vector3 p = OnTable(ballCentre);
    // One mark per bounce: a second contact within a ball's width is the same bounce.
    if (!_bounces.empty() && Vector3::Distance(_bounces.back(), p) < 0.5f) return;
    _bounces.push_back(p);
    _dirty = true;
}

engine::SceneObject* ShotTrace::Holder() {
    // A root object rather than a child of the ball, so the drawn trace doesn't move along with
    // it.
    if (!_holder) _holder = GetGameObject()->GetScene()->CreateObject("ShotTrace");
    return _holder.Get();
}

void ShotTrace::Clear() {
    _pieces.clear();
    _bounces.clear();
    _recording = false;
    // The renderers and marks stay pooled; the next Update hides them.
    _dirty = true;
}

void ShotTrace::Redraw() {
    _dirty = false;
    engine::SceneObject* holder = Holder();
    engine::Scene* scene = GetGameObject()->GetScene();
    size_t drawn = 0;
    for (auto& piece : _pieces) {
        // A single point makes no line. `drawn` skips such pieces, so sizes 5, 1 and 3 use
        // renderers 0 and 1.
        if (piece.size() < 2) continue;
        if (drawn == _lines.size()) {
            engine::SceneObject* obj = scene->CreateObject("TraceLine", holder->GetTransform());
            auto* lr = obj->AddComponent<engine::LineRenderer>();
            lr->SetCastShadows(false);
            lr->SetReceiveShadows(false);
            lr->SetWidth(width, width);
            if (lineMaterial) lr->SetSharedMaterial(lineMaterial);
            _lines.emplace_back(lr);
        }
        if (auto* lr = _lines[drawn].Get()) {
            lr->SetPositions(piece);
            lr->SetColors(startColor, endColor);
            lr->SetEnabled(true);
        }
        ++drawn;
    }
    for (size_t i = drawn; i < _lines.size(); ++i)
        if (auto* lr = _lines[i].Get()) lr->SetEnabled(false);

    for (size_t i = 0; i < _bounces.size(); ++i) {
        // The pool grows by one at a time; if no mark can be created, the loop ends and the lines
        // still show.
        if (i == _marks.size()) {
            engine::SceneObject* mark = markPrefab ? engine::Prefab::Instantiate(markPrefab, *scene, holder->GetTransform()) : nullptr;
            if (!mark) break;
            _marks.emplace_back(mark);
        }
        if (auto* mark = _marks[i].Get()) {
            mark->GetTransform()->SetPosition(_bounces[i]);
            mark->SetActive(true);
        }
    }
    for (size_t i = _bounces.size(); i < _marks.size(); ++i)
        if (auto* mark = _marks[i].Get()) mark->SetActive(false);
}

void ShotTrace::OnDestroy() {
    // The holder isn't a child of this object, so it has to be destroyed separately, along with
    // the lines and marks under it.
    if (auto* holder = _holder.Get()) GetGameObject()->GetScene()->Destroy(holder);
}

}  // namespace GameLogic
