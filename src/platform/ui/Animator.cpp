/*
 * Plays keyframed states on a widget by sampling the current state's keys at its time and writing
 * the results to the object's components. Deserialize and AddState fill the state table; Play,
 * Replay, SetTrigger and OnEnable pick a state by name. Update feeds the frame time to Advance,
 * which moves the state time, calls Apply and handles looping, the finished event and the
 * follow-up state. The running state is kept as a name and looked up on each Advance, so its
 * definition can be replaced while it plays. Awake must record the rest position before position
 * keys are applied, since they are offsets from it.
 */
#include "platform/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

namespace {
template <class T, class Get>
std::optional<T> Sample(const std::vector<AnimatorKey>& keys, float t, Get get) {
    const AnimatorKey* before = nullptr;
    const AnimatorKey* after = nullptr;
    for (const AnimatorKey& k : keys) {
        if (!get(k)) continue;
        // Ends as the last key at or before `t`, while `after` stays the first key at or after it.
        if (k.time <= t) before = &k;
        if (k.time >= t && !after) after = &k;
    }
    if (!before && !after) return std::nullopt;
    if (!before) return *get(*after);
    // Taken past the last key, exactly on a key, and where several keys share the time `t`. In
    // that case the last of them wins, which allows a sudden jump, and the division below never
    // sees a zero span.
    if (!after || after == before || after->time <= before->time) return *get(*before);
    float u = (t - before->time) / (after->time - before->time);
    T a = *get(*before), b = *get(*after);
    return a + (b - a) * u;
}
}  // namespace

void Animator::AddState(AnimatorState state) {
    // Sample and Length() rely on this order. The sort is stable because the order of keys with
    // equal times decides which value holds after a jump.
    std::stable_sort(state.keys.begin(), state.keys.end(),
                     [](const AnimatorKey& a, const AnimatorKey& b) { return a.time < b.time; });
    // Names stay unique: a second state with the same name overwrites the first in place.
    for (auto& s : _states)
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    _states.push_back(std::move(state));
}

