/*
 * Passes argument lists to AppOptions::Parse and checks the options it fills, the arguments it
 * hands back in rest and the error text. The good list mixes engine flags with foreign arguments,
 * an empty list shows the defaults, and a table of bad lists checks that the message leads with
 * the flag at fault.
 */
#include <gtest/gtest.h>

#include "platform/app/AppOptions.h"

using namespace engine;

namespace {

TEST(AppOptionsTest, ParsesEngineFlagsAndLeavesTheRest) {
    AppOptions o;
    std::vector<std::string> rest;
    std::string error;
    // A value may be the next argument or follow an equals sign. "--level" is not an engine flag,
    // so it stays in rest with its "3", in the order given.
    ASSERT_TRUE(AppOptions::Parse({"--headless", "--level", "3", "--frames", "10", "--screenshot=out/a.png", "--data",
                                   "/tmp/d", "--width", "300", "--height=500", "--seed", "42", "extra"},
                                  o, rest, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.screenshot, "out/a.png");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.height, 500);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(rest, (std::vector<std::string>{"--level", "3", "extra"}));

    AppOptions d;
    ASSERT_TRUE(AppOptions::Parse(std::vector<std::string>{}, d, rest, error));
    EXPECT_EQ(d.width, 540);
    EXPECT_EQ(d.height, 960);
    EXPECT_EQ(d.frames, -1);
    EXPECT_FALSE(d.seed.has_value());
}

TEST(AppOptionsTest, BadValuesNameTheFlag) {
    struct Case {
        std::vector<std::string> args;
        const char* flag;
    };
    for (const Case& c : {Case{{"--frames", "0"}, "--frames"}, Case{{"--frames", "ten"}, "--frames"},
                          Case{{"--width"}, "--width"}, Case{{"--height", "-5"}, "--height"},
                          Case{{"--seed", "x1"}, "--seed"}, Case{{"--screenshot", "--headless"}, "--screenshot"},
                          Case{{"--headless=1"}, "--headless"}}) {
        AppOptions o;
        std::vector<std::string> rest;
        std::string error;
        EXPECT_FALSE(AppOptions::Parse(c.args, o, rest, error)) << c.flag;
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind(c.flag, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace
