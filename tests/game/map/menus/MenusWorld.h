#pragma once

#include <string>

#include "MapWorld.h"

// The map with its real menu bar and popups installed; the book, the gacha and the weekly ranking are
// recorded ("book", "gacha", "weekly ranking") and the book and gacha overlays are plain layers. Host
// commands are recorded as "title message".
class MenusWorld : public MapWorld {
protected:
    MenusWorld();
    ~MenusWorld() override;

    std::string text(const std::string& path) const;
    bool enabled(const std::string& path) const;
    std::vector<std::string> commands;
};
