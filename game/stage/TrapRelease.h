#pragma once

#include <vector>

#include "game/stage/TrapTraits.h"

class GameLayer;
class TrapRig;
class TrapCapture;
namespace engine {
class Node;
}

// The release of the standing trap: the common start (sprung, modal, first use, placement), the timeline
// of each type from the gesture to the handover to the result, and the fleeing waves before the
// capture check. Main thread only.
class TrapRelease {
public:
    TrapRelease(GameLayer& stage, TrapRig& rig, TrapCapture& capture)
        : stage_(stage), rig_(rig), capture_(capture) {}

    // Springs the standing trap when it is of `type` and none is sprung; otherwise logs and does nothing.
    void spring(int type);

private:
    bool begin(int type);
    void end(int type);
    void scheduleWaves(const TrapAbout& s);
    // Clears the carrying flags and hands over to the result `ms` after the gesture.
    void handOverAt(int ms);
    // The trap body of types 1..3 falls as a box of its size times `scale`.
    void fall(const TrapAbout& s);
    // Gravity back to 1 and the part half transparent.
    void settle(int partTag);
    void showPicture(int piece);

    void release1(const TrapAbout& s);
    void release2(const TrapAbout& s);
    void release3(const TrapAbout& s);
    void release4(const TrapAbout& s);
    void release5(const TrapAbout& s);
    void release6(const TrapAbout& s);
    void release7(const TrapAbout& s);
    void release8(const TrapAbout& s);
    // Type 1 after a break: the basket stands up again, tilted, where it began.
    void uprightBasket(const TrapAbout& s);
    // Type 4: held birds break the net by power.
    bool netBreaks(const TrapAbout& s, const std::vector<int>& held);
    // Type 8: the claw lets go when it holds too much or a bird broke free.
    bool clawLetsGo(const TrapAbout& s, const std::vector<int>& held);

    GameLayer& stage_;
    TrapRig& rig_;
    TrapCapture& capture_;
};
