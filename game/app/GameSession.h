#pragma once

#include <string>

#include "engine/testing/ScenarioHost.h"
#include "game/app/AppDelegate.h"

// One run of the game on a data folder: the folder and the resources as file roots, the settings
// store, the host, then the launch hook. The program and the scenario runner both start the game
// through it. Main thread only.
class GameSession : public engine::testing::ScenarioHost {
public:
    static constexpr const char* kSettingsFile = "Birds.settings";

    GameSession(const std::string& dataDir, const std::string& resourceDir);

    // Creates the data folder, checks that it can be written and that the resources are there; false
    // with `error` filled.
    bool prepare(std::string& error);
    // Files, settings, host and the game database on the data folder. A damaged settings file falls back
    // to its previous generation; when that is damaged too, both are kept aside and the game starts
    // afresh. False with `error` filled when even that fails.
    bool openServices(std::string& error);

    bool launch() override;
    void shutdown() override;
    engine::Application& application() override { return app_; }
    std::optional<std::string> querySql(const std::string& sql) override;
    std::string dataFolder() const override { return dataDir_; }
    // The last launch() could not open its services (not a failure of the launch hook).
    bool servicesFailed() const { return servicesFailed_; }

private:
    // A damaged game database is set aside and restored or made anew; the title screen then says so
    // (or says `notice`, what the settings needed).
    void repairDatabase(int notice);

    std::string dataDir_;
    std::string resourceDir_;
    AppDelegate app_;
    bool servicesFailed_ = false;
};
