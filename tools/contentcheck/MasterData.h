/*
 * Holds the master tables in memory, one struct per kind of row and one vector per table, for the
 * content rules to read. Once load() has filled the vectors, rules walk them directly or look rows
 * up through bird(), trap(), area(), stage() and block(). Rows carry the line they came from, so a
 * rule can hand it to Report::fail together with one of the file name constants.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/contentcheck/Report.h"

namespace contentcheck {

struct BirdKind {
    // A 0 left here makes Report::fail name the file alone, without a line.
    int line = 0;
    int no = 0;
    int viewTurn = 0;
    std::string name;
    int rare = 0, silver = 0, power = 0, speed = 0, caution = 0;
    std::string eatable;
    std::vector<int> foods;
    std::string haunt;
    int moveType = 0;
    std::string comment;
};

struct StageRow {
    int line = 0;
    int area = 0, stage = 0;
    std::vector<int> kinds;
    int sum = 0;
    std::string c1, c2, c3, c4;
    std::vector<int> c2Kinds, c3Counts;
    std::string lastText;
    int last = 0;
    int star1 = 0, star2 = 0, star3 = 0;
    int posX = 0, posY = 0, adjustY = 0;
    int limitBird = 0, helpTrap = 0;
    // sum defaults to 0, so a row whose sum was never set also counts as a gate.
    bool gate() const { return sum == 0; }
    // Compares the text, not the number: "01" is not a last stage.
    bool lastStage() const { return lastText == "1"; }
    // Clear modes 1-5 seat the kinds of clear_terms2 on top of the stage's kinds.
    bool seatsTermKinds() const { return last >= 1 && last <= 5; }
};

struct TrapRow {
    int line = 0;
    int no = 0;
    std::string name;
    int type = 0, rank = 0, level = 0, price = 0;
    std::string about;
    double startX = 0, startY = 0;
    int angle = 0;
    // checkTrapPieces expects the catch 1 - reduceTime seconds in; checkZones multiplies zone
    // width by areaX and height by areaY, except for type 8.
    double reduceTime = 0, areaX = 0, areaY = 0, scale = 0, restitution = 0, weight = 0;
};

struct FoodRow {
    int line = 0;
    int no = 0;
    std::string name;
    int price = 0;
    std::string about;
};

struct LevelRow {
    int line = 0;
    int level = 0, exp = 0, doTrapSum = 0, gachaLevel = 0;
};

struct PrizeRow {
    int line = 0;
    int no = 0;
    std::string name;
    int level = 0, rank = 0;
    std::string category;
    int categoryNo = 0, sum = 0;
    std::string about;
};

struct BlockRow {
    int line = 0;
    int area = 0, stage = 0;
    std::string ngTrap;
    // Parallel lists: index i describes one obstacle in each. Their lengths can differ, so test an
    // index against the list being read.
    std::vector<int> kinds, xs, ys;
};

// The seven master files as the import would store them: rows the import
// skips are reported and left out, so numbering follows the stored rows.
class MasterData {
public:
    static constexpr const char* kBirds = "bird_kinds.csv";
    static constexpr const char* kStages = "stage.csv";
    static constexpr const char* kTraps = "trap.csv";
    static constexpr const char* kFoods = "food.csv";
    static constexpr const char* kLevels = "level.csv";
    static constexpr const char* kPrizes = "gacha_prize.csv";
    static constexpr const char* kBlocks = "block.csv";

    void load(const std::string& dir, Report& report);

    std::vector<BirdKind> birds;
    std::vector<StageRow> stages;
    std::vector<TrapRow> traps;
    std::vector<FoodRow> foods;
    std::vector<LevelRow> levels;
    std::vector<PrizeRow> prizes;
    std::vector<BlockRow> blocks;

    const BirdKind* bird(int no) const;
    const TrapRow* trap(int no) const;
    std::vector<const StageRow*> area(int area) const;
    const StageRow* stage(int area, int stage) const;
    const BlockRow* block(int area, int stage) const;
};

}  // namespace contentcheck
