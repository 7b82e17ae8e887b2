#include <gtest/gtest.h>

#include "platform/render/Font.h"

using engine::Font;

// Text meshes decode UTF-8 as the UI does: a character that is spelt in more bytes than it needs
// (an overlong form) or a surrogate is not that character but a '?'; well-formed text reads as
// itself.
TEST(Font, MalformedUtf8ReadsAsQuestionMarks) {
    auto font = Font::Default();
    if (!font) GTEST_SKIP() << "no DejaVu Sans (fonts-dejavu-core)";
    auto width = [&](std::string_view s) { return font->Measure(s, 1.0f).x; };
    EXPECT_FLOAT_EQ(width("\xC0\xAF"), width("?")) << "overlong '/'";
    EXPECT_NE(width("/"), width("?"));
    EXPECT_FLOAT_EQ(width("\xED\xA0\x80"), width("?")) << "a surrogate";
    EXPECT_FLOAT_EQ(width("\xC3\xA9t\xC3\xA9"), width("\xC3\xA9") * 2 + width("t")) << "é is one glyph";
    EXPECT_FLOAT_EQ(width("a\xFF"), width("a?")) << "a byte that starts nothing";
}
