#pragma once

#include <string>
#include <vector>

#include "GameFixture.h"
#include "RealServer.h"

class MapLayer;

// A registered player on the map against the real server, with other owners and their catches
// seeded through the server's own endpoints.
class RankingWorld : public GameFixture {
protected:
    struct Owner {
        int no = 0;
        std::string key;
    };
    static constexpr const char* kOpenConfig = "rate_limit_per_second = 0\nkeep_alive_seconds = 1\n";

    RankingWorld();

    // Registers through the title screen and settles on the map; false on the way.
    bool reachMap();
    // Restarts the server with extra settings (on a new port the game is told about).
    bool restartServer(const std::string& extraConfig = "");
    Owner registerOwner(const std::string& nickname);
    Owner player() const;
    // One catch of `points` feathers on the stage as the owner's best.
    bool recordCatch(const Owner& owner, int area, int stage, int points, int birds = 1);
    // A new map scene showing the area's stage view.
    MapLayer* openArea(int area);
    MapLayer* map() const;
    // Texts of the labels tagged base + 0..9 under the node at `path`, as far as they exist.
    std::vector<std::string> column(const std::string& path, int base) const;
    std::string text(const std::string& path) const;
    bool isRed(const std::string& path) const;
    // The error popup under the node at `path`: its code, 0 when none.
    int errorUnder(const std::string& path) const;
    // Runs a statement on the server's database (with the server stopped).
    void serverSql(const std::string& statement);

    RealServer server_;
    int owners_ = 0;
};
