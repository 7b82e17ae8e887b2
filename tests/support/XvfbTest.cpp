// GUI tests never take the display they find in the environment: each gets a private server, and
// the environment is given back afterwards.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/Xvfb.h"

TEST(XvfbGui, IgnoresTheDesktopDisplayAndRestoresIt) {
    if (const char* asked = std::getenv("CAROM_TEST_DISPLAY"); asked && *asked) GTEST_SKIP() << "a display was asked for";
    setenv("DISPLAY", ":4242", 1);  // the player's desktop
    {
        testsupport::Xvfb a, b;
        ASSERT_TRUE(a.Ok()) << a.Error();
        ASSERT_TRUE(b.Ok()) << b.Error();
        EXPECT_TRUE(a.Started());
        EXPECT_NE(a.Display(), ":4242");
        EXPECT_NE(a.Display(), b.Display()) << "two tests, two servers";
    }
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    EXPECT_STREQ(std::getenv("DISPLAY"), ":4242");
    unsetenv("DISPLAY");
}
