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

private:
    std::string path_;
    std::string oldTimeZone_;
    bool hadTimeZone_ = false;
};
