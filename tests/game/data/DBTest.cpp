/*
 * Checks the list of downloadable files kept in the dl_data table, from listing a file through
 * marking it fetched to deleting it. Each test starts with an empty data folder in which
 * init_fileDL has prepared the table.
 */
#include <gtest/gtest.h>

#include "game/data/DB.h"
#include "game/data/Util.h"
#include "tests/support/GameDataFolder.h"
#include "tests/support/RawDb.h"

namespace {

class DownloadList : public ::testing::Test {
protected:
    void SetUp() override { Util::init_fileDL(); }

    GameDataFolder folder{GameDataFolder::Empty{}};
};

TEST_F(DownloadList, RelistingAFileMarksItToBeFetchedEvenAtTheSameVersion) {
    DB::regdlData(4, "bird_kinds.csv", 3, 2);
    // Index 4 is the fetched mark. It goes from 0 to 1 by setisDLCheck and back to 0 on relisting,
    // even with the same name and version.
    EXPECT_EQ(DB::getdlData(4), (TextRow{"1", "4", "bird_kinds.csv", "3", "0", "2"}));
    DB::setisDLCheck(4, 1);
    EXPECT_EQ(DB::getdlData(4)[4], "1");
    DB::regdlData(4, "bird_kinds.csv", 3, 2);
    EXPECT_EQ(DB::getdlData(4), (TextRow{"1", "4", "bird_kinds.csv", "3", "0", "2"}));
    DB::regdlData(4, "birds.csv", 2, 3);
    EXPECT_EQ(DB::getdlData(4), (TextRow{"1", "4", "birds.csv", "2", "0", "3"}));
}

TEST_F(DownloadList, ListsArePendingStoredOrAllNewestFirst) {
    DB::regdlData(1, "a.png", 1, 1);
    DB::regdlData(2, "b.plist", 2, 1);
    DB::regdlData(3, "c.csv", 3, 5);
    DB::regdlData(5, "d.png", 1, 1);
    DB::setisDLCheck(1, 1);
    DB::setisDLCheck(5, 1);
    // List rows hold file number, name, type and version, without the row number and mark. File 3
    // comes before file 2, the reverse of the order they were listed in.
    EXPECT_EQ(DB::getdlDataList(0), (TextRows{{"3", "c.csv", "3", "5"}, {"2", "b.plist", "2", "1"}}));
    EXPECT_EQ(DB::getdlDataList(1), (TextRows{{"5", "d.png", "1", "1"}, {"1", "a.png", "1", "1"}}));
    // 7 is neither pending (0) nor stored (1), and gives all four files.
    EXPECT_EQ(DB::getdlDataList(7).size(), 4u);
    EXPECT_EQ(DB::getdlDataTypeList(1), (TextRows{{"5", "d.png", "1", "1"}, {"1", "a.png", "1", "1"}}));
    // File 3 has type 3 but is still pending, so the type list leaves it out.
    EXPECT_TRUE(DB::getdlDataTypeList(3).empty());
}

TEST_F(DownloadList, UnknownFilesAreNeitherMarkedNorDeletedAndFileZeroMatchesNothing) {
    DB::setisDLCheck(9, 1);
    DB::deldlData(9);
    EXPECT_TRUE(DB::getdlDataList(2).empty());
    DB::regdlData(0, "zero.csv", 3, 1);
    // The row for file 0 is stored and counted, yet a lookup by number 0 returns nothing.
    EXPECT_EQ(DB::getdlDataList(2).size(), 1u);
    EXPECT_TRUE(DB::getdlData(0).empty());
    DB::regdlData(6, "six.csv", 3, 1);
    DB::deldlData(6);
    EXPECT_TRUE(DB::getdlData(6).empty());
    EXPECT_EQ(DB::getdlDataList(2).size(), 1u);
}

TEST_F(DownloadList, MissingTableGivesEmptyResults) {
    // The table is dropped through a separate connection, so the calls below meet the SQL error,
    // which must end in empty results and log lines.
    RawDb(folder.path() + "Birds.db").exec("DROP TABLE dl_data;");
    DB::regdlData(1, "a.png", 1, 1);
    EXPECT_TRUE(DB::getdlData(1).empty());
    EXPECT_TRUE(DB::getdlDataList(2).empty());
    EXPECT_FALSE(folder.takeLog().empty());
}

}  // namespace
