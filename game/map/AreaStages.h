#pragma once

#include <string>
#include <vector>

// One area's stages as the map sees them: the master rows in stored order, each paired with the
// progress row of the same stage number (a missing or doubled row never shifts another stage's
// records), and the rules read off them. Main thread only.
class AreaStages {
public:
    struct Stage {
        int stageNo = 0;
        bool gate = false;  // no birds come there; opened by its conditions
        bool last = false;
        std::string birdKinds;  // appear_birds_kinds
        std::string clearTerms[4];
        std::string lastText;  // isLastStage as stored
        int starTerms[3] = {0, 0, 0};
        int posX = 0;
        int posY = 0;
        int adjustY = 0;
        std::string limitBird;
        // Progress; unlocked is false when the stage has no progress row.
        bool unlocked = false;
        int trapNo = 0;
        int foodNo = 0;
        std::string foodSetDate;
        bool cleared = false;
        int records[3] = {0, 0, 0};  // moneySum, birdKinds, birdSum
    };

    // Icon pictures by state index.
    static const char* iconPicture(int index);

    // Reads the area's master and progress rows; master rows too short to read are skipped with a log
    // line.
    static AreaStages load(int area);
    AreaStages() = default;
    AreaStages(int area, std::vector<Stage> stages) : area_(area), stages_(std::move(stages)) {}

    int area() const { return area_; }
    const std::vector<Stage>& stages() const { return stages_; }
    int size() const { return static_cast<int>(stages_.size()); }
    const Stage* at(int row) const;
    // The master row of the stage number, -1 when none.
    int rowOf(int stageNo) const;

    // 0 locked, 1 unlocked or cleared with its clear animation pending, 2 cleared.
    int state(int row) const;
    // The icon picture index: the state, + 3 for the last stage, 6 for a gate.
    int iconIndex(int row) const;
    // The last cleared stage whose clear animation has not run; 0 when none.
    int pendingClear() const;
    // Star j (0..2) of an unlocked, non-gate stage: its record reaches the target.
    bool starAchieved(int row, int j) const;
    int achievedStars() const;
    int ordinaryCount() const;  // stages that are not gates
    // The ordinal of the row among non-gate stages (1-based); gates count none.
    int ordinal(int row) const;
    // The row the path dots after `row` lead to (one gate skipped), -1 when that is past the end.
    int dotTarget(int row) const;

private:
    int area_ = 0;
    std::vector<Stage> stages_;
};
