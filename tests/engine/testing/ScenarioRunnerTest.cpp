/*
 * Runs scenario scripts against a tiny two-screen program and checks the exit code, the printed
 * report and what the program did. The fixture pairs a Driver with a Host, and run hands both to a
 * new ScenarioRunner together with the script. The runner calls the Host to launch and shut down
 * the program and to answer SQL queries. The title's button stores a tap count and swaps the
 * scene, which gives scripts something to tap, wait for and find again after a restart.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Label.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/SettingsStore.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

using namespace engine;
using engine::testing::ScenarioRunner;

namespace {

// Adds nothing to Layer but its type name, which is what expect-scene compares.
struct NextLayer : Layer {};

// A two-screen program: a title with a button (tag 61 on layer 994) that counts taps in the settings
// and opens the next screen.
struct TitleLayer : Layer {
    bool init() override {
        auto* label = Label::createWithSystemFont("ようこそ 鳥", "Helvetica", 16);
        addChild(label, 0, 5);
        Layer* popup = Layer::create();
        addChild(popup, 10, 994);
        // Broken UTF-8 in a node's text must not break the tree dump.
        popup->setName("popup\xff");
        Node* image = Node::create();
        image->setContentSize(Size(80, 40));
        // The callback flushes at once because shutdown only closes the store, and a count not yet
        // flushed would be gone after a restart.
        auto* button = MenuItemSprite::create(image, nullptr, [](Ref*) {
            SettingsStore& s = SettingsStore::instance();
            s.setIntegerForKey("taps", s.getIntegerForKey("taps") + 1);
            s.flush();
            Scene* next = Scene::create();
            next->addChild(makeAutoreleased<NextLayer>());
            Director::instance().replaceScene(next);
        });
        button->setTag(61);
        button->setPosition(160, 200);
        Menu* menu = Menu::create(button);
        menu->setPosition(Vec2());
        popup->addChild(menu, 0, 3);
        return true;
    }
};

// Host keeps one App across restarts, so events gathers the calls of the whole run.
struct App : Application {
    bool onLaunched() override {
        Scene* scene = Scene::create();
        scene->addChild(makeAutoreleased<TitleLayer>());
        Director::instance().runWithScene(scene);
        return true;
    }
    void onEnteredBackground() override { events.push_back("background"); }
    void onWillEnterForeground() override { events.push_back("foreground"); }
    std::vector<std::string> events;
};

struct Host : engine::testing::ScenarioHost {
    // Clears the folder first, so that taps starts at 0 and CREATE TABLE does not meet the table
    // of an earlier run.
    explicit Host(std::string dir) : folder(std::move(dir)) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        sqlite3* db = nullptr;
        sqlite3_open((folder + "/game.db").c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE t(v TEXT); INSERT INTO t VALUES('hello');", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Runs at the start and again for each restart. The settings are opened before the program
    // starts, so its first screen already finds the stored values.
    bool launch() override {
        ++launches;
        SettingsStore::instance().open(folder + "/settings.xml");
        return app.onLaunched();
    }
    // Closing here makes the next launch read the settings from disk.
    void shutdown() override { SettingsStore::instance().close(); }
    Application& application() override { return app; }
    // Gives the first column of the first row as text, or no value when the query fails or finds
    // no row.
    std::optional<std::string> querySql(const std::string& sql) override {
        sqlite3* db = nullptr;
        std::optional<std::string> result;
        // Opened read-only, so a query in a script can neither change the database nor create a
        // missing one.
        if (sqlite3_open_v2((folder + "/game.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // The text was copied into result before this point, since finalizing frees SQLite's
            // buffer. A failed prepare leaves st null, which finalize accepts.
            sqlite3_finalize(st);
        }
        // SQLite needs the handle closed even when opening failed.
        sqlite3_close(db);
        return result;
    }
    std::string dataFolder() const override { return folder; }

    std::string folder;
    App app;
    int launches = 0;
};

struct Scenarios : ::testing::Test {
    engine::testing::Driver driver;
    // One folder per test: ctest runs the tests of this suite side by side.
    Host host{std::string(BIRDS_BUILD_DIR) + "/scenario-test-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::ostringstream out;
    // Each call makes a new runner, but driver, host and out are shared, so launches and printed
    // text add up over several calls in one test.
    int run(const std::string& text) {
        ScenarioRunner runner(driver, host);
        return runner.runText(text, out);
    }
};

}  // namespace

TEST_F(Scenarios, AFullRunHoldsEveryExpectation) {
    std::string tree = host.folder + "/tree.json";
    std::string shot = host.folder + "/shot.png";
    // The script follows one tap through the program: taps reads 0, the button makes it 1 and
    // brings up NextLayer, and after the restart the title is back while taps still reads 1.
    int code =
        run("# title first\n"
            "expect-scene TitleLayer\n"
            "expect-node 994/**/61\n"
            "expect-no-node 994/**/62\n"
            "expect-label 5 ようこそ 鳥\n"
            "expect-setting taps 0\n"
            "tap-node 994/**/61\n"
            "wait 0.5\n"
            "expect-scene NextLayer\n"
            "expect-setting taps 1\n"
            "expect-sql \"SELECT v FROM t\" hello\n"
            "set-clock \"2026-03-01 10:00:00\"\n"
            "advance-clock 60\n"
            "background\n"
            "foreground\n"
            "restart\n"
            "expect-scene TitleLayer\n"
            "expect-setting taps 1\n"
            "dump-tree " +
            tree +
            "\n"
            "screenshot " +
            shot + "\n");
    EXPECT_EQ(code, ScenarioRunner::kAllHeld) << out.str();
    // One launch at the start and one for the restart.
    EXPECT_EQ(host.launches, 2);
    // The restart comes after both events and must add none of its own.
    EXPECT_EQ(host.app.events, (std::vector<std::string>{"background", "foreground"}));
    // The last argument turns exceptions off, so invalid JSON gives a discarded value that the
    // next line reports. The popup's broken UTF-8 name is part of this dump.
    auto json = nlohmann::json::parse(FileUtils::instance().getStringFromFile(tree), nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_EQ(json["children"][0]["type"], "TitleLayer");
    EXPECT_TRUE(FileUtils::instance().isFileExist(shot));
}

