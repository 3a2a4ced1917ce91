/*
 * Runs the Util data functions against a real SQLite file, Birds.db, in an empty folder set up by
 * the fixture. A test writes through Util, then reads back through Util or through RawDb, a second
 * connection that also reaches columns the getters do not return. Rows are numbered from 1 in
 * insertion order and stamped by the fixed game clock, which starts at 2016-09-06 12:00:00, so
 * whole rows can be compared. The log counts as a result too: takeLog hands over the lines since
 * the last take, and a statement that fails must add exactly one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/svc/Clock.h"
#include "engine/svc/FileUtils.h"
#include "game/data/Database.h"
#include "game/data/Query.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "tests/support/GameDataFolder.h"
#include "tests/support/RawDb.h"

namespace {

class UtilDatabase : public ::testing::Test {
protected:
    // The folder member is constructed before SetUp runs, so the tables are created inside it.
    // Taking the log here also empties it, and a test then counts just its own lines.
    void SetUp() override {
        Util::init_app();
        ASSERT_TRUE(folder.takeLog().empty());
    }
    std::string dbFile() const { return folder.path() + "Birds.db"; }

    GameDataFolder folder{GameDataFolder::Empty{}};
};

TEST_F(UtilDatabase, InitAppCreatesEveryGameTableAndUpdateAppIsHarmlessAfterIt) {
    Util::update_app();
    Util::init_fileDL();
    RawDb raw(dbFile());
    for (const char* table : {"bird_about", "bird_data", "object_data", "stage_about", "stage_data",
                              "trap_about", "food_about", "item_data", "level_about", "gacha_data",
                              "prize_about", "block_about", "block_data", "event_data", "dl_data"}) {
        EXPECT_EQ(raw.number(std::string("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='") +
                             table + "'"),
                  1)
            << table;
    }
    EXPECT_TRUE(folder.takeLog().empty());
}

TEST_F(UtilDatabase, BirdRowsAreStampedWithTheGameClockAndFollowEachChange) {
    Util::regData("2016-09-06 11:00:00", 7, 1, 2, 100, 200, 3);
    Util::regData("2016-09-06 11:30:00", 8, 1, 2, 110, 210, 4);
    Util::regData("2016-09-06 11:30:00", 9, 1, 3, 0, 0, 1);
    // The third bird was registered in stage 3, so area 1, stage 2 gives two rows. Field 1 is the
    // clock's time at registration, field 2 the date that was passed in.
    TextRows birds = Util::getAllBirdData(1, 2);
    ASSERT_EQ(birds.size(), 2u);
    EXPECT_EQ(birds[0], (TextRow{"1", "2016-09-06 12:00:00", "2016-09-06 11:00:00", "7", "1", "100", "200",
                                 "3", "0", "0", "1"}));

    // 95 seconds after 12:00:00 is 12:01:35. Moving the bird must renew its stamp along with
    // fields 5 and 6, the position.
    engine::Clock::instance().step(95);
    Util::updateBirdPosition(2, -5, 320);
    birds = Util::getAllBirdData(1, 2);
    EXPECT_EQ(birds[1][1], "2016-09-06 12:01:35");
    EXPECT_EQ(birds[1][5], "-5");
    EXPECT_EQ(birds[1][6], "320");

    Util::delBird(1, 1);
    birds = Util::getAllBirdData(1, 2);
    ASSERT_EQ(birds.size(), 1u);
    EXPECT_EQ(birds[0][0], "2");
}

TEST_F(UtilDatabase, TimeTravelSetsTheMinutesRatherThanAddingThem) {
    Util::regData("2016-09-06 11:00:00", 7, 2, 1, 0, 0, 1);
    Util::timeTravel(2, 1, 30);
    // The repeated call shows the difference between setting and adding: field 9 stays at 30 and
    // does not become 60. updateFoodTravel, tested further down, does add.
    Util::timeTravel(2, 1, 30);
    EXPECT_EQ(Util::getAllBirdData(2, 1)[0][9], "30");
}

TEST_F(UtilDatabase, CatchCountsAndKindsPerStageAreaAndGame) {
    struct Bird {
        int type, area, stage, caught;
    };
    // Seven of the eight birds are caught; type 6 is not, so it must be missing from the counts
    // and the lists of kinds.
    const Bird birds[] = {{5, 1, 2, 1}, {5, 1, 2, 1}, {89, 1, 2, 1}, {90, 1, 2, 1},
                          {3, 1, 2, 1}, {5, 1, 3, 1}, {6, 1, 2, 0},  {4, 2, 1, 1}};
    int no = 0;
    for (const Bird& b : birds) {
        Util::regData("2016-09-06 11:00:00", b.type, b.area, b.stage, 0, 0, 1);
        // no follows the row numbers, which start at 1, so the call removes the bird registered on
        // the line before and records whether it was caught.
        Util::delBird(++no, b.caught);
    }
    EXPECT_EQ(Util::retSuccessSum(5), 3);
    // Type 0 stands for all types, giving 7 catches. In the same way stage 0 below takes in the
    // whole area: type 5 has 2 catches in stage 2 and 1 in stage 3, together 3.
    EXPECT_EQ(Util::retSuccessSum(0), 7);
    EXPECT_EQ(Util::retStageBirdSuccess(5, 1, 2), 2);
    EXPECT_EQ(Util::retStageBirdSuccess(5, 1, 0), 3);
    // Types 89 and 90 were caught in this stage as well, but the list for a single stage leaves
    // them out. The list for 0, 0 further down includes them.
    EXPECT_EQ(Util::getBirdAllSuccessType(1, 2), (IntRow{3, 5}));
    IntRow all = Util::getBirdAllSuccessType(0, 0);
    // Sorted first because the test does not fix the order of the list for all areas.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (IntRow{3, 4, 5, 89, 90}));
}

TEST_F(UtilDatabase, ObjectsKeepRealsWithSixDecimalsUntilRemoved) {
    Util::insertObjData(2, 1, 1, 40, 50, 1.5, 0.25, 1);
    Util::insertObjData(3, 1, 1, 60, 70, 2, 1, 0);
    Util::delObj(2);
    // Reals come back as text with six decimals, 1.5 as "1.500000", while whole-number columns
    // stay plain. Object 2 was removed and must not appear.
    EXPECT_EQ(Util::getObjData(1, 1), (TextRows{{"1", "2", "1", "40", "50", "1.500000", "0.250000", "1"}}));
    RawDb raw(dbFile());
    // The getter's row has no date, so the stamp is read over the second connection.
    EXPECT_EQ(raw.row("SELECT date FROM object_data WHERE no=1")[0], "2016-09-06 12:00:00");
}

TEST_F(UtilDatabase, StageRowsRecordTrapFoodClearAndRecords) {
    // Area 0 is no real area: this call must leave no row, or the last check would find stage 4 as
    // a third entry.
    Util::regStageData(0, 4);
    Util::regStageData(1, 2);
    Util::regStageData(1, 1);
    engine::Clock::instance().step(60);
    // The last argument picks the column: 1 writes 5 into field 2 with its time in field 4, and 2
    // writes 3 into field 3 with its time in field 5.
    Util::updateStageData(1, 1, 5, 1);
    Util::updateStageData(1, 1, 3, 2);
    Util::updateStageRecord(1, 1, 1200, 4, 9);
    Util::clearStage(1, 1);
    // Rows come in stage order, not in the order of registration: stage 1 has row number 2 but
    // stands first. The untouched stage keeps zeros and empty dates.
    EXPECT_EQ(
        Util::getStageData(1),
        (TextRows{{"2", "1", "5", "3", "2016-09-06 12:01:00", "2016-09-06 12:01:00", "1", "1200", "4", "9"},
                  {"1", "2", "0", "0", "", "", "0", "0", "0", "0"}}));
    EXPECT_EQ(Util::getStageData(0).size(), 2u);
}

TEST_F(UtilDatabase, StageDataOfAllAreasGivesOneRowPerStageNumber) {
    Util::regStageData(1, 1);
    Util::regStageData(2, 1);
    Util::regStageData(2, 2);
    // Area 0 merges the areas by stage number. Stage 1 exists in areas 1 and 2 but gives one row,
    // so three stored rows become two.
    TextRows rows = Util::getStageData(0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1], "1");
    EXPECT_EQ(rows[1][1], "2");
    EXPECT_EQ(Util::getStageData(2).size(), 2u);
}

TEST_F(UtilDatabase, EventDataGivesTheLastRowOrThreeEmptyTexts) {
    EXPECT_EQ(Util::getEventData(1), (TextRow{"", "", ""}));
    Util::regEventData(0, 3, 1);
    Util::regEventData(1, 3, 1);
    engine::Clock::instance().step(10);
    Util::regEventData(1, 6, 2);
    // Area 1 has two event rows; the later one wins, with the stamp of the clock ten seconds on.
    EXPECT_EQ(Util::getEventData(1), (TextRow{"6", "2", "2016-09-06 12:00:10"}));
    EXPECT_EQ(Util::getEventData(0), (TextRow{"", "", ""}));
    // The delete has to take both rows of the area, otherwise the older event 3 would show up
    // again here.
    Util::delEventData(1);
    EXPECT_EQ(Util::getEventData(1), (TextRow{"", "", ""}));
}

TEST_F(UtilDatabase, PlacingAUnitTakesOneFromStockAndNothingWithoutStock) {
    Util::regItemData(0, 4);
    Util::regItemData(2, 1);
    Util::regItemData(2, 1);
    Util::regItemData(1, 3);
    // The arguments are area, stage, category and number. Two units of category 2, number 1 are in
    // stock; the first gets area 1 and stage 2, the second keeps 0, 0, which means it is still in
    // stock.
    Util::updateItemData(1, 2, 2, 1);
    // No unit of category 1, number 9 exists, so this call must change nothing.
    Util::updateItemData(1, 2, 1, 9);
    EXPECT_EQ(Util::getItemData(2), (IntRows{{1, 2, 1, 1, 2, 0, 0}, {2, 2, 1, 0, 0, 0, 0}}));
    EXPECT_EQ(Util::getItemData(1), (IntRows{{3, 1, 3, 0, 0, 0, 0}}));
    EXPECT_TRUE(Util::getItemData(0).empty());

    // Food time adds up, 30 + 15 = 45, in field 5. setPelet then puts 1 into field 6.
    Util::updateFoodTravel(1, 2, 30);
    Util::updateFoodTravel(1, 2, 15);
    Util::setPelet(1, 2);
    EXPECT_EQ(Util::getItemData(2)[0], (IntRow{1, 2, 1, 1, 2, 45, 1}));

    // Places unit 3 in area 3, stage 1; updateTrapData then puts it back into stock, so its area
    // and stage read 0 again.
    Util::updateItemData(3, 1, 1, 3);
    Util::updateTrapData(3, 1, 1);
    EXPECT_EQ(Util::getItemData(1)[0], (IntRow{3, 1, 3, 0, 0, 0, 0}));
    Util::deleteFoodData(1, 2, 2);
    Util::deleteItemData(3);
    EXPECT_EQ(Util::getItemData(2), (IntRows{{2, 2, 1, 0, 0, 0, 0}}));
    EXPECT_TRUE(Util::getItemData(1).empty());
}

TEST_F(UtilDatabase, GachaEggsMoveAndLeaveTheMachine) {
    // A first argument of 0 registers nothing, so the two eggs that follow get the numbers 1 and 2
    // used by the calls below.
    Util::regGachaData(0, 1, 1, 1, 1);
    Util::regGachaData(2, 1, 10, 20, 30);
    Util::regGachaData(3, 1, 40, 50, 60);
    Util::updateGachaPos(1, 11, 21, -45);
    // Marks egg 2 as no longer alive, after which getGachaData passes over it.
    Util::updateGachaIsAlive(2);
    EXPECT_EQ(Util::getGachaData(), (IntRows{{1, 2, 1, 11, 21, -45}}));
    Util::delGachaData();
    EXPECT_TRUE(Util::getGachaData().empty());
}

TEST_F(UtilDatabase, RemovedObstaclesComeBackWhenTheGrassGrows) {
    Util::delBlock(0, 1, 1);
    Util::delBlock(6, 1, 2);
    // Obstacle number 0 is a valid one and must be stored, unlike a 0 as the first argument.
    Util::delBlock(6, 1, 0);
    Util::delBlock(6, 2, 1);
    Util::delBlock(5, 1, 4);
    // getBlockData lists the obstacles that were removed, so an empty list means that all of them
    // stand again. growthGrass clears the list for 6 in both stages and leaves 5 alone.
    EXPECT_EQ(Util::getBlockData(6, 1), (IntRow{2, 0}));
    Util::growthGrass(6);
    EXPECT_TRUE(Util::getBlockData(6, 1).empty());
    EXPECT_TRUE(Util::getBlockData(6, 2).empty());
    EXPECT_EQ(Util::getBlockData(5, 1), (IntRow{4}));
}

// Master rows as the import hands them over, one CSV line each.
void addBirdKind(int bNo, int viewTurn, const std::string& name, const std::string& haunt) {
    // The order matters because regAboutData takes its fields by position. The last three go in as
    // "3/4", "1", "comment", but getAbout gives "1" before "3/4".
    Util::regAboutData({"", std::to_string(bNo), std::to_string(viewTurn), name, "2", "30", "3", "4", "5",
                        "1/2", haunt, "3/4", "1", "comment"});
}

TEST_F(UtilDatabase, BirdKindsAreFoundByNumberTurnAndArea) {
    addBirdKind(11, 2, "スズメ", "1/2");
    addBirdKind(12, 1, "ハト", "10/11");
    addBirdKind(13, 3, "カラス", "2/3");
    addBirdKind(0, 4, "no number", "1");
    EXPECT_EQ(Util::getAbout(11),
              (TextRow{"スズメ", "2", "30", "3", "4", "5", "1/2", "1/2", "1", "3/4", "comment"}));
    // An unknown number gives a row of eleven empty texts, so callers can index the fields without
    // checking the size.
    EXPECT_EQ(Util::getAbout(99), TextRow(11));
    // Sorted by viewTurn, so ハト with turn 1 comes first. The kind with number 0 was not taken
    // over. Each row has the number as an extra field 11 behind those of getAbout.
    TextRows all = Util::getAboutAllData();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0][0], "ハト");
    EXPECT_EQ(all[0][11], "12");
    EXPECT_EQ(all[2][0], "カラス");
    // Area 1 matches as a substring of the list, so "10/11" counts too.
    EXPECT_EQ(Util::getLimitAreaBirdNo(1), (TextRows{{"スズメ", "11"}, {"ハト", "12"}}));
    EXPECT_EQ(Util::getLimitAreaBirdNo(3), (TextRows{{"カラス", "13"}}));
}

TEST_F(UtilDatabase, TrapsAreNumberedInImportOrderAndListedByRank) {
    Util::regTrapAbout(
        {"", "かご", "1", "2", "1", "100", "a/b", "1.5", "-2", "45", "0.5", "10", "20", "1", "0.3", "2"});
    Util::regTrapAbout({"", "あみ", "2", "1", "3", "250", "c", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
    // The number 1 comes from the import order, as the first field was empty. "-2" belongs to a
    // real column and reads "-2.000000"; "45" is a whole number and stays as it is.
    EXPECT_EQ(Util::getTrapAbout(1),
              (TextRow{"1", "かご", "1", "2", "1", "100", "a/b", "1.500000", "-2.000000", "45", "0.500000",
                       "10.000000", "20.000000", "1.000000", "0.300000", "2.000000"}));
    EXPECT_EQ(Util::getTrapAbout(3), TextRow(16));
    TextRows all = Util::getAllTrapAbout();
    ASSERT_EQ(all.size(), 2u);
    // あみ was imported second but is listed first, so the list does not follow the import order.
    EXPECT_EQ(all[0][1], "あみ");
}

TEST_F(UtilDatabase, FoodsAndLevelsAreListed) {
    Util::regFoodAbout({"", "パン", "100", "おいしい/パン"});
    Util::regFoodAbout({"", "", "100", "no name"});
    // The food without a name is left out of the list.
    EXPECT_EQ(Util::getAllFoodAbout(), (TextRows{{"1", "パン", "100", "おいしい/パン"}}));
    for (int level = 0; level <= 3; ++level) {
        Util::regLevelAbout({std::to_string(level), std::to_string(level * 100), "1", std::to_string(level)});
    }
    // Gives the levels from 1 up to the one asked for; level 0 and level 3 are not among them.
    EXPECT_EQ(Util::getLevelData(2), (IntRows{{1, 100, 1, 1}, {2, 200, 1, 2}}));
}

TEST_F(UtilDatabase, PrizesOfAreasNotYetOpenedAreLeftOut) {
    // All prizes share rank and kind, so one call returns them all, and their numbers 1 to 36 come
    // from the import order.
    for (int no = 1; no <= 36; ++no) {
        Util::regPrizeAbout({"", "prize" + std::to_string(no), "1", "1", "item", "1", "1", "about"});
    }
    struct Case {
        int clearArea;
        std::vector<int> leftOut;
    };
    std::vector<int> all25to35;
    for (int no = 25; no <= 35; ++no) all25to35.push_back(no);
    std::vector<int> noneBelow1 = all25to35;
    noneBelow1.push_back(19);
    // Prizes return step by step as clearArea_no grows: 19 at 2, 27 and 28 at 3, 25 and 26 at 4,
    // 29 to 32 at 5, and 33 to 35 at 6. Values above 6 hold nothing back.
    const Case cases[] = {{0, noneBelow1},
                          {1, noneBelow1},
                          {2, all25to35},
                          {3, {25, 26, 29, 30, 31, 32, 33, 34, 35}},
                          {4, {29, 30, 31, 32, 33, 34, 35}},
                          {5, {33, 34, 35}},
                          {6, {}},
                          {9, {}}};
    for (const Case& c : cases) {
        settings::clearArea_no.set(c.clearArea);
        std::vector<int> kept;
        for (const TextRow& row : Util::getPrizeAbout(1, 1)) kept.push_back(std::stoi(row[0]));
        std::vector<int> expected;
        // Builds the full expected list in number order. With clearArea_no 3, nine numbers are
        // left out and 27 remain, so a prize dropped by mistake fails the test as well.
        for (int no = 1; no <= 36; ++no) {
            if (std::find(c.leftOut.begin(), c.leftOut.end(), no) == c.leftOut.end()) expected.push_back(no);
        }
        EXPECT_EQ(kept, expected) << "clearArea_no " << c.clearArea;
    }
    EXPECT_TRUE(Util::getPrizeAbout(0, 1).empty());
    EXPECT_EQ(Util::getPrizeAbout(1, 1)[0], (TextRow{"1", "prize1", "1", "1", "item", "1", "1", "about"}));
}

TEST_F(UtilDatabase, StageMasterRowsAndObstaclesComeBackInColumnOrder) {
    TextRow stage{"1", "2", "11/12", "5", "3",  "c1", "c2", "c3", "c4",
                  "0", "1", "2",     "3", "40", "50", "6",  "11", "7"};
    Util::regStageAbout(stage);
    stage[0] = "0";
    // The second copy, with area 0, must not turn up in the result for area 1.
    Util::regStageAbout(stage);
    EXPECT_EQ(Util::getStageAbout(1), (TextRows{{"1", "2", "11/12", "5", "3", "c1", "c2", "c3", "c4", "0",
                                                 "1", "2", "3", "40", "50", "6", "11", "7"}}));
    Util::regBlockAbout({"5", "1", "2/3", "1/2", "10/20", "30/40"});
    Util::regBlockAbout({"5", "1", "4", "2", "50", "60"});
    Util::regBlockAbout({"5", "2", "4", "2", "50", "60"});
    // The obstacles of one stage are strung together in a single row, five texts each, beginning
    // with a number that counts from 1. A reader has to step through it in fives.
    EXPECT_EQ(Util::getBlockAbout(5, 1),
              (TextRow{"1", "2/3", "1/2", "10/20", "30/40", "2", "4", "2", "50", "60"}));
}

TEST_F(UtilDatabase, TextsAreBoundAsValuesNeverAsStatementText) {
    // The name contains a quote and a whole second statement. As a bound value it is stored
    // character by character and the table stays.
    Util::regFoodAbout({"", "x'); DROP TABLE food_about; --", "1", "a"});
    EXPECT_EQ(Util::getAllFoodAbout()[0][1], "x'); DROP TABLE food_about; --");
}

TEST_F(UtilDatabase, MissingTableSkipsTheStatementWithOneLogLine) {
    RawDb(dbFile()).exec("DROP TABLE event_data; DROP TABLE item_data;");
    // The tables were dropped over another connection. Closing makes the next Util call open the
    // file afresh and meet the missing tables.
    Database::instance().close();
    EXPECT_EQ(Util::getEventData(1), (TextRow{"", "", ""}));
    EXPECT_EQ(folder.takeLog().size(), 1u);
    Util::regItemData(1, 1);
    EXPECT_EQ(folder.takeLog().size(), 1u);
    EXPECT_TRUE(Util::getItemData(1).empty());
    EXPECT_EQ(folder.takeLog().size(), 1u);
    // The other tables work on as before.
    Util::regStageData(1, 1);
    EXPECT_EQ(Util::getStageData(1).size(), 1u);
    EXPECT_TRUE(folder.takeLog().empty());
}

TEST_F(UtilDatabase, UnopenableFileGivesEmptyResultsWithOneLogLineEach) {
    Database::instance().close();
    // The folder does not exist and SQLite creates no folders, so opening Birds.db fails.
    engine::FileUtils::instance().setWritablePath(folder.path() + "missing/folder");
    EXPECT_TRUE(Util::getAllBirdData(1, 1).empty());
    EXPECT_EQ(folder.takeLog().size(), 1u);
    EXPECT_EQ(Util::retSuccessSum(0), 0);
    EXPECT_EQ(Util::getAbout(1), TextRow(11));
    EXPECT_EQ(Util::getTrapAbout(1), TextRow(16));
    Util::regData("2016-09-06 11:00:00", 1, 1, 1, 0, 0, 1);
    Util::init_app();
    // Four calls since the last take give one line each, and init_app adds sixteen. A failed open
    // is tried again for each statement.
    EXPECT_EQ(folder.takeLog().size(), 4u + 16u);
}

TEST_F(UtilDatabase, ClosingMovesToTheFileOfTheNewWritableFolder) {
    Util::regStageData(1, 1);
    std::string other = folder.path() + "other/";
    ASSERT_TRUE(engine::FileUtils::instance().createDirectory(other));
    // Close comes before the change of folder: the path is worked out when the file is next
    // opened, so an open connection would stay on the old file.
    Database::instance().close();
    engine::FileUtils::instance().setWritablePath(other);
    Util::init_app();
    EXPECT_TRUE(Util::getStageData(1).empty());
    EXPECT_EQ(Database::instance().path(), other + "Birds.db");
    Database::instance().close();
    engine::FileUtils::instance().setWritablePath(folder.path());
    EXPECT_EQ(Util::getStageData(1).size(), 1u);
}

TEST_F(UtilDatabase, AStatementInUseCanRunAgainInsideItself) {
    Util::regStageData(1, 1);
    Util::regStageData(1, 2);
    const char* sql = "SELECT stage_no FROM stage_data WHERE area_no=?";
    // Both queries use the same SQL text while the outer one is halfway through its rows. If they
    // shared one prepared statement, binding and stepping the inner one would disturb the outer
    // loop.
    Query outer(sql);
    outer.bind(1);
    std::vector<int> pairs;
    while (outer.next()) {
        Query inner(sql);
        inner.bind(1);
        while (inner.next()) pairs.push_back(outer.intAt(0) * 10 + inner.intAt(0));
    }
    // Outer stage times ten plus inner stage: 1 meets 1 and 2, then 2 meets 1 and 2. A disturbed
    // outer loop would lose or repeat pairs.
    EXPECT_EQ(pairs, (std::vector<int>{11, 12, 21, 22}));
    EXPECT_EQ(Query(sql).bind(1).textRows("i").size(), 2u);
}

TEST_F(UtilDatabase, WritesAreVisibleToOtherConnectionsAtOnce) {
    Util::regStageData(3, 4);
    // The row has to be committed by the time regStageData returns, since another connection does
    // not see an open transaction.
    RawDb raw(dbFile());
    EXPECT_EQ(raw.number("SELECT count(*) FROM stage_data WHERE area_no=3 AND stage_no=4"), 1);
}

}  // namespace
