/*
 * Pins down the small shared helpers: list encoding and parsing, the pointer-over-UI hook,
 * numbered texts and the layer table. Most cases are pure calls with exact results. The hook test
 * changes a global and puts it back, and the layer test relies on its fixture having loaded the
 * packaged table.
 */
#include <climits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "foundation/CommonFunction.h"
#include "foundation/CommonString.h"
#include "foundation/Const.h"
#include "foundation/FoundationFixture.h"
#include "platform/input/PointerOverUi.h"

namespace FoundationTests {

TEST(CommonFunctionTest, ListEncoding) {
    // The separator follows each element, the last included, so {0} becomes "0," and stays
    // distinct from the empty list's "".
    EXPECT_EQ(CommonFunction::ListToString({3, 17}, ','), "3,17,");
    EXPECT_EQ(CommonFunction::ListToString({}, ','), "");
    EXPECT_EQ(CommonFunction::ListToString({0}, ','), "0,");
    EXPECT_EQ(CommonFunction::ToIntList("0,", ','), std::vector<int>{0});
    // Integer parsing skips empty pieces, while string parsing below keeps one in the middle and
    // drops the one after a final separator.
    EXPECT_TRUE(CommonFunction::ToIntList(",", ',').empty());
    EXPECT_EQ(CommonFunction::ToIntList(",5,", ','), std::vector<int>{5});
    EXPECT_EQ(CommonFunction::ToStringList("3,17,", ','), (std::vector<std::string>{"3", "17"}));
    EXPECT_EQ(CommonFunction::ToStringList("3,,17", ','), (std::vector<std::string>{"3", "", "17"}));
    EXPECT_TRUE(CommonFunction::ToStringList("", ',').empty());
    EXPECT_EQ(CommonFunction::ToUintList("4294967295,", ','), std::vector<uint32_t>{4294967295u});

    // The extremes of int show that neither direction loses range or sign.
    const std::vector<int> round = {-5, 0, 12, INT_MIN, INT_MAX};
    EXPECT_EQ(CommonFunction::ToIntList(CommonFunction::ListToString(round, ','), ','), round);
}

TEST(CommonFunctionTest, UnparsablePiecesFail) {
    // In turn: trailing letter, fraction, INT_MAX + 1, and a leading space that std::stoi would
    // accept.
    for (const char* text : {"1,x,", "1.5,", "2147483648,", " 3,"})
        EXPECT_THROW(CommonFunction::ToIntList(text, ','), std::invalid_argument) << text;
    // A minus sign must fail and not wrap round to 4294967295.
    EXPECT_THROW(CommonFunction::ToUintList("-1,", ','), std::invalid_argument);
}

TEST(CommonFunctionTest, PointerOverUiFollowsTheInstalledHitTest) {
    EXPECT_FALSE(CommonFunction::IsTouchedGUIObjects());  // no UI: the pointer is over the scene
    // The hook is global, so it is restored at the end; EXPECT, unlike ASSERT, lets a failing test
    // get that far.
    auto saved = engine::UiHitTest;
    engine::UiHitTest = [] { return true; };
    EXPECT_TRUE(CommonFunction::IsTouchedGUIObjects());
    engine::UiHitTest = nullptr;
    EXPECT_FALSE(CommonFunction::IsTouchedGUIObjects());
    engine::UiHitTest = saved;
}

TEST(CommonStringTest, TextsByNumber) {
    EXPECT_EQ(CommonString::GetStringByID(1), "The Ads are loading ...");
    EXPECT_EQ(CommonString::GetStringByID(7), "FOURFOLD");
    // Equal sizes mean an id valid in one language is valid in the other.
    EXPECT_EQ(CommonString::ChineseStrings().size(), CommonString::EnglistStrings().size());
    // Ids run from 1 to 7, so 0 and 8 are the nearest invalid ones on each side.
    for (uint32_t id : {0u, 8u}) EXPECT_THROW(CommonString::GetStringByID(id), std::out_of_range) << id;
}

using LayerTableTest = SceneFixture;

TEST_F(LayerTableTest, PackagedLayersAndCollisionMatrix) {
    using engine::Layers;
    for (const char* name : {"Default", "UI", "Player", "MovableProp", "StaticProp", "LevelTarget", "InSkill", "LevelObj",
                             "Effect", "Diamond"})
        EXPECT_GE(Layers::NameToLayer(name), 0) << name;
    EXPECT_EQ(Const::LayerName::iLevelTarget(), Layers::NameToLayer(Const::LayerName::LevelTarget));
    // The equality above would also hold if both sides were the same negative number.
    EXPECT_GE(Const::LayerName::iLevelTarget(), 0);
    auto l = [](const std::string& n) { return Layers::NameToLayer(n); };
    EXPECT_FALSE(Layers::Collides(l("InSkill"), l("Player")));
    EXPECT_FALSE(Layers::Collides(l("Effect"), l("Player")));
    EXPECT_FALSE(Layers::Collides(l("Effect"), l("InSkill")));
    EXPECT_TRUE(Layers::Collides(l("Diamond"), l("Player")));  // triggers still report the ball
    EXPECT_TRUE(Layers::Collides(l("Player"), l("LevelObj")));
    // Objects on InSkill pass through the player yet still hit the level, so the two pairs must be
    // set separately.
    EXPECT_TRUE(Layers::Collides(l("InSkill"), l("LevelObj")));
}

}  // namespace FoundationTests
