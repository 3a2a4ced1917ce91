// The bird book, the egg gacha and the shop as a player meets them in the `birds` program against the
// real birds-server: first from the map's menu and head bar, then from a stage's. The scenarios check
// what the player sees; the test checks what was stored.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RealServer.h"
#include "engine/svc/SettingsStore.h"
#include "game/app/GameSession.h"
#include "game/data/SettingsKeys.h"
#include "game/host/PurchaseLedger.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kStartEggs = 10;
constexpr const char* kScenarios = BIRDS_SOURCE_DIR "/tests/integration/overlays/";

class OverlayProgram : public ::testing::Test {
protected:
    ~OverlayProgram() override { keepShots(); }

    // Runs `birds` headless on the scenario against the server; the log on failure.
    bool play(const std::string& scenario) {
        std::string command = "cd '" + dir_ + "' && '" BIRDS_GAME_BIN "' --headless --scenario '" + scenario +
                              "' --server '" + server_.url() + "' --data-dir '" + dir_ +
                              "data' --resources '" BIRDS_CONTENT_DIR "/client' > '" + dir_ +
                              "game.log' 2>&1";
        int rc = std::system(command.c_str());
        std::stringstream log;
        log << std::ifstream(dir_ + "game.log").rdbuf();
        EXPECT_EQ(rc, 0) << scenario << "\n" << log.str();
        return rc == 0;
    }
    int number(const std::string& sql) {
        sqlite3* db = nullptr;
        int value = -1;
        if (sqlite3_open((dir_ + "data/Birds.db").c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                value = sqlite3_column_int(stmt, 0);
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return value;
    }
    void exec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ + "data/Birds.db").c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // The settings as the program left them, open in this process until closeSettings().
    void openSettings() {
        engine::SettingsStore::instance().open(dir_ + "data/" + GameSession::kSettingsFile);
    }
    void closeSettings() { engine::SettingsStore::instance().close(); }

    // The kind shown at `index` (from 1) of the book.
    int kindAt(int index) {
        return number("SELECT bNo FROM bird_about ORDER BY view_turn LIMIT 1 OFFSET " +
                      std::to_string(index - 1));
    }
    // A registered player past the first play with the book's first two pages caught, none of them
    // looked at yet, and a few eggs. The machine's prizes are units only (the program's draws are not
    // seeded), so the feathers change by the purchases alone.
    void preparePlayer() {
        exec(
            "INSERT INTO bird_data (date, arrival, type, area_no, stage_no, pos_x, pos_y, body_size,"
            " past_minute, add_minute, isAlive, isSuccess)"
            " SELECT datetime('now', 'localtime'), datetime('now', 'localtime'), bNo, 1, 1, 100, 200, 1, 0, "
            "0, 0, 1"
            " FROM (SELECT bNo FROM bird_about ORDER BY view_turn LIMIT 8)");
        exec("DELETE FROM prize_about WHERE category = 'money'");
        openSettings();
        settings::step_no.set(14);
        // Eight birds caught reach level 3 (3 + 4 before it), so no level-up greets the map.
        settings::level_no.set(3);
        settings::goldCoin.set(kStartEggs);
        startFeathers_ = settings::silverCoin.get();
        settings::flush();
        closeSettings();
        startUnits_ = number("SELECT count(*) FROM item_data");
    }
    // Purchases of the product that the sandbox store saw credited.
    int consumed(const std::string& product) {
        PurchaseLedger ledger(dir_ + "data/purchases.json");
        EXPECT_TRUE(ledger.load());
        int n = 0;
        for (const auto& entry : ledger.entries())
            n += entry.product == product && entry.state == PurchaseLedger::State::Consumed;
        return n;
    }
    // What one screen's run left stored: the eggs after both bonuses and draws, the page marks, the
    // kinds looked at, the turns drawn and granted with their eggs gone, and the purchases credited.
    void expectStored(int eggs, int pages, int turns) {
        openSettings();
        EXPECT_EQ(settings::goldCoin.get(), eggs);
        for (int page = 1; page <= 2; ++page) EXPECT_EQ(settings::page_(page).get(), page <= pages) << page;
        for (int index : {1, 5})
            EXPECT_EQ(settings::vergin_(kindAt(index)).get(), index <= 4 * pages) << index;
        EXPECT_EQ(settings::gachaTurnPaid.get(), turns);
        EXPECT_EQ(settings::silverCoin.get(), startFeathers_ + 200 * turns) << "each purchase credited once";
        closeSettings();
        EXPECT_EQ(number("SELECT count(*) FROM gacha_turns"), turns);
        EXPECT_EQ(number("SELECT count(*) FROM gacha_owed"), 0) << "every drawn prize granted";
        EXPECT_EQ(number("SELECT count(*) FROM gacha_data WHERE isAlive = 0"), turns);
        EXPECT_EQ(consumed("feather_200"), turns) << "one purchase a screen, each credited once";
        EXPECT_GE(number("SELECT count(*) FROM item_data") - startUnits_, turns) << "each prize granted";
    }
    void keepShots() {
        const char* keep = std::getenv("BIRDS_KEEP_SHOTS");
        if (!keep) return;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            if (entry.path().extension() == ".png" || entry.path().extension() == ".txt")
                std::filesystem::copy_file(entry.path(),
                                           std::string(keep) + "/" + entry.path().filename().string(),
                                           std::filesystem::copy_options::overwrite_existing);
    }

    TempDir scratch_{"birds-overlays"};
    const std::string dir_ = scratch_.path();
    RealServer server_{dir_};
    int startFeathers_ = 0;
    int startUnits_ = 0;
};

TEST_F(OverlayProgram, BookGachaAndShopFromTheMapAndFromAStage) {
    ASSERT_TRUE(server_.start("rate_limit_burst = 1000\n"));
    ASSERT_TRUE(play(BIRDS_SOURCE_DIR "/tests/integration/first_start.scenario"));
    preparePlayer();
    ASSERT_TRUE(play(std::string(kScenarios) + "from_map.scenario"));
    // 10 eggs, 4 for page 1, 1 for the draw.
    expectStored(13, 1, 1);
    ASSERT_TRUE(play(std::string(kScenarios) + "from_stage.scenario"));
    // 4 more for page 2, 1 more draw.
    expectStored(16, 2, 2);
}

}  // namespace
