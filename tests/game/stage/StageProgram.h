#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/app/SceneMakers.h"
#include "game/stage/GameLayer.h"
#include "game/stage/StageResume.h"

// The stage as a program of its own for scenario runs: launching installs the scene makers and opens
// the stage of the settings, the foreground hook runs the resume check, as the game's launch code
// does. `installScreens`, when given, runs once at launch for the screens the stage opens.
class StageProgram : public engine::testing::ScenarioHost, public engine::Application {
public:
    explicit StageProgram(std::string folder, void (*installScreens)() = nullptr)
        : folder_(std::move(folder)), installScreens_(installScreens) {}
    bool launch() override { return onLaunched(); }
    void shutdown() override {}
    engine::Application& application() override { return *this; }
    std::optional<std::string> querySql(const std::string& sql) override {
        sqlite3* db = nullptr;
        std::optional<std::string> value;
        if (sqlite3_open_v2((folder_ + "Birds.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                value = text ? reinterpret_cast<const char*>(text) : "";
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return value;
    }
    std::string dataFolder() const override { return folder_; }

    bool onLaunched() override {
        installSceneMakers();
        if (installScreens_) installScreens_();
        auto& director = engine::Director::instance();
        director.setContentScaleFactor(2);
        director.setDesignResolutionSize(320, 568);
        director.runWithScene(GameLayer::createScene());
        return true;
    }
    void onEnteredBackground() override { engine::Director::instance().stopAnimation(); }
    void onWillEnterForeground() override {
        engine::Director::instance().startAnimation();
        StageResume::run();
    }

private:
    std::string folder_;
    void (*installScreens_)();
};
