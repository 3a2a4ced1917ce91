#pragma once

#include <vector>

#include "tools/contentcheck/MasterData.h"
#include "tools/contentcheck/Report.h"

namespace contentcheck {

// Rules of the kind, food, trap, level and prize tables.
class CatalogueRules {
public:
    CatalogueRules(const MasterData& data, Report& report) : data_(data), report_(report) {}
    void check();

    // The prizes the machine can draw: level <= machine level, the egg's rank,
    // and the rows the opened areas leave in.
    static std::vector<const PrizeRow*> prizePool(const std::vector<PrizeRow>& prizes, int machineLevel,
                                                  int rank, int clearArea);

private:
    void checkBirds();
    void checkFoods();
    void checkTraps();
    void checkLevels();
    void checkPrizes();
    void checkPrizePools();
    void checkTutorialGifts();

    const MasterData& data_;
    Report& report_;
};

}  // namespace contentcheck
