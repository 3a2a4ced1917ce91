/*
 * Feeds small hand-written files through MasterImport and checks which rows reach the database,
 * what happens to the file's stored mark, and when a probe accepts the result. The fixture's
 * import lists the file, writes it and runs the import, in that order. The last test kills a child
 * process in the middle of imports and checks that table, mark and digest still agree.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/svc/FileUtils.h"
#include "game/data/ContentDigests.h"
#include "game/data/DB.h"
#include "game/data/Database.h"
#include "game/data/MasterImport.h"
#include "game/data/Util.h"
#include "tests/support/GameDataFolder.h"
#include "tests/support/RawDb.h"

namespace {

// A separator ends a piece, as with std::getline, so nothing follows a final one: "a,b," gives two
// pieces, while "a,b,," gives a third, empty piece. Empty text gives none and "," gives one empty
// piece.
TEST(UtilSplit, CutsLikeAStreamLineReader) {
    struct Case {
        std::string text;
        char separator;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", ',', {}},
        {"a", ',', {"a"}},
        {"a,b", ',', {"a", "b"}},
        {"a,,b", ',', {"a", "", "b"}},
        {"a,b,", ',', {"a", "b"}},
        {"a,b,,", ',', {"a", "b", ""}},
        {",a", ',', {"", "a"}},
        {",", ',', {""}},
        {"h\r1\r\n2\r", '\r', {"h", "1", "\n2"}},
        {"2016-09-06", '-', {"2016", "09", "06"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Util::split(c.text, c.separator), c.pieces) << c.text;
}

class MasterFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Util::init_app();
        Util::init_fileDL();
    }
    // Lists the file for download, stores its text and imports it.
    bool import(int fileno, const std::string& name, const std::string& text) {
        // Listing comes first because it creates the dl_data row with mark 0, so a 1 seen
        // afterwards was set by the import.
        DB::regdlData(fileno, name, 3, 1);
        folder.write(name, text);
        return MasterImport::run(fileno, name);
    }

    GameDataFolder folder{GameDataFolder::Empty{}};
};

TEST_F(MasterFiles, LinesEndAtCarriageReturnsAndALineFeedIsSkippedBeforeANumber) {
    // Cutting at carriage returns leaves "\n1,0,1,1" as the second line; its line feed does not
    // disturb the number. The lone "\n" after the last return gives no row.
    ASSERT_TRUE(import(1, "level.csv", "level,exp,trap,gacha\r\n1,0,1,1\r\n2,100,2,1\r\n3,300,2,2\r\n"));
    EXPECT_EQ(Util::getLevelData(9), (IntRows{{1, 0, 1, 1}, {2, 100, 2, 1}, {3, 300, 2, 2}}));
    // The import still succeeds, and it replaces the three earlier rows with none.
    ASSERT_TRUE(import(2, "level.csv", "level,exp,trap,gacha\n1,0,1,1\n2,100,2,1\n"));
    // Line feeds alone do not end lines: the file is one header line.
    EXPECT_TRUE(Util::getLevelData(9).empty());
}

TEST_F(MasterFiles, HeaderShortLinesAndFailedSkipRulesLeaveNoRow) {
    ASSERT_TRUE(import(3, "food.csv",
                       "no,name,price,about\r"
                       "1,パン,100,\r"     // the final empty field is dropped: three fields, too short
                       "2,ミミズ,200,,\r"  // four fields, the last empty
                       "3,,300,no name\r"  // empty name
                       "4,ヒマワリ,400,たね/大好き\r"
                       "\r"));
    // The numbers count stored rows: ミミズ is 2 in the file but becomes 1, and ヒマワリ goes from 4 to
    // 2.
    EXPECT_EQ(Util::getAllFoodAbout(),
              (TextRows{{"1", "ミミズ", "200", ""}, {"2", "ヒマワリ", "400", "たね/大好き"}}));
}

TEST_F(MasterFiles, AFileThatCameWithoutADigestMustHaveOnlyWholeLines) {
    const std::string header = "no,name,price,about\r";
    ASSERT_TRUE(import(3, "food.csv", header + "1,パン,100,ふわふわ\r"));
    // The first row is whole and the second is cut after two fields. With the third argument true,
    // the broken line refuses the entire file, so not even the good row gets in.
    folder.write("food.csv", header + "1,ミミズ,200,にょろ\r2,ヒマ\r");
    EXPECT_FALSE(MasterImport::run(3, "food.csv", true));
    EXPECT_EQ(Util::getAllFoodAbout(), (TextRows{{"1", "パン", "100", "ふわふわ"}}));
    // The mark is still the one set by the first import; the refused run did not clear it.
    EXPECT_EQ(DB::getdlData(3)[4], "1");
    // Blank lines at the end are no broken lines.
    folder.write("food.csv", header + "1,ミミズ,200,にょろ\r\r");
    EXPECT_TRUE(MasterImport::run(3, "food.csv", true));
    EXPECT_EQ(Util::getAllFoodAbout(), (TextRows{{"1", "ミミズ", "200", "にょろ"}}));
}

TEST_F(MasterFiles, TrapNumbersFollowTheImportedRowsNotTheFileLines) {
    std::string header = "no,name,type,rank,level,price,about,sx,sy,angle,reduce,ax,ay,scale,rest,weight\r";
    ASSERT_TRUE(import(4, "trap.csv",
                       header + "1,かご,1,1,1,100,a,0,0,0,1.5,0,0,1,0,0\r" +
                           "2,なし,0,2,1,100,b,0,0,0,0,0,0,1,0,0\r" +
                           "3,あみ,2,3,1,200,c,0,0,0,0,0,0,1,0,0\r"));
    // The second line, of type 0, leaves no row, so あみ moves from 3 in the file to number 2. Code
    // that looks up traps must use these numbers and not the file's.
    EXPECT_EQ(Util::getTrapAbout(2)[1], "あみ");
    // The fraction 1.5 is read back as text with six decimals.
    EXPECT_EQ(Util::getTrapAbout(1)[10], "1.500000");
    EXPECT_EQ(Util::getAllTrapAbout().size(), 2u);
}

TEST_F(MasterFiles, ImportReplacesTheTableAndMarksTheFileStored) {
    std::string header = "a,b,c,d,e,f,g,h,i,j,k,l,m,n\r";
    ASSERT_TRUE(import(5, "bird_kinds.csv",
                       header + "x,1,1,スズメ,1,10,1,1,1,1,1,1,1,c\rx,2,2,ハト,1,10,1,1,1,1,1,1,1,c\r"));
    EXPECT_EQ(DB::getdlData(5)[4], "1");
    ASSERT_TRUE(import(5, "bird_kinds.csv", header + "x,3,1,カラス,1,10,1,1,1,1,1,1,1,c\r"));
    // The second file holds one row, and both rows of the first are gone: an import replaces and
    // does not merge.
    TextRows birds = Util::getAboutAllData();
    ASSERT_EQ(birds.size(), 1u);
    EXPECT_EQ(birds[0][0], "カラス");
    EXPECT_TRUE(MasterImport::probe("bird_kinds.csv"));
}

TEST_F(MasterFiles, MissingFileOrOtherNameKeepsTableAndMark) {
    ASSERT_TRUE(import(6, "level.csv", "h\r1,0,1,1\r"));
    // Relisting sets the mark back to 0, so the check below would notice a failed run that set it
    // anyway.
    DB::regdlData(6, "level.csv", 3, 2);
    ASSERT_TRUE(engine::FileUtils::instance().removeFile(folder.path() + "level.csv"));
    EXPECT_FALSE(MasterImport::run(6, "level.csv"));
    EXPECT_EQ(Util::getLevelData(1).size(), 1u);
    EXPECT_EQ(DB::getdlData(6)[4], "0");
    // This file does exist, so the refusal comes from its name and not from a missing file.
    folder.write("tutorial.csv", "h\r1,t\r");
    EXPECT_FALSE(MasterImport::run(6, "tutorial.csv"));
    EXPECT_FALSE(MasterImport::isMasterFile("tutorial.csv"));
    EXPECT_TRUE(MasterImport::isMasterFile("gacha_prize.csv"));
}

TEST_F(MasterFiles, ProbesFailForEmptyTablesAndAStageFileWithoutArea1) {
    for (const char* name : {"bird_kinds.csv", "stage.csv", "trap.csv", "food.csv", "level.csv",
                             "gacha_prize.csv", "block.csv"}) {
        EXPECT_FALSE(MasterImport::probe(name)) << name;
    }
    // No parts.plist was written here; the probe passes for a name that has no table to check.
    EXPECT_TRUE(MasterImport::probe("parts.plist"));
    // The two stage rows differ in the first field alone: area 2 by itself fails the probe and
    // area 1 passes.
    ASSERT_TRUE(import(7, "stage.csv", "h\r2,1,11,5,,c1,c2,c3,c4,0,1,2,3,40,50,0,0,0\r"));
    EXPECT_FALSE(MasterImport::probe("stage.csv"));
    ASSERT_TRUE(import(7, "stage.csv", "h\r1,1,11,5,,c1,c2,c3,c4,0,1,2,3,40,50,0,0,0\r"));
    EXPECT_TRUE(MasterImport::probe("stage.csv"));
    ASSERT_TRUE(import(8, "block.csv", "h\r5,1,2,1/2,10/20,30/40\r"));
    EXPECT_TRUE(MasterImport::probe("block.csv"));
    // Here the third field decides: the same prize row fails with 2 and passes with 1.
    ASSERT_TRUE(import(9, "gacha_prize.csv", "h\r1,たまご,2,1,item,1,1,a\r"));
    EXPECT_FALSE(MasterImport::probe("gacha_prize.csv"));
    ASSERT_TRUE(import(9, "gacha_prize.csv", "h\r1,たまご,1,1,item,1,1,a\r"));
    EXPECT_TRUE(MasterImport::probe("gacha_prize.csv"));
}

TEST_F(MasterFiles, ResourceTextsAreFoundByNumberOrListedInOrder) {
    // Resource texts are looked up through the search roots, so these must point at the test's
    // folder before the files can be found.
    engine::FileUtils::instance().setSearchRoots({folder.path()});
    folder.write("tutorial.csv", "no,text\r\n1,ようこそ\r\n2,!NAME!さん\r\n3\r\n");
    EXPECT_EQ(Util::getTutorialText(2), "!NAME!さん");
    EXPECT_EQ(Util::getTutorialText(3), "");
    EXPECT_EQ(Util::getTutorialText(4), "");
    folder.write("about_game.csv",
                 "title,picture,body\rあそびかた,howto1,えさをおこう\rわな,howto2,しかけよう\r");
    EXPECT_EQ(Util::getAboutGame(),
              (TextRows{{"あそびかた", "howto1", "えさをおこう"}, {"わな", "howto2", "しかけよう"}}));
}

// Version v of a bird file: its row count and every name carry the version.
int rowsOf(int version) {
    // Versions 1, 2 and 3 give 400, 500 and 300 rows, so neighbouring versions always differ in
    // count and a partly replaced table shows up.
    return 300 + (version % 3) * 100;
}

std::string birdFile(int version) {
    std::string text = "a,b,c,d,e,f,g,h,i,j,k,l,m,n\r";
    for (int i = 1; i <= rowsOf(version); ++i) {
        text += "x," + std::to_string(i) + "," + std::to_string(i) + ",v" + std::to_string(version) +
                ",1,10,1,1,1,1/2,1,1,1,comment\r";
    }
    return text;
}

TEST_F(MasterFiles, KillDuringImportLeavesTheOldOrTheNewTable) {
    const std::string name = "bird_kinds.csv";
    ASSERT_TRUE(import(9, name, birdFile(1)));
    // An SQLite connection must not be carried across fork, so the parent closes its own and the
    // child opens a new one.
    Database::instance().close();
    // The fixed seed repeats the same delays in each run, though where a kill lands still depends
    // on the machine's speed.
    std::mt19937 delays(7);
    int interrupted = 0;
    for (int round = 0; round < 16; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child ends by the kill alone and never runs the
            // fixture's clean-up, which would delete the parent's folder. Round 0 starts at
            // version 2 and round 1 at 1002, which keeps the rounds' versions apart.
            for (int version = 2 + round * 1000;; ++version) {
                engine::FileUtils::instance().writeStringToFile(birdFile(version), folder.path() + name);
                DB::regdlData(9, name, 3, version);
                MasterImport::run(9, name);
            }
        }
        // Waits between 2 and about 62 milliseconds, so that kills fall at different points of the
        // write, list and import cycle.
        usleep(2000 + delays() % 60000);
        kill(child, SIGKILL);
        // Waiting for the child to be gone ensures that it no longer writes or holds locks when
        // the database is read.
        waitpid(child, nullptr, 0);

        // Reading through a new connection lets SQLite recover from a transaction that the kill
        // cut off.
        RawDb raw(folder.path() + "Birds.db");
        std::vector<std::string> table = raw.row("SELECT count(*), min(name), max(name) FROM bird_about");
        ASSERT_EQ(table.size(), 3u);
        // Each name in a file is the same "v" plus version, so equal smallest and largest names
        // prove that all rows come from one version.
        ASSERT_EQ(table[1], table[2]) << "rows of two versions in round " << round;
        int version = std::stoi(table[1].substr(1));
        EXPECT_EQ(std::stoi(table[0]), rowsOf(version)) << "round " << round;
        std::vector<std::string> mark = raw.row("SELECT isDL, filever FROM dl_data WHERE fileno=9");
        ASSERT_EQ(mark.size(), 2u);
        // A mark of 1 promises that the table holds the listed version. With 0, the new version is
        // listed but not imported, and the table may rightly hold an older one.
        if (mark[0] == "1") {
            EXPECT_EQ(std::stoi(mark[1]), version) << "a stored mark on another version, round " << round;
            // The digest that the start-up check compares against is the stored version's.
            EXPECT_EQ(raw.row("SELECT sha256 FROM dl_digest WHERE fileno=9"),
                      std::vector<std::string>{ContentDigests::sha256Hex(birdFile(version))})
                << "round " << round;
        } else {
            ++interrupted;
        }
    }
    // The count is recorded and not checked, because timing decides how many rounds are caught
    // between listing and import.
    RecordProperty("interrupted", interrupted);
}

}  // namespace
