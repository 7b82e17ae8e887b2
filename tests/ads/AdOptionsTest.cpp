// The ad layer's command-line options: fill rate, analytics log and date.
#include <gtest/gtest.h>

#include "game/GameApp.h"

namespace {

// Puts the program name in front, as in a real argv, so callers list only the options. args is a
// copy, and the caller's vector stays as it was.
bool Parse(std::vector<const char*> args, carom::GameOptions& o, std::string& error) {
    args.insert(args.begin(), "carom");
    return carom::GameOptions::Parse(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(AdOptions, ParseValuesAndRejectBadOnesWithTheFlagNamed) {
    carom::GameOptions o;
    std::string error;
    // Covers both spellings, the value as its own argument and the value after "=".
    ASSERT_TRUE(Parse({"--ads-fill", "0.25", "--analytics-log", "ev.jsonl", "--date=2027-03-05"}, o, error)) << error;
    EXPECT_EQ(o.adsFill, 0.25f);
    EXPECT_EQ(o.analyticsLog, "ev.jsonl");
    EXPECT_EQ(o.date, (engine::WallClock::Date{2027, 3, 5}));
    // Both ends of the fill range are valid, so 0 and 1 must parse.
    for (const char* fill : {"0", "1"}) {
        carom::GameOptions p;
        EXPECT_TRUE(Parse({"--ads-fill", fill}, p, error)) << fill;
    }
    struct Case {
        std::vector<const char*> args;
        const char* flag;
    };
    // Out of range, not a number, negative, missing, a day that does not exist, a wrong date
    // format and an empty value.
    for (const Case& c : std::vector<Case>{{{"--ads-fill", "2"}, "--ads-fill"},
                                           {{"--ads-fill", "half"}, "--ads-fill"},
                                           {{"--ads-fill", "-0.1"}, "--ads-fill"},
                                           {{"--ads-fill"}, "--ads-fill"},
                                           {{"--date", "2026-02-30"}, "--date"},
                                           {{"--date", "05.03.2026"}, "--date"},
                                           {{"--analytics-log="}, "--analytics-log"}}) {
        carom::GameOptions bad;
        EXPECT_FALSE(Parse(c.args, bad, error)) << c.flag;
        // rfind from position 0 equals 0 only if the message starts with the flag. error is shared
        // by all cases, so a stale message naming another flag would fail here.
        EXPECT_EQ(error.rfind(c.flag, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace
