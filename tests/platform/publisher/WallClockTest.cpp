/*
 * Checks strict ISO date parsing, a fixed date that replaces the real one, and short date texts
 * built from a pattern. The date and the pattern are static state, so the test clears both at the
 * end.
 */
#include <gtest/gtest.h>

#include "platform/time/WallClock.h"

using engine::WallClock;

TEST(WallClock, IsoDatesAndShortDateTexts) {
    struct Case {
        const char* text;
        bool valid;
    };
    for (Case c : {Case{"2026-03-05", true}, Case{"2024-02-29", true}, Case{"2026-02-29", false},
                   Case{"2026-13-01", false}, Case{"2026-3-5", false}, Case{"tomorrow", false},
                   Case{"2026-03-05x", false}})
        EXPECT_EQ(WallClock::ParseIsoDate(c.text).has_value(), c.valid) << c.text;

    ASSERT_TRUE(WallClock::SetDate({2026, 3, 5}));
    // April has 30 days. The refused call leaves the earlier date in force, as the next check
    // shows.
    EXPECT_FALSE(WallClock::SetDate({2026, 4, 31}));
    EXPECT_EQ(WallClock::Today(), (WallClock::Date{2026, 3, 5}));
    for (auto [pattern, text] : {std::pair{"", "3/5/2026"}, std::pair{"dd.MM.yyyy", "05.03.2026"},
                                 std::pair{"yyyy/M/d", "2026/3/5"}, std::pair{"d-M-yy", "5-3-26"}}) {
        WallClock::SetShortDatePattern(pattern);
        EXPECT_EQ(WallClock::ShortDate(), text) << pattern;
    }
    WallClock::SetShortDatePattern("");
    WallClock::ClearDate();
    EXPECT_NE(WallClock::Today(), (WallClock::Date{1970, 1, 1}));
}
