#pragma once

#include <vector>

#include "tools/contentcheck/MasterData.h"
#include "tools/contentcheck/Report.h"

namespace contentcheck {

// Rules of the stage and obstacle tables and their ties to the bird kinds.
class StageRules {
public:
    StageRules(const MasterData& data, Report& report) : data_(data), report_(report) {}
    void check();

    // Kinds that can be caught on a playable stage (event birds aside).
    static std::vector<int> catchableKinds(const StageRow& s);
    // Birds seated when the stage is set up.
    static int seats(const StageRow& s);
    // At most this many birds of the kind are seated.
    static int mostOfKind(const StageRow& s, int kind);
    // Upper bound of the feathers one trap can bring.
    int reachableFeathers(const StageRow& s) const;

private:
    void checkOrder();
    void checkArea(int area, const std::vector<const StageRow*>& rows);
    void checkGate(const std::vector<const StageRow*>& rows, size_t r);
    void checkPlayable(const StageRow& s);
    void checkClearTerms(const StageRow& s);
    void checkTutorialStages();
    void checkHauntAreas();
    void checkBlocks();
    void checkBlock(const BlockRow& b);
    void fail(const StageRow& s, const std::string& message);

    const MasterData& data_;
    Report& report_;
};

}  // namespace contentcheck
