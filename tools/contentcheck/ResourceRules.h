#pragma once

#include <string>
#include <vector>

#include "tools/contentcheck/Report.h"

namespace contentcheck {

// Rules of the shipped texts "tutorial.csv" and "about_game.csv".
class ResourceRules {
public:
    static constexpr const char* kTutorial = "tutorial.csv";
    static constexpr const char* kAboutGame = "about_game.csv";

    ResourceRules(const std::string& dir, Report& report) : dir_(dir), report_(report) {}
    void check();
    // Atlas frames the how-to-play pages show, known after check().
    const std::vector<std::string>& pictures() const { return pictures_; }

private:
    void checkTutorial();
    void checkAboutGame();

    std::string dir_;
    Report& report_;
    std::vector<std::string> pictures_;
};

}  // namespace contentcheck
