/*
 * Plays the game against a real server process, from registration and the content download to
 * later starts with the server gone, under maintenance or given a wrong owner key. firstStart()
 * brings a new player to the map and notes each change of screen; the later starts in the same
 * test go on from the data it left. The tests compare both the order of the screens and what was
 * stored: settings, database rows and the bytes of the downloaded files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GameFixture.h"
#include "RealServer.h"
#include "game/data/SettingsKeys.h"
#include "game/net/OwnerKey.h"

namespace {

const char* const kMasterTables[] = {"bird_about",  "stage_about", "trap_about", "food_about",
                                     "level_about", "prize_about", "block_about"};

struct ManifestFile {
    std::string name;
    int type = 0;
};

// Reads number, name and type from each row and leaves further columns alone: "7,a.png,1" gives
// a.png with type 1. A file that cannot be opened gives an empty list, which the test asserts
// against.
std::vector<ManifestFile> manifest() {
    std::ifstream in(std::string(BIRDS_CONTENT_DIR) + "/server/manifest.csv");
    std::vector<ManifestFile> files;
    std::string line;
    // Drops the heading line, which would otherwise count as a file.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string no, name, type;
        std::getline(fields, no, ',');
        std::getline(fields, name, ',');
        std::getline(fields, type, ',');
        files.push_back({name, std::atoi(type.c_str())});
    }
    return files;
}

std::string served(const ManifestFile& f) {
    // Types 1 and 2 are served from the hd folder and the others from the folder above it, so the
    // comparison must read the same copy the game was given.
    std::string folder = f.type == 1 || f.type == 2 ? "/server/dl/hd/" : "/server/dl/";
    return readFile(std::string(BIRDS_CONTENT_DIR) + folder + f.name);
}

class FirstStartTest : public GameFixture {
protected:
    // `root_` belongs to the base class, so it is ready before the server puts its database there.
    FirstStartTest() : server_(root_) {
        EXPECT_TRUE(server_.start(kOpenConfig));
        useServer(server_.url());
    }

    // Settles on a screen type that is not a transit screen, or on an error popup.
    bool settledOn(const std::string& type, double maxSeconds) {
        // Also true when a popup ends the wait, so callers check shownError() and the screen type
        // afterwards; false means that time ran out.
        return driver_.advanceUntil([&] { return shownError() || driver_.mainLayerType() == type; },
                                    maxSeconds);
    }

    // A new player from the first screen to the map; records the screens passed.
    void firstStart(std::vector<std::string>& screens) {
        launch();
        agreeToTerms();
        enterNickname("とりのすけ");
        driver_.advanceUntil(
            [&] {
                std::string type = driver_.mainLayerType();
                // The condition is polled many times on one screen, so a type is added just when
                // it differs from the last; a screen that comes back later is listed again.
                if (screens.empty() || screens.back() != type) screens.push_back(type);
                return type == "MapLayer" || shownError().has_value();
            },
            180);
    }

    // The rate limit stays on in the program run; here the virtual clock runs faster than a player.
    // Short keep-alive, so that stopping the server does not wait for the game's idle connection.
    static constexpr const char* kOpenConfig = "rate_limit_per_second = 0\nkeep_alive_seconds = 1\n";
    RealServer server_;
};

}  // namespace

TEST_F(FirstStartTest, NewPlayerRegistersDownloadsEverythingAndReachesTheMap) {
    std::vector<std::string> screens;
    firstStart(screens);
    ASSERT_FALSE(shownError()) << "error " << shownError()->code;
    // The title screen returns after registration and again after the download, hence its three
    // entries.
    EXPECT_EQ(screens, (std::vector<std::string>{"IntroLayer", "SendAppInfoLayer", "IntroLayer",
                                                 "DownloadFile", "IntroLayer", "MapLayer"}));
    EXPECT_GT(settings::ownerNo.get(), 0);
    EXPECT_EQ(OwnerKey::current().size(), 32u);
    for (const char* table : kMasterTables)
        EXPECT_NE(sql(std::string("SELECT count(*) FROM ") + table), "0") << table;
    auto files = manifest();
    ASSERT_FALSE(files.empty());
    // The number of finished rows must equal the number of manifest rows, and the loop below then
    // compares each file byte by byte.
    EXPECT_EQ(sql("SELECT count(*) FROM dl_data WHERE isDL = 1"), std::to_string(files.size()));
    for (const auto& f : files) EXPECT_EQ(readFile(dataFile(f.name)), served(f)) << f.name;
    EXPECT_FALSE(settings::isStopLayer.get());
    EXPECT_EQ(settings::reload_count.get(), 0) << "the map resets the count";

    // The second start goes straight through the checks to the map.
    restart();
    std::vector<std::string> again;
    driver_.advanceUntil(
        [&] {
            std::string type = driver_.mainLayerType();
            if (again.empty() || again.back() != type) again.push_back(type);
            return type == "MapLayer" || shownError().has_value();
        },
        20);
    EXPECT_EQ(again, (std::vector<std::string>{"IntroLayer", "MapLayer"}));

    // With the server gone the title screen offers a restart.
    server_.stop();
    restart();
    // The wait names the map but is expected to end on the popup, as the checks after it show.
    ASSERT_TRUE(settledOn("MapLayer", 20));
    ASSERT_TRUE(shownError());
    EXPECT_EQ(shownError()->code, 100);
    EXPECT_TRUE(shownError()->restart);
    EXPECT_EQ(driver_.mainLayerType(), "IntroLayer");
}

TEST_F(FirstStartTest, MaintenanceRefusesWith102AndAWrongOwnerKeyIsRefused) {
    std::vector<std::string> screens;
    firstStart(screens);
    ASSERT_EQ(driver_.mainLayerType(), "MapLayer");
    std::string key = OwnerKey::current();

    // start() ends the running process first and keeps the database, so the owner is still known.
    // The address is handed over again because a new process may report another port.
    ASSERT_TRUE(server_.start(std::string(kOpenConfig) + "maintenance = 1\n"));
    useServer(server_.url());
    restart();
    ASSERT_TRUE(settledOn("MapLayer", 20));
    ASSERT_TRUE(shownError());
    EXPECT_EQ(shownError()->code, 102);
    // Maintenance offers no restart, unlike the lost connection with code 100.
    EXPECT_FALSE(shownError()->restart);

    ASSERT_TRUE(server_.start(kOpenConfig));
    useServer(server_.url());
    // Both keys lead to the same code as maintenance does, and the game stays on the title screen.
    for (const std::string& wrong : {std::string("ffffffffffffffffffffffffffffffff"), std::string()}) {
        OwnerKey::setting().store(wrong);
        restart();
        ASSERT_TRUE(settledOn("MapLayer", 20));
        ASSERT_TRUE(shownError()) << wrong;
        EXPECT_EQ(shownError()->code, 102) << wrong;
        EXPECT_EQ(driver_.mainLayerType(), "IntroLayer");
    }
    // With the right key back the same owner reaches the map, so the refusals did no lasting harm
    // to the stored data.
    OwnerKey::setting().store(key);
    restart();
    ASSERT_TRUE(settledOn("MapLayer", 20));
    EXPECT_FALSE(shownError());
    EXPECT_EQ(driver_.mainLayerType(), "MapLayer");
}
