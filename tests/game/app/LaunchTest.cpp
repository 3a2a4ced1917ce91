/*
 * Runs a GameSession inside the test process on a temporary data folder and a resource folder that
 * holds one title picture. The fixture prepares the session before each test and shuts it down
 * afterwards; launching is left to the tests, since some need only the services or the database
 * queries. The tests shut down and start again on the same data folder to see what survives, and
 * they damage files between two starts.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "TestResources.h"
#include "engine/core/Director.h"
#include "engine/svc/Audio.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/SettingsStore.h"
#include "engine/testing/Driver.h"
#include "game/app/GameSession.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"

namespace {

// session_ is declared last and so destroyed first, while the driver and both folders still exist.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources_.write("hd/tittle01.png", tinyPng());
        session_ = std::make_unique<GameSession>(data_.path() + "data", resources_.path());
        std::string error;
        ASSERT_TRUE(session_->prepare(error)) << error;
    }
    void TearDown() override { session_->shutdown(); }

    TempDir data_;
    TempDir resources_;
    engine::testing::Driver driver_;
    std::unique_ptr<GameSession> session_;
};

}  // namespace

TEST_F(LaunchTest, LaunchSetsUpTheDisplayAndShowsTheTitleScreen) {
    ASSERT_TRUE(session_->launch());
    driver_.frames(1);
    EXPECT_EQ(driver_.mainLayerType(), "IntroLayer");
    auto title = driver_.info("10000");
    ASSERT_TRUE(title);
    // The middle of the 320 x 568 window: 320 / 2 and 568 / 2.
    EXPECT_EQ(title->position, engine::Vec2(160, 284));
    EXPECT_EQ(title->localZ, -100);
    auto& director = engine::Director::instance();
    EXPECT_EQ(director.getWinSize(), engine::Size(320, 568));
    EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 2.0f);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    auto& files = engine::FileUtils::instance();
    EXPECT_EQ(files.getWritablePath(), data_.path() + "data/");
    // Downloaded content wins over what ships with the game.
    data_.write("data/tittle01.png", tinyPng());
    // The resource folder holds hd/tittle01.png as well, so both places could answer for this
    // name.
    EXPECT_EQ(files.fullPathForFilename("tittle01.png"), data_.path() + "data/tittle01.png");
}

TEST_F(LaunchTest, EveryLaunchStartsAtTheTitleWhateverWasShownLast) {
    ASSERT_TRUE(session_->launch());
    // Stored values that point to another view, so that a launch which followed them would not
    // show the title.
    settings::lastView_place.set(3);
    settings::stage_no.set(2);
    settings::flush();
    session_->shutdown();
    ASSERT_TRUE(session_->launch());
    driver_.frames(1);
    EXPECT_EQ(driver_.mainLayerType(), "IntroLayer");
    EXPECT_EQ(settings::lastView_place.get(), 3) << "the settings survive the restart";
}

TEST_F(LaunchTest, BackgroundPausesTheMusicAndForegroundResumesItFirst) {
    ASSERT_TRUE(session_->launch());
    auto& audio = engine::AudioEngine::instance();
    audio.playBackgroundMusic("backmusic.mp3");
    // Drops the entry for starting the music, so the log compared below holds the pause alone.
    audio.clearPlayLog();
    session_->application().onEnteredBackground();
    EXPECT_FALSE(engine::Director::instance().isAnimating());
    EXPECT_EQ(audio.playLog(), std::vector<std::string>{"music-pause"});
    session_->application().onWillEnterForeground();
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    ASSERT_FALSE(audio.playLog().empty());
    // Entry 0 is still the pause from above, which makes entry 1 the first sound after the return.
    EXPECT_EQ(audio.playLog()[1], "music-resume");
    driver_.frames(1);
    EXPECT_EQ(driver_.mainLayerType(), "IntroLayer");
}

TEST_F(LaunchTest, DamagedSettingsFallBackToTheLastGoodOnesOrStartAfreshKeptAside) {
    std::string folder = data_.path() + "data/";
    std::string file = folder + GameSession::kSettingsFile;
    // Lists the files set aside at the moment of the call, so it has to be called again after each
    // start.
    auto keptAside = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                names.push_back(entry.path().string());
        return names;
    };
    std::string error;
    ASSERT_TRUE(session_->openServices(error)) << error;
    // Stores real values through a first run, so that its shutdown leaves a sound settings file to
    // fall back on.
    Util::init_app();
    Util::init_fileDL();
    Util::regStageData(1, 1);
    settings::ownerNo.store(12);
    settings::silverCoin.store(300);
    session_->shutdown();

    // The last write was cut short: the generation before it is there.
    const std::string damaged = "birds-settings 1\ni ownerNo 12\n";
    // Replaces the current file only; the older generation stays as the first run left it.
    data_.write("data/" + std::string(GameSession::kSettingsFile), damaged);
    ASSERT_TRUE(session_->openServices(error)) << error;
    EXPECT_EQ(settings::ownerNo.get(), 12);
    // 108 reports a start from the older generation; 107, further down, reports a start afresh.
    EXPECT_EQ(settings::repairNotice.get(), 108);
    ASSERT_EQ(keptAside().size(), 1u);
    std::ifstream in(keptAside().front());
    // The copy set aside keeps the damaged text byte for byte.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), damaged);
    session_->shutdown();

    // Both generations damaged: the game starts afresh, and the owner's rows go aside with the file.
    for (auto& entry : keptAside()) std::filesystem::remove(entry);
    data_.write("data/" + std::string(GameSession::kSettingsFile), damaged);
    // With the .prev file damaged too, there is no generation left to fall back on.
    data_.write("data/" + std::string(GameSession::kSettingsFile) + ".prev", damaged);
    {
        // Puts a row of the old owner into the database through SQLite itself. The handle is
        // closed before the services open, so the test holds no connection while the file is
        // moved.
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open((folder + "Birds.db").c_str(), &handle), SQLITE_OK);
        sqlite3_exec(handle,
                     "CREATE TABLE stage_data (area_no INTEGER, stage_no INTEGER); INSERT INTO stage_data "
                     "VALUES (1, 1);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(handle);
    }
    ASSERT_TRUE(session_->openServices(error)) << error;
    // The damaged text names owner 12, yet none of it is taken over: the number is back at 0.
    EXPECT_EQ(settings::ownerNo.get(), 0);
    EXPECT_EQ(settings::repairNotice.get(), 107);
    EXPECT_FALSE(std::filesystem::exists(folder + "Birds.db")) << "a new registration starts on empty tables";
    // The copy from the first repair was removed above, so both files come from this start.
    EXPECT_EQ(keptAside().size(), 2u) << "the settings file and the database";
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(LaunchTest, SqlChecksAreReadOnly) {
    // The table is made through a separate connection, and the session answers from the same file
    // without having been launched.
    std::string db = data_.path() + "data/Birds.db";
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(handle, "CREATE TABLE t (x TEXT, y INTEGER); INSERT INTO t VALUES ('a', 1), (NULL, 2);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(handle);

    struct Case {
        const char* sql;
        std::optional<std::string> result;
    };
    // A NULL value reads as an empty string, while no row at all gives no value. A semicolon at
    // the end is accepted, but a second statement after it refuses the whole text, even when the
    // first is a plain SELECT.
    const Case cases[] = {
        {"SELECT x FROM t WHERE y = 1", "a"},
        {"SELECT count(*) FROM t", "2"},
        {"SELECT x FROM t WHERE y = 2", ""},
        {"SELECT x FROM t WHERE y = 3", std::nullopt},
        {"SELECT nothing FROM nowhere", std::nullopt},
        {"DELETE FROM t", std::nullopt},
        {"UPDATE t SET y = 9", std::nullopt},
        {"SELECT 1; DELETE FROM t", std::nullopt},
        {"DROP TABLE t", std::nullopt},
        {"SELECT count(*) FROM t;", "2"},
    };
    for (const Case& c : cases) EXPECT_EQ(session_->querySql(c.sql), c.result) << c.sql;
    // 1 + 2 = 3 rules out both changes: the UPDATE would have made it 9 + 9 = 18, and the DELETE
    // would have left no numbers to add.
    EXPECT_EQ(session_->querySql("SELECT sum(y) FROM t"), "3") << "nothing was changed";
}

TEST(GameSessionFolders, RelativeFoldersBecomeAbsolute) {
    // The constructor alone settles the folder; neither prepare() nor launch() is called.
    GameSession session("some/data/../data", "/abs/res");
    std::string folder = session.dataFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    // "some/data/" has 10 characters. The "data/../data" part has been folded into one "data", and
    // a slash has been added at the end.
    EXPECT_EQ(folder.substr(folder.size() - 10), "some/data/");
}
