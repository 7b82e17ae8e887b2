#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace engine {

class Input;

// One recorded or authored touch event: finger `finger` is at (x, y) screen pixels (origin
// bottom-left) with `phase` Began, Moved, Ended or Canceled, fed at the start of frame `frame`.
// Frames count like GameClock::FrameCount: 1 is the first frame of the run.
struct ScriptedInputEvent {
    uint64_t frame = 1;
    ETouchPhase phase = ETouchPhase::Began;
    float x = 0.0f;
    float y = 0.0f;
    int finger = 0;
    bool operator==(const ScriptedInputEvent&) const = default;
};

// A list of touch events stamped with frame numbers: the input of tests, replays and the autoplay
// bot. Independent of SDL. The runner calls Apply(input, frame) after Input::BeginFrame() of each
// frame; the same script on the same data gives the same run.
//
// JSON form (format 1):
//   {"format": 1, "screen": [1080, 1920],
//    "events": [{"frame": 10, "phase": "Began", "x": 540, "y": 700},
//               {"frame": 11, "phase": "Moved", "x": 540, "y": 650, "finger": 0}, ...]}
// "finger" is optional (default 0). Events are listed in frame order; per finger a "Began" comes
// first and "Moved"/"Ended"/"Canceled" only while that finger is down. Coordinates lie within the
// screen.
class ScriptedInput {
public:
    static constexpr int FormatVersion = 1;

    ScriptedInput() = default;
    ScriptedInput(int screenWidth, int screenHeight)
        : _screenWidth(screenWidth), _screenHeight(screenHeight) {}

    // The screen size the coordinates were made for.
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    void SetScreen(int width, int height);

    // Appends, keeping the list in frame order (an event goes after others of its frame).
    void Add(ScriptedInputEvent e);
    // A finger down at `at` in `frame` and up at the same place in `frame + holdFrames`.
    void AddTap(uint64_t frame, Vector2 at, int holdFrames = 1, int finger = 0);
    // Down at `from` in `frame`, then `moveFrames` evenly spaced moves ending at `to` (one a frame),
    // then up at `to` in the frame after the last move.
    void AddDrag(uint64_t frame, Vector2 from, Vector2 to, int moveFrames, int finger = 0);

    const std::vector<ScriptedInputEvent>& Events() const { return _events; }
    bool Empty() const { return _events.empty(); }
    // Frame of the last event (0 when empty).
    uint64_t LastFrame() const { return _events.empty() ? 0 : _events.back().frame; }

    // Feeds the events stamped `frame` into `input`. Coordinates are scaled from the script's screen
    // to the input's when both sizes are known and differ.
    void Apply(Input& input, uint64_t frame) const;

    nlohmann::json ToJson() const;
    // Reads a script; on a problem returns nullopt and sets `error` to one line
    // "SOURCE: field: problem", e.g. "replay.json: events[2].phase: expected one of ...".
    static std::optional<ScriptedInput> FromJson(const nlohmann::json& doc, std::string_view source,
                                                 std::string* error);
    static std::optional<ScriptedInput> Parse(std::string_view text, std::string_view source,
                                              std::string* error);
    static std::optional<ScriptedInput> LoadFile(const std::filesystem::path& path, std::string* error);
    bool SaveFile(const std::filesystem::path& path, std::string* error) const;

private:
    std::vector<ScriptedInputEvent> _events;
    int _screenWidth = 0;
    int _screenHeight = 0;
};

}  // namespace engine
