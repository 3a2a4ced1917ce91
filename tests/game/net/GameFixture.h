#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/testing/Driver.h"
#include "game/app/GameSession.h"
#include "tests/support/TempDir.h"

// The game on a fresh data folder with the generated resources, driven headless, talking to the
// server at the address given to start(). Settings may be written between openSettings() and launch().
class GameFixture : public ::testing::Test {
protected:
    struct ShownError {
        int code = 0;
        bool restart = false;
    };

    GameFixture();
    ~GameFixture() override;

    void useServer(const std::string& url);
    void openSettings();
    void launch();
    // Ends the game as a player would and starts it again on the same data folder.
    void restart();

    // The error popup on the running screen, if any: its code (by its texts) and its restart flag.
    std::optional<ShownError> shownError() const;
    bool advanceUntilScene(const std::string& type, double maxSeconds);
    // Taps the agree button of the terms popup and waits for it to act.
    void agreeToTerms();
    // Types the nickname into the form and presses OK.
    void enterNickname(const std::string& name);

    std::string dataDir() const { return dataDir_; }
    std::string dataFile(const std::string& name) const { return dataDir_ + name; }
    std::string sql(const std::string& query) const;

    engine::testing::Driver driver_;
    TempDir scratch_{"birds-net"};
    std::string root_;
    std::string dataDir_;
    std::unique_ptr<GameSession> session_;
    bool launched_ = false;
};

std::string readFile(const std::string& path);