TEST_F(Scenarios, TheFirstFailedExpectationStopsTheRunWithItsLine) {
    int code = run("wait 0.1\nexpect-scene MapLayer\nexpect-scene Whatever\n");
    EXPECT_EQ(code, ScenarioRunner::kExpectationFailed);
    EXPECT_NE(out.str().find("line 2: expect-scene MapLayer"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("Whatever"), std::string::npos);
}

TEST_F(Scenarios, ExpectationFailuresOfEachKind) {
    // Every line is well formed but untrue on the title screen: node 994 does exist, label 5 has
    // other text, 994 is a layer without text, taps is 0, the table is missing, and there is no
    // text field to type into.
    for (const char* line :
         {"expect-node 1/2/3", "expect-no-node 994", "expect-label 5 さようなら", "expect-label 994 x",
          "expect-setting taps 7", "expect-sql \"SELECT v FROM nope\" x", "tap-node 12345", "type hello"}) {
        std::ostringstream fresh;
        out.swap(fresh);
        EXPECT_EQ(run(line), ScenarioRunner::kExpectationFailed) << line;
        EXPECT_NE(out.str().find("line 1"), std::string::npos) << out.str();
    }
}

TEST_F(Scenarios, BadFilesExitWithTwoBeforeLaunching) {
    // Each text breaks another rule, such as an unknown command, a wait that is negative or too
    // long, a missing coordinate, an empty path step or an open quote.
    for (const char* text : {"frobnicate", "wait soon", "wait -1", "wait 1e12", "tap nan 3", "tap 1",
                             "key home", "set-clock \"yesterday\"", "expect-node 1//2", "type \"unclosed"}) {
        EXPECT_EQ(run(text), ScenarioRunner::kBadScenario) << text;
    }
    // None of the bad texts got as far as launching, so a script is checked as a whole before the
    // program starts.
    EXPECT_EQ(host.launches, 0);
    ScenarioRunner runner(driver, host);
    // A file that cannot be read gives the same code as a script with a bad line.
    EXPECT_EQ(runner.runFile(host.folder + "/missing.scenario", out), ScenarioRunner::kBadScenario);
}
