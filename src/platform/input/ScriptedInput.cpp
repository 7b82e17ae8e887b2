/*
 * Keeps a list of finger events by frame number, replays them into an Input and converts them to
 * and from JSON. The list stays sorted by frame, which the search in Apply depends on: Add inserts
 * in order, and FromJson refuses events that go backwards. Loading passes from LoadFile to Parse
 * to FromJson, and a failure at any stage gives an empty result and fills the error string if
 * there is one. Positions are pixels of the script's own screen and are scaled only during replay.
 */
#include "platform/input/ScriptedInput.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/input/Input.h"

namespace engine {

namespace {

// Highest finger id FromJson accepts.
constexpr int MaxFinger = 63;

// Phases a script may hold; Stationary is what no event does.
bool IsScriptPhase(ETouchPhase p) {
    return p != ETouchPhase::Stationary;
}

std::string FormatNumber(const nlohmann::json& v) {
    return v.dump();
}

}  // namespace

// With a side of 0 or less Apply does not scale, and FromJson would refuse a file saved with that
// size.
void ScriptedInput::SetScreen(int width, int height) {
    _screenWidth = width;
    _screenHeight = height;
}

void ScriptedInput::Add(ScriptedInputEvent e) {
    // upper_bound lands behind events of the same frame, so they replay in the order they were
    // added, such as a Began before its Ended.
    auto at = std::upper_bound(_events.begin(), _events.end(), e.frame,
                               [](uint64_t f, const ScriptedInputEvent& o) { return f < o.frame; });
    _events.insert(at, e);
}

// Frame 10 held for 3 frames gives Began at 10 and Ended at 13. A hold of 0 or less puts both in
// one frame, and Input then shows the end a frame later.
void ScriptedInput::AddTap(uint64_t frame, Vector2 at, int holdFrames, int finger) {
    Add({frame, ETouchPhase::Began, at.x, at.y, finger});
    Add({frame + static_cast<uint64_t>(std::max(0, holdFrames)), ETouchPhase::Ended, at.x, at.y, finger});
}

// Frame 10 with 4 move frames gives Began at 10, Moved at 11 to 14 and Ended at 15; from x 0 to
// 100 the moves land on 25, 50, 75 and 100.
void ScriptedInput::AddDrag(uint64_t frame, Vector2 from, Vector2 to, int moveFrames, int finger) {
    moveFrames = std::max(1, moveFrames);
    Add({frame, ETouchPhase::Began, from.x, from.y, finger});
    for (int k = 1; k <= moveFrames; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(moveFrames);
        // The last step takes the target itself, so rounding cannot leave the finger beside it.
        Vector2 p = k == moveFrames ? to : from + (to - from) * t;
        Add({frame + static_cast<uint64_t>(k), ETouchPhase::Moved, p.x, p.y, finger});
    }
    // The extra frame lets the last Moved be seen; in the same frame the Up would turn its phase
    // to Ended.
    Add({frame + static_cast<uint64_t>(moveFrames) + 1, ETouchPhase::Ended, to.x, to.y, finger});
}

// Keeps no position between calls: each call feeds the events of exactly that frame, so a second
// call with the same number would feed them again. Call it after Input::BeginFrame.
void ScriptedInput::Apply(Input& input, uint64_t frame) const {
    auto [first, last] = std::equal_range(
        _events.begin(), _events.end(), ScriptedInputEvent{frame},
        [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; });
    // Each axis scales on its own. A script for 1000 x 500 played on 500 x 500 turns (400, 100)
    // into (200, 100). If either size is unset, positions pass unchanged.
    float sx = 1.0f, sy = 1.0f;
    if (_screenWidth > 0 && _screenHeight > 0 && input.ScreenWidth() > 0 && input.ScreenHeight() > 0) {
        sx = static_cast<float>(input.ScreenWidth()) / static_cast<float>(_screenWidth);
        sy = static_cast<float>(input.ScreenHeight()) / static_cast<float>(_screenHeight);
    }
    for (auto it = first; it != last; ++it) {
        Vector2 p{it->x * sx, it->y * sy};
        switch (it->phase) {
            case ETouchPhase::Began:
                input.TouchDown(it->finger, p);
                break;
            case ETouchPhase::Moved:
                input.TouchMove(it->finger, p);
                break;
            case ETouchPhase::Ended:
                input.TouchUp(it->finger, p);
                break;
            case ETouchPhase::Canceled:
                input.TouchCancel(it->finger);
                break;
            case ETouchPhase::Stationary:
                break;
        }
    }
}

nlohmann::json ScriptedInput::ToJson() const {
    nlohmann::json events = nlohmann::json::array();
    for (const ScriptedInputEvent& e : _events) {
        nlohmann::json j = {{"frame", e.frame}, {"phase", TouchPhaseName(e.phase)}, {"x", e.x}, {"y", e.y}};
        // Finger 0 is left out of the file; when the key is absent FromJson keeps the event's
        // default finger.
        if (e.finger != 0) j["finger"] = e.finger;
        events.push_back(std::move(j));
    }
    return {
        {"format", FormatVersion}, {"screen", {_screenWidth, _screenHeight}}, {"events", std::move(events)}};
}

// Stops at the first problem and names its place, as in "events[3].frame". Each value's type is
// tested before it is read, since the JSON library throws on a get of the wrong type.
std::optional<ScriptedInput> ScriptedInput::FromJson(const nlohmann::json& doc, std::string_view source,
                                                     std::string* error) {
    std::string problem;
    auto fail = [&](std::string field, std::string what) -> std::optional<ScriptedInput> {
        if (error) *error = fmt::format("{}: {}{}{}", source, field, field.empty() ? "" : ": ", what);
        return std::nullopt;
    };
    if (!doc.is_object()) return fail("", "expected a JSON object");
    // Unknown keys are errors, so a misspelt field is reported instead of silently ignored.
    for (auto& [key, value] : doc.items())
        if (key != "format" && key != "screen" && key != "events") return fail(key, "unknown field");

    auto format = doc.find("format");
    if (format == doc.end()) return fail("format", "missing");
    if (!format->is_number_integer() || format->get<long long>() != FormatVersion)
        return fail("format", fmt::format("expected {}, got {}", FormatVersion, format->dump()));

    ScriptedInput script;
    auto screen = doc.find("screen");
    if (screen == doc.end()) return fail("screen", "missing");
    // The sides are compared as long long before they are narrowed to int; each may be 1 to 65536.
    if (!screen->is_array() || screen->size() != 2 || !(*screen)[0].is_number_integer() ||
        !(*screen)[1].is_number_integer() || (*screen)[0].get<long long>() <= 0 ||
        (*screen)[1].get<long long>() <= 0 || (*screen)[0].get<long long>() > 1 << 16 ||
        (*screen)[1].get<long long>() > 1 << 16)
        return fail("screen", "expected [width, height] in positive whole pixels, got " + screen->dump());
    script._screenWidth = (*screen)[0].get<int>();
    script._screenHeight = (*screen)[1].get<int>();

    auto events = doc.find("events");
    if (events == doc.end()) return fail("events", "missing");
    if (!events->is_array()) return fail("events", "expected an array");

    // A finger has an entry from its Began until its Ended or Canceled. Entries left after the
    // last event are accepted, so a script may finish with a finger down.
    std::map<int, size_t> downSince;  // finger -> index of its Began
    for (size_t i = 0; i < events->size(); ++i) {
        const nlohmann::json& j = (*events)[i];
        std::string at = fmt::format("events[{}]", i);
        if (!j.is_object()) return fail(at, "expected an object");
        for (auto& [key, value] : j.items())
            if (key != "frame" && key != "phase" && key != "x" && key != "y" && key != "finger")
                return fail(at + "." + key, "unknown field");
        ScriptedInputEvent e;

        auto frame = j.find("frame");
        if (frame == j.end()) return fail(at + ".frame", "missing");
        // The parser stores whole numbers without a minus sign as unsigned, so -1 and 1.0 both
        // fail here.
        if (!frame->is_number_unsigned() || frame->get<uint64_t>() < 1)
            return fail(at + ".frame", "expected a frame number of 1 or more, got " + frame->dump());
        e.frame = frame->get<uint64_t>();
        // Equal frames are allowed; only a step backwards would break the sorted list.
        if (!script._events.empty() && e.frame < script._events.back().frame)
            return fail(at + ".frame", fmt::format("{} comes before the previous event's frame {}", e.frame,
                                                   script._events.back().frame));

        auto phase = j.find("phase");
        if (phase == j.end()) return fail(at + ".phase", "missing");
        std::optional<ETouchPhase> p =
            phase->is_string() ? ParseTouchPhase(phase->get<std::string>()) : std::nullopt;
        // Stationary is refused too, because no event produces it.
        if (!p || !IsScriptPhase(*p))
            return fail(at + ".phase", "expected one of \"Began\", \"Moved\", \"Ended\", \"Canceled\", got " +
                                           phase->dump());
        e.phase = *p;

        // Both coordinates share one set of checks. The limits come from the screen size, which is
        // why that is read before the events.
        const std::pair<const char*, float*> coords[] = {{"x", &e.x}, {"y", &e.y}};
        for (auto [name, out] : coords) {
            auto v = j.find(name);
            if (v == j.end()) return fail(at + "." + name, "missing");
            if (!v->is_number()) return fail(at + "." + name, "expected a number, got " + v->dump());
            double d = v->get<double>();
            double limit = name[0] == 'x' ? script._screenWidth : script._screenHeight;
            // Both edges are included, and the negated form also refuses NaN, for which each
            // comparison is false.
            if (!(d >= 0.0 && d <= limit))
                return fail(at + "." + name,
                            fmt::format("{} is outside the screen (0 to {})", FormatNumber(*v), limit));
            *out = static_cast<float>(d);
        }

        if (auto f = j.find("finger"); f != j.end()) {
            if (!f->is_number_integer() || f->get<long long>() < 0 || f->get<long long>() > MaxFinger)
                return fail(at + ".finger", fmt::format("expected a whole number from 0 to {}, got {}",
                                                        MaxFinger, f->dump()));
            e.finger = f->get<int>();
        }

        auto down = downSince.find(e.finger);
        if (e.phase == ETouchPhase::Began) {
            // Began, Ended, Began passes for one finger; a second Began without an end between
            // them fails and names the first.
            if (down != downSince.end())
                return fail(at + ".phase",
                            fmt::format("Began for finger {}, which is already down since events[{}]",
                                        e.finger, down->second));
            downSince[e.finger] = i;
        } else {
            if (down == downSince.end())
                return fail(at + ".phase", fmt::format("{} for finger {}, which is not down",
                                                       TouchPhaseName(e.phase), e.finger));
            // A Moved leaves the finger down, so its entry stays.
            if (e.phase != ETouchPhase::Moved) downSince.erase(down);
        }
        script._events.push_back(e);
    }
    return script;
}

// Turns the parser's exceptions into the error string, so bad syntax is reported the same way as a
// bad field.
std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string_view source,
                                                  std::string* error) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {  // syntax, or a number out of range
        if (error) *error = fmt::format("{}: not valid JSON: {}", source, e.what());
        return std::nullopt;
    }
    return FromJson(doc, source, error);
}

std::optional<ScriptedInput> ScriptedInput::LoadFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = fmt::format("{}: cannot open the file", path.string());
        return std::nullopt;
    }
    std::stringstream buf;
    // An empty file leaves the buffer empty, and Parse then reports it as invalid JSON.
    buf << in.rdbuf();
    return Parse(buf.str(), path.string(), error);
}

bool ScriptedInput::SaveFile(const std::filesystem::path& path, std::string* error) const {
    // Opening empties an existing file, so its old contents are gone even if the write then fails.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ToJson().dump(1) << '\n';
    // Closing flushes the buffered text, so the check after it also catches a write that fails
    // only at that point; a failed open ends up there as well.
    out.close();
    if (!out) {
        if (error) *error = fmt::format("{}: cannot write the file", path.string());
        return false;
    }
    return true;
}

}  // namespace engine
