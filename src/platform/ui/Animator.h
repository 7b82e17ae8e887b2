#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Behaviour.h"

namespace engine::ui {

// One keyframe of an animator state: the values the properties it names take at `time` seconds
// after the state starts. Each property is interpolated linearly between the keys that name it
// and holds its first and last value outside them.
//   position  offset in reference pixels from the anchoredPosition the object had when it woke
//   scale     Transform local scale x and y
//   alpha     the object's CanvasGroup alpha, or its graphic's colour alpha without a group
struct AnimatorKey {
    float time = 0.0f;
    std::optional<Vector2> position;
    std::optional<Vector2> scale;
    std::optional<float> alpha;
};

// A named state. Its length is the time of its last key. A looping state starts over at its end;
// any other raises OnStateFinished at its end and then plays `next` when set.
struct AnimatorState {
    std::string name;
    bool loop = false;
    std::string next;
    std::vector<AnimatorKey> keys;
    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
};

// A small animator for widgets: named states of keyframed position, scale and alpha, advanced by
// game time in the frame hook. Enabling it plays `defaultState`.
//
// Prefab fields: "defaultState", "states": [{"name", "loop", "next", "keys": [{"time",
// "position": [x, y], "scale": s or [x, y], "alpha"}]}], "triggers": {"trigger": "state"}.
class Animator : public Behaviour {
public:
    void AddState(AnimatorState state);
    bool HasState(const std::string& name) const;
    void MapTrigger(const std::string& trigger, const std::string& state) { _triggers[trigger] = state; }
    const std::string& DefaultState() const { return _defaultState; }
    void SetDefaultState(std::string s) { _defaultState = std::move(s); }

    // Starts `state` from its beginning; playing the state that is already running (and not
    // finished) keeps its time. An unknown state logs an error and changes nothing.
    void Play(const std::string& state);
    // Starts `state` from its beginning even when it is already running.
    void Replay(const std::string& state);
    // Plays the state the trigger maps to, or the state of that name.
    void SetTrigger(const std::string& trigger);

    const std::string& CurrentState() const { return _current; }
    float StateTime() const { return _time; }
    // A state is running (looping, or not yet at its end).
    bool IsPlaying() const { return _playing; }
    float Speed() const { return _speed; }
    void SetSpeed(float s) { _speed = s; }
    // Raised with the state's name when a non-looping state reaches its end.
    Event<const std::string&>& OnStateFinished() { return _onStateFinished; }

    // Advances the running state by `dt` seconds and applies its values.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Deserialize(FieldReader& reader) override;

private:
    const AnimatorState* Find(const std::string& name) const;
    void Apply(const AnimatorState& s, float t);

    std::vector<AnimatorState> _states;
    std::map<std::string, std::string> _triggers;
    std::string _defaultState;
    std::string _current;
    float _time = 0.0f;
    float _speed = 1.0f;
    bool _playing = false;
    Vector2 _restPosition;
    Event<const std::string&> _onStateFinished;
};

}  // namespace engine::ui
