/*
 * Breaks a fresh copy of the shipped master files in one small way per case and expects the
 * content checker to say so. An entry of the case table holds the text replacements to make and a
 * piece of the message they should cause; one parameterised test applies the replacements, runs
 * the data and text rules and searches the messages. A separate test asks the unbroken copy for no
 * message at all, because a broken case proves little when the shipped files already fail. The
 * last two tests cover damage that needs several expected messages or more than a replaced text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ContentFixture.h"

namespace {

// One replacement in one master file. Only the first occurrence of `from` changes, so the text
// must be long enough to hit the intended row before any similar one.
struct Edit {
    const char* file;
    const char* from;
    const char* to;
};

// The edits run in order on the same copy, so a case can need several: EmptyPrizePool moves both
// rank 5 prizes of machine level 3 to rank 4, as one left behind would keep the pool filled.
struct BrokenCase {
    const char* name;
    std::vector<Edit> edits;
    const char* expected;  // part of a message naming the broken rule
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

// With no picture set passed, the picture rules stay out of this run; they have their own tests
// with described art.
TEST(ShippedContent, PassesEveryDataAndTextRule) {
    ContentFixture content;
    const auto messages = content.check();
    EXPECT_TRUE(messages.empty()) << joined(messages);
}

TEST_P(BrokenContent, IsReportedWithFileAndRow) {
    ContentFixture content;
    // An edit that finds nothing ends the test here and prints the text it looked for. Otherwise a
    // reworded master file would leave the copy unbroken, and the failure below would seem to
    // blame the rule.
    for (const auto& e : GetParam().edits) ASSERT_TRUE(content.edit(e.file, e.from, e.to)) << e.from;
    const auto messages = content.check();
    // Looks for one message among possibly many, since a single changed value can break several
    // rules at once.
    EXPECT_TRUE(mentions(messages, GetParam().expected)) << "expected \"" << GetParam().expected << "\" in\n"
                                                         << joined(messages);
}

const BrokenCase kBroken[] = {
    {"KindNumberGap", {{"bird_kinds.csv", ",5,5,ヒバリ", ",50,5,ヒバリ"}}, "kind 5 is missing"},
    {"DuplicateKind", {{"bird_kinds.csv", ",6,6,ホオジロ", ",4,6,ホオジロ"}}, "bNo 4 appears twice"},
    {"CommaInsideText",
     {{"bird_kinds.csv", "人の暮らしのそばにいる", "人の暮らしの,そばにいる"}},
     "bird_kinds.csv:2: has 15 fields"},
    {"UnknownFood", {{"bird_kinds.csv", ",1 2 5,", ",1 12,"}}, "bird_kinds.csv:2: eatable names food 12"},
    {"HauntAreaTen", {{"bird_kinds.csv", ",3 9,1,7 8,", ",3 9,10,7 8,"}}, "haunt_area entry \"10\""},
    {"PowerOutOfRange", {{"bird_kinds.csv", "スズメ,1,10,1,", "スズメ,1,10,6,"}}, "power must be 1-5"},
    {"PaidSunflowerSeeds", {{"food.csv", "ヒマワリの種,0,", "ヒマワリの種,10,"}}, "food 1 must cost 0"},
    {"TenFoods",
     {{"food.csv", "コオロギ,200,夜の鳥の大好物/夜の森で使ってみよう\r",
       "コオロギ,200,夜の鳥の大好物/夜の森で使ってみよう\r10,パン,10,a/b\r"}},
     "more than 9 foods"},
    {"TrapOfWrongType", {{"trap.csv", "10,あみ,4,", "10,あみ,3,"}}, "trap 10 must be of type 4"},
    {"RankIsNotNumber", {{"trap.csv", "2,木のかご,1,2,", "2,木のかご,1,5,"}}, "rank must equal"},
    {"WeightLadderBreaks", {{"trap.csv", "0.9,0.1,2.3", "0.9,0.1,1.5"}}, "weight must rise from trap 2"},
    {"TypeSevenTooSlow",
     {{"trap.csv", "0,0.3,1.2,1.2,1.0,0.1,1.0\r18", "0,0.75,1.2,1.2,1.0,0.1,1.0\r18"}},
     "[0, 0.7) for type 7"},
    {"TiltedPot",
     {{"trap.csv", "鳥の目をまわしてつかまえる,160,330,0,", "鳥の目をまわしてつかまえる,160,330,10,"}},
     "angle must be 0"},
    {"LevelOutOfPlace", {{"level.csv", "\r7,12,3,1", "\r8,12,3,1"}}, "level 8 out of place"},
    {"WordForNumber",
     {{"level.csv", "\r3,5,3,1", "\r3,five,3,1"}},
     "level.csv:4: exp: \"five\" is not a whole number"},
    {"ZeroExp", {{"level.csv", "\r3,5,3,1", "\r3,0,3,1"}}, "exp must be at least 1"},
    {"PlacementLimitFlatAbove26",
     {{"level.csv", "\r28,120,5,3", "\r28,120,4,3"}},
     "level.csv:29: do_trap_sum must rise"},
    {"RewindPrizeMoved",
     {{"gacha_prize.csv", "巻き戻し砂時計,1,2,item,3,", "巻き戻し砂時計,1,2,item,2,"}},
     "tutorial page 20"},
    {"GiftIndexShifted",
     {{"gacha_prize.csv", "ミカン,1,2,food,4,", "ミカン,1,1,food,4,"}},
     "tutorial page 15"},
    {"EmptyPrizePool",
     {{"gacha_prize.csv", "牛脂,3,5,", "牛脂,3,4,"},
      {"gacha_prize.csv", "さいきょうのあみ,3,5,", "さいきょうのあみ,3,4,"}},
     "machine level 3 has no prize of rank 5"},
    {"FeatherPrizeHidesAmount",
     {{"gacha_prize.csv", "ハネ500枚,1,2,money,0,500,", "ハネ500枚,1,2,money,0,600,"}},
     "must name its amount 600"},
    {"GachaOnlyTrapUnreachable",
     {{"gacha_prize.csv", "じょうぶなあみ,2,4,trap,11,", "じょうぶなあみ,2,4,trap,10,"}},
     "trap 11 is gacha-only"},
    {"StageNumberGap", {{"stage.csv", "\r2,5,10 11,", "\r2,6,10 11,"}}, "stage 2-6: stage_no must be 5"},
    {"GateBeforeLast", {{"stage.csv", "\r1,10,1 4 6,6,", "\r1,10,,0,"}}, "directly before the last stage"},
    {"SecondLastStage",
     {{"stage.csv", "\r2,8,10 11,5,,bird,,4,1,0,", "\r2,8,10 11,5,,bird,,4,1,1,"}},
     "isLastStage 1 is not on the area's last row"},
    {"CrowdedPopup", {{"stage.csv", "\r2,6,8 10,4,", "\r2,6,8 10 1,4,"}}, "more than 4 birds"},
    {"TooManySeats", {{"stage.csv", "\r1,6,1 2 3,5,", "\r1,6,1 2 3,9,"}}, "above 8"},
    {"DislikeLessonLikesSeeds",
     {{"stage.csv", "\r1,3,2 5,", "\r1,3,1 5,"}},
     "kind 1 must like food 3 and dislike food 1"},
    {"TooManyKindsForStar",
     {{"stage.csv", "\r1,1,1 2,3,,bird,1,1,sum,0,20,2,", "\r1,1,1 2,3,,bird,1,1,sum,0,20,4,"}},
     "star_terms2_no must be 1-2"},
    {"UnreachableCatch",
     {{"stage.csv", "\r1,2,1 3 4,4,,bird,3,1,1,", "\r1,2,1 3 4,4,,bird,3,5,1,"}},
     "birds of kind 3 are seated"},
    {"UnreachableFeathers", {{"stage.csv", ",point,,60,", ",point,,6000,"}}, "feather goal"},
    {"StrangerInClearTerms",
     {{"stage.csv", "\r2,1,8 1 3,4,,bird,8,", "\r2,1,8 1 3,4,,bird,12,"}},
     "kind 12 of clear_terms2 does not come here"},
    {"HauntWithoutLimit", {{"bird_kinds.csv", ",3 9,1,7 8,", ",3 9,2,7 8,"}}, "haunt_area names area 2"},
    {"GateNeedsTooManyStars",
     {{"stage.csv", ",gate,,12,star,", ",gate,,30,star,"}},
     "star count must be 1-21"},
    {"GateWantsLaterBird",
     {{"stage.csv", ",gate,1 3,3 2,sum,", ",gate,1 7,3 2,sum,"}},
     "kind 7 cannot be caught before this gate"},
    {"GateOpensByItself", {{"stage.csv", ",gate,,12,star,", ",gate,,12,stars,"}}, "opens the gate by itself"},
    {"GrassOutsideNightForest",
     {{"block.csv", "\r5,1,1 2 3 4,1,", "\r5,1,1 2 3 4,3,"}},
     "grass (3) belongs to area 6 only"},
    {"ObstacleGroupsMissing",
     {{"block.csv", "\r5,3,1 2 3 4/7 8 9,", "\r5,3,1 2 3 4,"}},
     "one \"/\" group per obstacle"},
    {"ObstacleOnTheFood",
     {{"block.csv", "\r6,1,1 2 3 4,3,70,180", "\r6,1,1 2 3 4,3,160,180"}},
     "too close to the food"},
    {"SickleWouldLeaveScreen",
     {{"block.csv", "\r6,1,1 2 3 4,3,70,180", "\r6,1,1 2 3 4,3,250,180"}},
     "sickle starts and ends on screen"},
    {"TutorialPageMissing", {{"tutorial.csv", "\r33,", "\r133,"}}, "page 33 has no text"},
    {"TutorialLineTooLong",
     {{"tutorial.csv", "まずはステージ1をタップしてね",
       "まずはいちばん左にあるステージ1のアイコンをタップしてね"}},
     "tutorial.csv:8: a line longer than 22 characters"},
    {"TutorialPageTooTall",
     {{"tutorial.csv", "矢印のエサをえらんでね", "矢/印/の/エ/サ"}},
     "more than four lines"},
    {"GreetingWithoutName",
     {{"tutorial.csv", "ようこそ!NAME!さん", "ようこそ"}},
     "page 2 must greet with !NAME!"},
    {"MissionWithoutArea",
     {{"tutorial.csv", "!AREA!ではこの鳥", "ここではこの鳥"}},
     "must name the area with !AREA!"},
    {"MasterWithByteOrderMark",
     {{"food.csv", "no,name,price,about\r", "\xEF\xBB\xBFno,name,price,about\r"}},
     "byte-order mark"},
    {"HowToPlayWithCrLf",
     {{"about_game.csv", "title,picture,text\r", "title,picture,text\r\n"}},
     "a line feed follows a carriage return"},
};

// The case name becomes part of the test name, so names must be unique in the table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Rules, BrokenContent, ::testing::ValuesIn(kBroken),
                         [](const auto& test) { return std::string(test.param.name); });

// Damages three files in one run, to show that trouble in one of them does not keep the checker
// from reporting on the others.
TEST(BrokenContentFile, LineFeedsAndMissingFilesAreReported) {
    ContentFixture content;
    ASSERT_TRUE(content.editAll("bird_kinds.csv", "\r", "\r\n"));
    // The edit runs only when dropLine finds no such line, so page 57 loses its row either by
    // removal or by being renumbered to 58.
    ASSERT_TRUE(content.dropLine("tutorial.csv", "\r57,") || content.edit("tutorial.csv", "\r57,", "\r58,"));
    // Removed after the fixture has made its copy, so only the private file goes and the shipped
    // one stays.
    std::filesystem::remove(content.masterDir() + "/block.csv");
    const auto messages = content.check();
    EXPECT_TRUE(mentions(messages, "bird_kinds.csv: holds line feeds")) << joined(messages);
    EXPECT_TRUE(mentions(messages, "block.csv: file is missing")) << joined(messages);
    // Follows from the missing block.csv: with no obstacle rows to read, stage 5-1 has no stone,
    // and the rule that asks for one still runs.
    EXPECT_TRUE(mentions(messages, "stage 5-1: needs a small stone")) << joined(messages);
}

TEST(BrokenContentFile, SkippedRowsShiftTheNumbersOfLaterRows) {
    ContentFixture content;
    // A trap row of type 0 is not imported, so every later trap moves up one
    // number: the pot of line 8 becomes trap 6, where a bag belongs.
    ASSERT_TRUE(content.edit("trap.csv", "5,ふくろ,2,", "5,ふくろ,0,"));
    // One edit has to give three messages: the cause at the skipped row, the wrong total, and a
    // later trap that no longer fits its number.
    const auto messages = content.check();
    EXPECT_TRUE(mentions(messages, "type reads 0, so the import skips the row")) << joined(messages);
    EXPECT_TRUE(mentions(messages, "holds 19 traps")) << joined(messages);
    EXPECT_TRUE(mentions(messages, "trap.csv:8: trap 6 must be of type 2")) << joined(messages);
}

}  // namespace
