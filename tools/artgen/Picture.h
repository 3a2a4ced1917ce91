#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/Painter.h"

namespace artgen {

// Who ships a picture: the client's own resources, or the server's download folder.
enum class Side { Client, Server };

// One named picture of the game. Sizes are in points; the picture is drawn at twice that in pixels.
struct Picture {
    std::string name;   // the name the game asks for, e.g. "popupA.png"
    double width = 0;   // points
    double height = 0;  // points
    std::string sheet;  // atlas stem ("parts", "birds1"); empty for a standalone file
    Side side = Side::Client;
    std::string folder;  // output folder of a standalone file when not the side's picture folder
    std::function<void(Painter&)> draw;  // draws into (0, 0, width, height), y down
};

using Catalogue = std::vector<Picture>;

// Pixels per point of every generated picture.
constexpr int kDensity = 2;

}  // namespace artgen

namespace artgen {

// Adds a frame of a client atlas ("parts" holds screens and popups, "parts2" the play pieces).
inline void addFrame(Catalogue& out, const std::string& sheet, const std::string& name, double w, double h,
                     std::function<void(Painter&)> draw) {
    out.push_back({name, w, h, sheet, Side::Client, "", std::move(draw)});
}

// Adds a standalone picture file.
inline void addFile(Catalogue& out, Side side, const std::string& name, double w, double h,
                    std::function<void(Painter&)> draw) {
    out.push_back({name, w, h, "", side, "", std::move(draw)});
}

}  // namespace artgen
