// A seeded kill strikes at its step and frame, or inside its commit, and at no other point.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <fstream>
#include <string>

#include "tests/soak/KillPoint.h"
#include "tests/support/TempDir.h"

namespace {

TEST(KillPoint, ReadsWhatItWritesAndRefusesAnythingElse) {
    for (const char* text : {"0:frames:1", "12:frames:40", "3:commit:1"}) {
        auto point = KillPoint::parse(text);
        ASSERT_TRUE(point) << text;
        EXPECT_EQ(point->text(), text);
    }
    // Missing parts, a count below 1, a negative step, an unknown moment, and letters where a
    // number must stand or after it.
    for (const char* text :
         {"", "3", "3:frames", "3:frames:0", "-1:frames:2", "3:flush:1", "x:frames:2", "3:frames:2x"})
        EXPECT_FALSE(KillPoint::parse(text)) << text;
}

TEST(KillPoint, TheSameSeedDrawsTheSamePoints) {
    // Two generators with equal seeds must stay in step over all 20 draws, which also requires
    // draw() to take the same number of values from each.
    std::mt19937 first(7), second(7);
    for (int i = 0; i < 20; ++i) {
        const KillPoint a = KillPoint::draw(first, 60), b = KillPoint::draw(second, 60);
        EXPECT_EQ(a.text(), b.text());
        EXPECT_LE(a.step, 60);
    }
}

using KillPointDeathTest = ::testing::Test;

TEST(KillPointDeathTest, FramesCountOnlyFromTheKillStep) {
    TempDir dir("birds-soak-kill");
    const std::string told = dir.file("told");
    // The block runs in a child process, whose variables die with it; only the file "told" brings
    // the frame count back. Reaching the exit at its end would fail the test, because death by
    // SIGKILL is expected.
    EXPECT_EXIT(
        {
            Killer killer(*KillPoint::parse("2:frames:3"), dir.path());
            int frames = 0;
            killer.onKill([&](bool insideCommit) {
                std::ofstream(told) << frames << (insideCommit ? " commit" : " frame");
            });
            for (int step = 0; step <= 3; ++step) {
                killer.stepBegins(step);
                for (int i = 0; i < 10; ++i) {
                    // Counted before the call, so the frame that kills is included: 10 + 10 + 3 =
                    // 23.
                    ++frames;
                    killer.frame();
                }
            }
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // Twenty frames of steps 0 and 1, then three of step 2.
    EXPECT_EQ(dir.read("told"), "23 frame");
}

TEST(KillPointDeathTest, ACommitKillLeavesTheDatabaseAsBeforeThatCommit) {
    TempDir dir("birds-soak-kill");
    const std::string dbPath = dir.file("Birds.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Closed before the child starts, because an SQLite connection must not be carried across a
    // fork; the child opens its own.
    sqlite3_close(db);
    EXPECT_EXIT(
        {
            Killer killer(*KillPoint::parse("1:commit:1"), dir.path());
            killer.onKill([&](bool insideCommit) { std::ofstream(dir.file("told")) << insideCommit; });
            sqlite3* game = nullptr;
            sqlite3_open(dbPath.c_str(), &game);
            // Step 0 commits freely; the first commit of step 1 never ends.
            sqlite3_exec(game, "INSERT INTO t VALUES (2)", nullptr, nullptr, nullptr);
            killer.stepBegins(1);
            sqlite3_exec(game, "INSERT INTO t VALUES (3)", nullptr, nullptr, nullptr);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // A bool is streamed as 1, so this says the kill came inside a commit.
    EXPECT_EQ(dir.read("told"), "1");
    // The dead child left its journal behind. The first read through this new connection finds it
    // and undoes the unfinished insert of 3.
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT group_concat(v) FROM t", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The 2 was committed in step 0, before the killer was armed, and stays.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "1,2");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

}  // namespace
