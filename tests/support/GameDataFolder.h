#pragma once

#include <string>
#include <vector>

// A game data folder of its own for one test: a temporary writable folder with its settings store, the
// generated pictures and sounds as resources, the clock fixed at `start` in Japan's time zone, a silent
// log, seeded draws, and the named master files imported. Everything is put back when it goes.
class GameDataFolder {
public:
    GameDataFolder(const std::string& prefix, const char* start, const std::vector<std::string>& masterFiles);
    ~GameDataFolder();
    GameDataFolder(const GameDataFolder&) = delete;
    GameDataFolder& operator=(const GameDataFolder&) = delete;

    // Ends with '/'.
    const std::string& path() const { return path_; }
    // SQL against the game database file, beside the game's own connection; a failing statement fails
    // the test. `number` reads the first column of the first row (-1 without one).
    int number(const std::string& sql) const;
    void exec(const std::string& sql) const;

private:
    std::string path_;
    std::string oldTimeZone_;
    bool hadTimeZone_ = false;
};

// Unlocks the stage and lays a food unit and a trap unit on it, as placed from stock (0: none).
void prepareStage(int area, int stage, int food, int trap);