const AnimatorState* Animator::Find(const std::string& name) const {
    for (auto& s : _states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::HasState(const std::string& name) const { return Find(name) != nullptr; }

void Animator::Play(const std::string& state) {
    // A finished state has `_playing` false, so playing it again does restart it.
    if (state == _current && _playing) return;
    Replay(state);
}

void Animator::Replay(const std::string& state) {
    const AnimatorState* s = Find(state);
    if (!s) {
        Log::Errorf("UI: Animator on {}: no state \"{}\"", GetGameObject() ? GetGameObject()->Path() : "?", state);
        return;
    }
    _current = state;
    _time = 0.0f;
    _playing = true;
    // Shows the first key values at once instead of waiting for the next Advance.
    Apply(*s, 0.0f);
}

void Animator::SetTrigger(const std::string& trigger) {
    // A mapping takes precedence over a state with the trigger's own name. Going through Replay
    // means a repeated trigger restarts its state.
    auto it = _triggers.find(trigger);
    Replay(it != _triggers.end() ? it->second : trigger);
}

void Animator::Advance(float dt) {
    if (!_playing) return;
    const AnimatorState* s = Find(_current);
    if (!s) {
        _playing = false;
        return;
    }
    _time += dt * _speed;
    float len = s->Length();
    if (s->loop) {
        // Keeps the overshoot, so loops do not drift: with a length of 1.5, a time of 1.6 becomes
        // 0.1. A zero length is left out because fmod by zero gives NaN.
        if (len > 0.0f) _time = std::fmod(_time, len);
        Apply(*s, _time);
        return;
    }
    if (_time < len) {
        Apply(*s, _time);
        return;
    }
    // Clamped so the end values are applied exactly, however far the frame overshot.
    _time = len;
    Apply(*s, len);
    // Cleared before the event so that a handler can Play this same state again, and so the check
    // below can tell whether one did.
    _playing = false;
    // Copied because a handler may call AddState, which can overwrite or move the state `s` points
    // to.
    std::string finished = s->name;
    std::string next = s->next;
    _onStateFinished.Invoke(finished);
    // A handler may have started another state.
    if (!_playing && !next.empty()) Replay(next);
}

// Writes just the properties that some key of the state names; the rest keep whatever other code
// gave them.
void Animator::Apply(const AnimatorState& s, float t) {
    SceneObject* obj = GetGameObject();
    if (!obj) return;
    if (auto p = Sample<Vector2>(s.keys, t, [](const AnimatorKey& k) { return k.position; }))
        if (auto* rt = obj->GetComponent<RectTransform>()) rt->SetAnchoredPosition(_restPosition + *p);
    if (auto sc = Sample<Vector2>(s.keys, t, [](const AnimatorKey& k) { return k.scale; })) {
        // Keys hold x and y only, so the current z is read back and kept.
        Vector3 ls = obj->GetTransform()->LocalScale();
        obj->GetTransform()->SetLocalScale({sc->x, sc->y, ls.z});
    }
    if (auto a = Sample<float>(s.keys, t, [](const AnimatorKey& k) { return k.alpha; })) {
        if (auto* g = obj->GetComponent<CanvasGroup>()) {
            g->SetAlpha(*a);
        } else if (auto* gr = obj->GetComponent<Graphic>()) {
            // Only alpha is animated; red, green and blue stay as set elsewhere.
            Color c = gr->GetColor();
            c.a = *a;
            gr->SetColor(c);
        }
    }
}

void Animator::Awake() {
    if (auto* rt = GetComponent<RectTransform>()) _restPosition = rt->AnchoredPosition();
}

// A state cut short by disabling is not resumed: the default state starts afresh, or without one
// the animator idles until told to play.
void Animator::OnEnable() {
    _playing = false;
    _current.clear();
    if (!_defaultState.empty()) Replay(_defaultState);
}

void Animator::Update() { Advance(Clock().DeltaTime()); }

// Problems are reported per entry, and a bad state or trigger is skipped without losing its
// neighbours. A "states" value that is not a list ends the read before the triggers.
void Animator::Deserialize(FieldReader& r) {
    Behaviour::Deserialize(r);
    r.Field("defaultState", _defaultState);
    if (const nlohmann::json* states = r.Raw("states")) {
        if (!states->is_array()) return r.Report("states", "expected a list of states");
        for (size_t i = 0; i < states->size(); ++i) {
            const nlohmann::json& sj = (*states)[i];
            std::string field = "states[" + std::to_string(i) + "]";
            if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string()) {
                r.Report(field, "expected {\"name\": TEXT, \"keys\": [...]}");
                continue;
            }
            AnimatorState st;
            st.name = sj["name"].get<std::string>();
            if (sj.contains("loop") && sj["loop"].is_boolean()) st.loop = sj["loop"].get<bool>();
            if (sj.contains("next") && sj["next"].is_string()) st.next = sj["next"].get<std::string>();
            // A state without keys is accepted; its length is 0, so unless it loops it finishes on
            // its first Advance.
            const nlohmann::json* keys = sj.contains("keys") ? &sj["keys"] : nullptr;
            if (keys && !keys->is_array()) {
                r.Report(field + ".keys", "expected a list of keys");
                continue;
            }
            bool ok = true;
            for (size_t k = 0; keys && k < keys->size() && ok; ++k) {
                const nlohmann::json& kj = (*keys)[k];
                std::string kf = field + ".keys[" + std::to_string(k) + "]";
                AnimatorKey key;
                // An absent property leaves `out` empty, so the key does not name it. With
                // `scalarOk` a single number fills both axes: a scale of 1.2 becomes {1.2, 1.2}.
                auto vec = [&](const char* name, std::optional<Vector2>& out, bool scalarOk) {
                    if (!kj.contains(name)) return;
                    const auto& v = kj[name];
                    if (scalarOk && v.is_number()) out = Vector2{v.get<float>(), v.get<float>()};
                    else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
                        out = Vector2{v[0].get<float>(), v[1].get<float>()};
                    else {
                        r.Report(kf + "." + name, "expected [x, y]");
                        ok = false;
                    }
                };
                if (!kj.is_object() || !kj.contains("time") || !kj["time"].is_number()) {
                    r.Report(kf, "expected {\"time\": SECONDS, ...}");
                    ok = false;
                    break;
                }
                key.time = kj["time"].get<float>();
                vec("position", key.position, false);
                vec("scale", key.scale, true);
                if (kj.contains("alpha")) {
                    if (kj["alpha"].is_number()) key.alpha = kj["alpha"].get<float>();
                    else {
                        r.Report(kf + ".alpha", "expected a number");
                        ok = false;
                    }
                }
                st.keys.push_back(key);
            }
            // One bad key drops the whole state, so a partly read animation is never played.
            if (ok) AddState(std::move(st));
        }
    }
    if (const nlohmann::json* trig = r.Raw("triggers")) {
        if (!trig->is_object()) return r.Report("triggers", "expected {\"trigger\": \"state\"}");
        for (auto it = trig->begin(); it != trig->end(); ++it) {
            if (it->is_string()) _triggers[it.key()] = it->get<std::string>();
            else r.Report("triggers." + it.key(), "expected a state name");
        }
    }
}

ENGINE_REGISTER_COMPONENT(Animator);

}  // namespace engine::ui
