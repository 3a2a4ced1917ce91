#pragma once

#include <vector>

class Birds;
class GameLayer;

// What a release does to the birds: which ones the catch zones cover and hold, who flees the waves and
// the type-6 box, the break-free draws by power against the trap's weight, and the escapes of birds
// that broke free or woke up. Main thread only.
class TrapCapture {
public:
    explicit TrapCapture(GameLayer& stage) : stage_(stage) {}

    // Holds the covered birds and sends the others off; returns the tags held.
    std::vector<int> capture();
    void escapeBirds(int wave);
    void escapeBirds2();
    // A type-1 bird that broke free walks off and takes off.
    void escapleBird_1(int tag);
    // Every knocked-down bird wakes with a chance of 1 in 5 and flies off.
    void awakeBirds();
    // Freed like a bird that wakes up.
    void wake(int tag);
    void birdHeadKuru2(int tag);
    // Knocked down by a type-3 trap: on its back, a little forward and down, then dizzy.
    void knockDown(int tag);
    // Draws whether a held bird of `power` breaks free from a trap of `type` (1 or 3) and `weight`.
    static bool breaksFree(int type, int power, float weight);
    // A bird that flees a release: only from y 250 down.
    void flee(int tag);
    // Let go by a trap: not held, and off unless already flying.
    void flyOff(int tag);

private:
    GameLayer& stage_;
};
