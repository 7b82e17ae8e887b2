/*
 * Checks the JSON form of a ScriptedInput: that writing and parsing give back the same events, and
 * that a bad script is refused with a message a person can act on. Parse receives the text, a name
 * to put in front of messages and a place for the error; LoadFile takes a path and reports in the
 * same style. A refused script yields an empty result with the error filled in, not an exception.
 */
#include <gtest/gtest.h>

#include "platform/input/ScriptedInput.h"

namespace engine {
namespace {

TEST(ScriptedInputJson, RoundTrips) {
    ScriptedInput script(1080, 1920);
    // The fractions .5 and .25 are exact in binary, so the events can be compared for equality
    // after a trip through text.
    script.AddDrag(3, {540, 700}, {500.5f, 400.25f}, 3);
    script.AddTap(20, {10, 20}, 1, 2);
    nlohmann::json j = script.ToJson();
    EXPECT_EQ(j["format"], 1);
    EXPECT_EQ(j["screen"], nlohmann::json::array({1080, 1920}));
    // The whole object is compared, so this also checks that finger 0 is left out of the written
    // event. The tap below uses finger 2, which is written.
    EXPECT_EQ(j["events"][0], nlohmann::json::parse(R"({"frame":3,"phase":"Began","x":540.0,"y":700.0})"));
    EXPECT_EQ(j["events"].back()["finger"], 2);

    std::string error;
    auto back = ScriptedInput::Parse(j.dump(), "mem.json", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Events(), script.Events());
    EXPECT_EQ(back->ScreenWidth(), 1080);
    EXPECT_EQ(back->ScreenHeight(), 1920);
    // The tap goes down in frame 20 and lasts 1 frame, so its release in frame 21 is the last
    // event.
    EXPECT_EQ(back->LastFrame(), 21u);
}

TEST(ScriptedInputJson, MalformedScriptsGiveOneLineNamingTheField) {
    // Holds a script and the start of the message it must produce. The text is a std::string
    // because one row is put together from pieces at run time.
    struct Case {
        std::string text;
        const char* error;
    };
    // A valid event on its own; used twice in the last row, it becomes a second Began for a finger
    // that is still down.
    const std::string ok = R"({"frame":1,"phase":"Began","x":1,"y":2})";
    // The rows go from broken text through the top-level fields to single events and then to rules
    // between events. The number 1e999 is too large for a double, so the JSON parser rejects it
    // and it is reported as invalid JSON. Misspelt or extra fields are errors rather than ignored.
    // Frames start at 1 and may not go back, as in 2 followed by 1, and a finger must be down
    // before it can move.
    const Case cases[] = {
        {"{", "s.json: not valid JSON: "},
        {R"({"format":1,"screen":[10,10],"events":[{"frame":1,"x":1e999}]})", "s.json: not valid JSON: "},
        {"[]", "s.json: expected a JSON object"},
        {R"({"screen":[10,10],"events":[]})", "s.json: format: missing"},
        {R"({"format":2,"screen":[10,10],"events":[]})", "s.json: format: expected 1, got 2"},
        {R"({"format":1,"events":[]})", "s.json: screen: missing"},
        {R"({"format":1,"screen":[10],"events":[]})", "s.json: screen: expected [width, height]"},
        {R"({"format":1,"screen":[10,-1],"events":[]})", "s.json: screen: expected [width, height]"},
        {R"({"format":1,"screen":[10,10]})", "s.json: events: missing"},
        {R"({"format":1,"screen":[10,10],"events":{}})", "s.json: events: expected an array"},
        {R"({"format":1,"screen":[10,10],"events":[],"extra":1})", "s.json: extra: unknown field"},
        {R"({"format":1,"screen":[10,10],"events":[5]})", "s.json: events[0]: expected an object"},
        {R"({"format":1,"screen":[10,10],"events":[{"phase":"Began","x":1,"y":2}]})",
         "s.json: events[0].frame: missing"},
        {R"({"format":1,"screen":[10,10],"events":[{"frame":0,"phase":"Began","x":1,"y":2}]})",
         "s.json: events[0].frame: expected a frame number of 1 or more, got 0"},
        {R"({"format":1,"screen":[10,10],"events":[{"frame":1.5,"phase":"Began","x":1,"y":2}]})",
         "s.json: events[0].frame: expected a frame number"},
        {R"({"format":1,"screen":[10,10],"events":[{"frame":1,"phase":"Stationary","x":1,"y":2}]})",
         "s.json: events[0].phase: expected one of \"Began\", \"Moved\", \"Ended\", \"Canceled\", got "
         "\"Stationary\""},
        {R"({"format":1,"screen":[10,10],"events":[{"frame":1,"phase":"began","x":1,"y":2}]})",
         "s.json: events[0].phase: expected one of"},
        {R"({"format":1,"screen":[10,10],"events":[{"frame":1,"phase":"Began","x":"1","y":2}]})",
         "s.json: events[0].x: expected a number, got \"1\""},
        {R"({"format":1,"screen":[10,10],"events":[{"frame":1,"phase":"Began","x":1}]})",
         "s.json: events[0].y: missing"},
        {R"({"format":1,"screen":[10,10],"events":[{"frame":1,"phase":"Began","x":11,"y":2}]})",
         "s.json: events[0].x: 11 is outside the screen (0 to 10)"},
        {R"({"format":1,"screen":[10,10],"events":[{"frame":1,"phase":"Began","x":1,"y":2,"finger":-1}]})",
         "s.json: events[0].finger: expected a whole number from 0 to 63, got -1"},
        {R"({"format":1,"screen":[10,10],"events":[{"frame":1,"phase":"Began","x":1,"y":2,"fingr":1}]})",
         "s.json: events[0].fingr: unknown field"},
        {(R"({"format":1,"screen":[10,10],"events":[{"frame":2,"phase":"Began","x":1,"y":2},)"
          R"({"frame":1,"phase":"Ended","x":1,"y":2}]})"),
         "s.json: events[1].frame: 1 comes before the previous event's frame 2"},
        {R"({"format":1,"screen":[10,10],"events":[{"frame":1,"phase":"Moved","x":1,"y":2}]})",
         "s.json: events[0].phase: Moved for finger 0, which is not down"},
        {R"({"format":1,"screen":[10,10],"events":[)" + ok + "," + ok + "]}",
         "s.json: events[1].phase: Began for finger 0, which is already down since events[0]"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto script = ScriptedInput::Parse(c.text, "s.json", &error);
        EXPECT_FALSE(script) << c.text;
        // Compares the beginning only, because the JSON library's own wording follows "not valid
        // JSON: " and some rows give a shortened message.
        EXPECT_TRUE(error.starts_with(c.error)) << c.text << "\n  got: " << error;
        // The library's text is included in some messages, so a line break from there would be
        // caught here.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(ScriptedInputJson, MissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::LoadFile("/nonexistent/replay.json", &error));
    // Compared in full, since the message contains no system text that could differ between
    // platforms.
    EXPECT_EQ(error, "/nonexistent/replay.json: cannot open the file");
}

}  // namespace
}  // namespace engine
