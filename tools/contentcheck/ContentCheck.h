#pragma once

#include <string>

#include "tools/contentcheck/PictureSet.h"
#include "tools/contentcheck/Report.h"

namespace contentcheck {

struct ContentPaths {
    std::string master;     // the seven master files
    std::string resources;  // "tutorial.csv" and "about_game.csv"; empty skips them
};

// Runs every data rule, the resource-text rules when their folder is given,
// and the picture rules when pictures are given.
void checkContent(const ContentPaths& paths, const PictureSet* pictures, Report& report);

}  // namespace contentcheck
