/*
 * Plays the `birds` program as a child process against a real server and sets up each step of the
 * story by writing SQL straight into the game's and the server's SQLite files. Both sides, the log
 * and the screenshots share one scratch directory, so state carries from one run to the next. The
 * server is stopped before the databases are changed and started again before the next scenario. A
 * scenario reports through its exit code; the test adds checks that the screenshots exist as PNG
 * files.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RealServer.h"
#include "server/GameCalendar.h"
#include "tests/support/TempDir.h"

namespace {

// A missing file or one shorter than four bytes leaves the stream in a failed state, so it counts
// as no PNG; the first byte is not compared.
bool isPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    return in && head[1] == 'P' && head[2] == 'N' && head[3] == 'G';
}

class MapProgram : public ::testing::Test {
protected:
    MapProgram() : dir_(scratch_.path()) {}

    // Runs `birds` headless on the scenario against the server; the log on failure.
    void play(RealServer& server, const std::string& scenario) {
        // Names are appended to dir_ without a separator, here and in the test; the quotes keep a
        // path with spaces in one piece.
        std::string command = "cd '" + dir_ + "' && '" BIRDS_GAME_BIN "' --headless --scenario '" + scenario +
                              "' --server '" + server.url() + "' --data-dir '" + dir_ +
                              "data' --resources '" + BIRDS_CONTENT_DIR "/client' > '" + dir_ +
                              "game.log' 2>&1";
        // Blocks until the game has exited, so its database can be opened afterwards.
        int rc = std::system(command.c_str());
        std::stringstream log;
        log << std::ifstream(dir_ + "game.log").rdbuf();
        ASSERT_EQ(rc, 0) << scenario << "\n" << log.str();
    }
    void exec(const std::string& db, const std::string& sql) {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "") << "\n"
            << sql;
        // SQLite allocates the message; on success the pointer is still null and freeing it does
        // nothing.
        sqlite3_free(error);
        sqlite3_close(handle);
    }

    TempDir scratch_{"birds-map-play"};
    // Declared after scratch_ because members are built in that order and the constructor reads
    // scratch_.path().
    std::string dir_;
};

// The `birds` program through the map's menus against the real server, then the weekly result of a
// finished week paid once across a restart.
TEST_F(MapProgram, MenusRankingsRenameGateAndTheWeeklyResultPaidOnce) {
    RealServer server(dir_);
    const std::string config = "rate_limit_burst = 1000\nkeep_alive_seconds = 1\n";
    ASSERT_TRUE(server.start(config));
    play(server, BIRDS_SOURCE_DIR "/tests/integration/first_start.scenario");
    server.stop();

    // Area 1 cleared up to its first gate; the owners' bests on stage 1.
    const std::string game = dir_ + "data/Birds.db";
    exec(game, "UPDATE stage_data SET isClear=1 WHERE area_no=1 AND stage_no=1");
    // Stages 2 to 4 get isClear 1 and stage 5 gets 0, which makes it the first uncleared one.
    for (int stage = 2; stage <= 5; ++stage)
        exec(game, "INSERT INTO stage_data (area_no, stage_no, isClear) VALUES (1, " + std::to_string(stage) +
                       ", " + (stage < 5 ? "1" : "0") + ")");
    const std::string served = dir_ + "server.db";
    exec(served,
         "INSERT INTO owners (nickname, uuid, key_hash, created, last_seen) VALUES ('rival', 'r', '', 0, 0)");
    // Selects from all owners, so the rival must be inserted first: it gets 50 points and everyone
    // else 40.
    exec(served,
         "INSERT INTO stage_bests (owner_no, area_no, stage_no, best_point, best_shipment, fail_count)"
         " SELECT owner_no, 1, 1, CASE nickname WHEN 'rival' THEN 50 ELSE 40 END, 1, 0 FROM owners");
    ASSERT_TRUE(server.start(config));
    play(server, BIRDS_SOURCE_DIR "/tests/integration/rankings/map_menus.scenario");
    for (const char* shot : {"options.png", "howtoplay.png", "owner.png", "weekly.png", "stageranking.png",
                             "gate.png", "exit.png"})
        EXPECT_TRUE(isPng(dir_ + shot)) << shot;
    server.stop();

    // Last week: the player second in feathers and first in birds caught, 8 + 10 eggs.
    long week = GameCalendar::weekNumber(std::time(nullptr)) - 1;
    // The rival leads in points with 500 to 300, the player in birds with 40 to 10.
    exec(served, "INSERT INTO weekly_totals (week, owner_no, sum_point, sum_shipment) SELECT " +
                     std::to_string(week) +
                     ", owner_no, CASE nickname WHEN 'rival' THEN 500 ELSE 300 END,"
                     " CASE nickname WHEN 'rival' THEN 10 ELSE 40 END FROM owners");
    ASSERT_TRUE(server.start(config));
    play(server, BIRDS_SOURCE_DIR "/tests/integration/rankings/weekly_result.scenario");
    EXPECT_TRUE(isPng(dir_ + "weekly_result.png"));
    if (std::getenv("BIRDS_KEEP_SHOTS"))
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            if (entry.path().extension() == ".png")
                std::filesystem::copy_file(
                    entry.path(),
                    std::string(std::getenv("BIRDS_KEEP_SHOTS")) + "/" + entry.path().filename().string(),
                    std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
