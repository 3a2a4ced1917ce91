/*
 * Checks the picture rules by running the content checker on unbroken master files together with a
 * set of picture sizes. The sizes come from the fixture's described art, so no image has to be
 * drawn or opened here. Each broken case rebuilds that set with one picture resized or left out
 * and looks for the message this should cause, while the full set must give no message.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"

namespace {

using contentcheck::PictureSet;
using contentcheck::PictureSize;

// `picture` is the file name as the set knows it, and `expected` is a part of one message, not the
// whole of it.
struct PictureCase {
    const char* name;
    const char* picture;
    PictureSize size;  // width 0 = the picture is left out
    const char* expected;
};

// Lets GoogleTest show the case name in place of the struct's bytes when a case fails.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds the described art with one picture changed or left out.
PictureSet artWith(const PictureCase& change) {
    // Kept in a local because the loop below walks its names and reads its sizes.
    const auto described = ContentFixture::describedArt();
    PictureSet set;
    // Copies every picture but the changed one, so leaving a picture out needs no way to remove it
    // from a set.
    for (const auto& name : described.names())
        if (name != change.picture) set.add(name, *described.size(name));
    // Only the width decides: {0, 0} adds nothing and the picture is missing, any positive width
    // adds it with the new size.
    if (change.size.width > 0) set.add(change.picture, change.size);
    return set;
}

TEST(DescribedArt, FitsTheTrapsAndPassesEveryPictureRule) {
    ContentFixture content;
    const auto art = ContentFixture::describedArt();
    // Passing the set switches the picture rules on, next to the data and text rules.
    const auto messages = content.check(&art);
    EXPECT_TRUE(messages.empty()) << joined(messages);
}

class BrokenArt : public ::testing::TestWithParam<PictureCase> {};

// The master files stay as shipped here, so the changed picture alone has to cause the expected
// message.
TEST_P(BrokenArt, IsReportedWithTheRowThatNamesIt) {
    ContentFixture content;
    const auto art = artWith(GetParam());
    const auto messages = content.check(&art);
    EXPECT_TRUE(mentions(messages, GetParam().expected)) << "expected \"" << GetParam().expected << "\" in\n"
                                                         << joined(messages);
}

const PictureCase kBroken[] = {
    {"MissingBirdFrame", "bird012_7.png", {0, 0}, "bird_kinds.csv:13: picture \"bird012_7.png\" is missing"},
    {"FrameOfOtherSize", "bird003_4.png", {60, 64}, "frame 4 of kind 3 differs in size"},
    {"BigBirdTooSmall", "bird011_1.png", {80, 80}, "big kinds need 85 x 85"},
    {"MissingFood", "food04.png", {0, 0}, "food.csv:5: picture \"food04.png\" is missing"},
    {"MissingPrizePicture", "item22.png", {0, 0}, "gacha_prize.csv:23: picture \"item22.png\" is missing"},
    {"WideFoodLeavesZone",
     "food05.png",
     {200, 30},
     "trap.csv:3: trap 2 zone 510: 194.00 pt wide misses kind 1 eating food 5"},
    {"NarrowBoxMissesBigBirds", "trap01_1.png", {150, 120}, "trap 1 zone 511"},
    {"TallPotCatchesHighBirds", "trap07_1.png", {170, 250}, "would catch a bird at y 300"},
    {"LowPotMissesBirds", "trap08_1.png", {170, 60}, "trap 8 zone 510: top at y"},
    {"SmallClaw", "trap19_1.png", {100, 110}, "the width of trap19_1.png must exceed"},
    {"ShortCord", "trap09_3.png", {20, 5}, "ends below y 400"},
    {"NarrowTrigger", "trap01_3.png", {60, 40}, "trap01_3.png must be at least 80 pt wide"},
    {"HeavyLanding", "trap05_1.png", {180, 300}, "the body lands after"},
    {"WideEgg", "gacha_egg3.png", {70, 80}, "gacha_egg3.png is too wide to pass the gate"},
    {"ShortField", "bg03_01.png", {320, 480}, "bg03_01.png must be exactly 320 x 568"},
    {"NarrowAreaMap", "bg_stageselect02.png", {320, 568}, "must be 640 pt wide"},
    {"StoneOffTheField", "stone2.png", {140, 40}, "reaches past the field's edge"},
    {"SmallTree", "tree.png", {120, 100}, "tree.png should be about 250 x 200"},
    {"MissingHowToPlayPicture", "howto04.png", {0, 0}, "picture \"howto04.png\" is missing"},
};

INSTANTIATE_TEST_SUITE_P(Rules, BrokenArt, ::testing::ValuesIn(kBroken),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DescribedArt, ZoneFailuresNameTheFactorRange) {
    // Expects two pieces of advice from one fault: which zone fails, and which factor in the
    // trap's row would mend it.
    ContentFixture content;
    // A narrower pot needs a larger area_x; the message says how large.
    const auto art = artWith({"", "trap07_1.png", {100, 100}, ""});
    // The name and expected text of the case above are empty because artWith reads only the
    // picture and its size.
    const auto messages = content.check(&art);
    EXPECT_TRUE(mentions(messages, "trap.csv:8: trap 7 zone 510: 100.00 pt wide misses kind"))
        << joined(messages);
    EXPECT_TRUE(mentions(messages, "area_x must exceed")) << joined(messages);
}

}  // namespace
