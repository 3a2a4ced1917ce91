#pragma once

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

// A game data folder of its own for one test: a temporary writable folder with its settings store (the
// game's settings file), the clock fixed at `start` in the given time zone (a POSIX rule, which needs no
// time-zone database) and the log kept for the test. The full form also finds the generated pictures
// and sounds as resources, seeds the draws and imports the named master files; the empty form is the
// folder as a first start finds it, with no tables and unseeded draws. Everything is put back when it
// goes.
class GameDataFolder {
public:
    struct Empty {
        const char* timeZone = "JST-9";
    };

    GameDataFolder(const std::string& prefix, const char* start, const std::vector<std::string>& masterFiles);
    explicit GameDataFolder(Empty empty);
    ~GameDataFolder();
    GameDataFolder(const GameDataFolder&) = delete;
    GameDataFolder& operator=(const GameDataFolder&) = delete;

    // Ends with '/'.
    const std::string& path() const { return folder_.path(); }
    // The settings file the store runs on (for reopening it as a new process would).
    std::string settingsFile() const;
    // Writes a file into the folder.
    void write(const std::string& name, const std::string& text) const { folder_.write(name, text); }
    // SQL against the game database file, beside the game's own connection; a failing statement fails
    // the test. `number` reads the first column of the first row (-1 without one).
    int number(const std::string& sql) const;
    void exec(const std::string& sql) const;
    // Log lines written since the last call.
    std::vector<std::string> takeLog();

private:
    struct Common {};
    // What both forms share.
    GameDataFolder(Common, const std::string& prefix, const char* start, const char* timeZone);

    TempDir folder_;
    std::string oldTimeZone_;
    bool hadTimeZone_ = false;
    std::vector<std::string> log_;
};

// Unlocks the stage and lays a food unit and a trap unit on it, as placed from stock (0: none).
void prepareStage(int area, int stage, int food, int trap);
