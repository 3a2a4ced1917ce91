#pragma once

#include <string>
#include <vector>

#include "tools/contentcheck/MasterData.h"
#include "tools/contentcheck/PictureSet.h"
#include "tools/contentcheck/Report.h"

namespace contentcheck {

// Pictures the data names, and the sizes the stage code depends on: big and
// small birds, catch zones over the eating places, trap pieces, gacha eggs.
class PictureRules {
public:
    PictureRules(const MasterData& data, const PictureSet& pictures,
                 const std::vector<std::string>& pagePictures, Report& report)
        : data_(data), pictures_(pictures), pagePictures_(pagePictures), report_(report) {}
    void check();

    // Bird scale at a height on the stage field.
    static double birdScale(double y);
    static bool isBig(PictureSize frame) { return frame.width >= 85 && frame.height >= 85; }

private:
    bool need(const std::string& name, const char* file, int line);
    std::optional<PictureSize> sized(const std::string& name, const char* file, int line);
    void checkBirds();
    void checkFoodsAndItems();
    void checkAreas();
    void checkTraps();
    void checkZones(const TrapRow& t);
    void checkTrapPieces(const TrapRow& t);
    void checkObstacles();
    void checkGacha();

    const MasterData& data_;
    const PictureSet& pictures_;
    const std::vector<std::string>& pagePictures_;
    Report& report_;
};

}  // namespace contentcheck
