#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace artgen {

struct BirdKind {
    int number = 0;
    std::string name;
};

struct Prize {
    int number = 0;  // import order, from 1: names the picture "item%02d.png"
    std::string category;
    int categoryNo = 0;
    int sum = 0;  // units granted; the feather amount for money rows
};

// The parts of the master and resource tables that decide which pictures exist.
struct ContentData {
    std::vector<BirdKind> birds;         // in file order
    std::vector<std::string> foodNames;  // food n = foodNames[n - 1]
    int trapCount = 0;
    std::vector<Prize> prizes;               // in file order
    std::vector<std::string> aboutPictures;  // picture stems of the how-to-play pages, in page order
    std::vector<std::string> aboutTitles;    // their page titles
    std::vector<std::string> areaNames;      // area 1..6
    // Stage icon places per area (index area - 1), in the area view's points, y up, in stage order.
    std::vector<std::vector<std::pair<double, double>>> stagePlaces;
};

// Reads "bird_kinds.csv", "food.csv", "trap.csv", "gacha_prize.csv", "stage.csv" from masterDir and
// "about_game.csv" from resourceDir, the way the game reads them. nullopt, with a message on stderr naming
// the file, when one is missing.
std::optional<ContentData> loadContentData(const std::string& masterDir, const std::string& resourceDir);

// The rows of a table the tools write for themselves (line-feed line ends); none when it is missing.
std::vector<std::vector<std::string>> readToolTable(const std::string& path);

}  // namespace artgen
