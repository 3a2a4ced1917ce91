/*
 * Joins an area's master rows with its progress rows and answers the map's questions about the
 * result. load() takes a snapshot matched by stage number, and the other methods work on it by row
 * index, which rowOf() finds from a stage number. state() and pendingClear() also read a setting
 * at each call, so a finished clear animation shows at once, while new progress needs another
 * load().
 */
#include "game/map/AreaStages.h"

#include <map>

#include "engine/svc/Log.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"

namespace {

// getStageAbout columns.
enum {
    // The four clear terms fill columns 5 to 8 and the three star targets 10 to 12; load() reaches
    // them by adding to kTerms1 and kStar1. kAboutColumns is the shortest row length accepted.
    kStageNo = 1,
    kBirdKinds,
    kBirdSum,
    kTerms1 = 5,
    kLast = 9,
    kStar1,
    kPosX = 13,
    kPosY,
    kAdjustY,
    kLimitBird,
    kAboutColumns = 17
};
// getStageData columns.
enum { kDataStage = 1, kTrap, kFood, kFoodDate = 5, kClear, kMoney, kKinds, kSum, kDataColumns };

// The order is fixed by iconIndex(): 0 to 2 by state, 3 to 5 the same for the last stage, 6 the
// gate.
const char* const kIcons[] = {"stageicon_lock.png",
                              "stageicon_unlock.png",
                              "stageicon_clear.png",
                              "laststageicon_lock.png",
                              "laststageicon_unlock.png",
                              "laststageicon_clear.png",
                              "gate.png"};

}  // namespace

const char* AreaStages::iconPicture(int index) {
    return index >= 0 && index < 7 ? kIcons[index] : kIcons[0];
}

AreaStages AreaStages::load(int area) {
    // The map points into the rows of `data`, which must therefore stay alive and unchanged until
    // the join is done.
    std::map<int, const TextRow*> progress;
    TextRows data = Util::getStageData(area);
    for (const TextRow& row : data) {
        if (row.size() < kDataColumns) continue;
        // emplace keeps the first of two rows with the same stage number.
        progress.emplace(Util::toInt(row[kDataStage]), &row);
    }
    std::vector<Stage> stages;
    for (const TextRow& row : Util::getStageAbout(area)) {
        if (row.size() < kAboutColumns) {
            engine::logWarning("stage row of area %d has %zu columns; skipped", area, row.size());
            continue;
        }
        Stage s;
        s.stageNo = Util::toInt(row[kStageNo]);
        s.birdKinds = row[kBirdKinds];
        // A bird sum of 0 is what marks a gate.
        s.gate = Util::toInt(row[kBirdSum]) == 0;
        s.lastText = row[kLast];
        s.last = row[kLast] == "1";
        for (int i = 0; i < 4; ++i) s.clearTerms[i] = row[kTerms1 + i];
        for (int i = 0; i < 3; ++i) s.starTerms[i] = Util::toInt(row[kStar1 + i]);
        s.posX = Util::toInt(row[kPosX]);
        s.posY = Util::toInt(row[kPosY]);
        s.adjustY = Util::toInt(row[kAdjustY]);
        s.limitBird = row[kLimitBird];
        if (auto it = progress.find(s.stageNo); it != progress.end()) {
            const TextRow& p = *it->second;
            s.unlocked = true;
            s.trapNo = Util::toInt(p[kTrap]);
            s.foodNo = Util::toInt(p[kFood]);
            s.foodSetDate = p[kFoodDate];
            s.cleared = Util::toInt(p[kClear]) != 0;
            s.records[0] = Util::toInt(p[kMoney]);
            s.records[1] = Util::toInt(p[kKinds]);
            s.records[2] = Util::toInt(p[kSum]);
        }
        stages.push_back(std::move(s));
    }
    return AreaStages(area, std::move(stages));
}

const AreaStages::Stage* AreaStages::at(int row) const {
    return row >= 0 && row < size() ? &stages_[row] : nullptr;
}

int AreaStages::rowOf(int stageNo) const {
    for (int r = 0; r < size(); ++r) {
        if (stages_[r].stageNo == stageNo) return r;
    }
    return -1;
}

int AreaStages::state(int row) const {
    const Stage* s = at(row);
    if (!s || !s->unlocked) return 0;
    if (!s->cleared) return 1;
    return settings::cACtion(area_, s->stageNo).get() ? 2 : 1;
}

int AreaStages::iconIndex(int row) const {
    const Stage* s = at(row);
    if (!s) return 0;
    // Gates are answered before the state is added, so their picture is the same locked or open. A
    // cleared last stage gives 2 + 3 = 5.
    if (s->gate) return 6;
    return state(row) + (s->last ? 3 : 0);
}

int AreaStages::pendingClear() const {
    int pending = 0;
    for (const Stage& s : stages_) {
        // Later rows overwrite earlier ones, so of several waiting stages the last in row order is
        // returned.
        if (s.unlocked && s.cleared && !settings::cACtion(area_, s.stageNo).get()) pending = s.stageNo;
    }
    return pending;
}

bool AreaStages::starAchieved(int row, int j) const {
    const Stage* s = at(row);
    if (!s || !s->unlocked || s->gate || j < 0 || j > 2) return false;
    // A target of 0 is reached even by an empty record.
    return s->records[j] >= s->starTerms[j];
}

int AreaStages::achievedStars() const {
    int count = 0;
    for (int r = 0; r < size(); ++r) {
        for (int j = 0; j < 3; ++j) count += starAchieved(r, j) ? 1 : 0;
    }
    return count;
}

int AreaStages::ordinaryCount() const {
    int count = 0;
    for (const Stage& s : stages_) count += s.gate ? 0 : 1;
    return count;
}

// For the rows stage, gate, stage the results are 1, 1, 2: a gate repeats the ordinal before it.
int AreaStages::ordinal(int row) const {
    int n = 0;
    for (int r = 0; r <= row && r < size(); ++r) n += stages_[r].gate ? 0 : 1;
    return n;
}

int AreaStages::dotTarget(int row) const {
    int target = row + 1;
    // With a gate in row 1 and a stage in row 2, row 0 leads to 2. If the gate is the final row,
    // the result is -1.
    if (target < size() && stages_[target].gate) ++target;
    return target < size() ? target : -1;
}
