#pragma once

#include <string>

#include "engine/gfx/Sprite.h"

// A bird on the stage: the sprite with its kind's frame animations and the state flags the stage's
// decisions read and write. Main thread only.
class Birds : public engine::Sprite {
public:
    // Animation modes of changeBirdImage.
    // The statuses of GameLayer::birdStatusChange: an odd one switches a state on with its animation, the
    // even one after it switches that state off again with the move animation.
    enum Mode {
        kStop = 1,
        kStopOff = 2,
        kFly = 3,
        kFlyOff = 4,
        kEat = 5,
        kEatOff = 6,
        kTurn = 7,
        kTurnOff = 8,
        kDown = 9,
        kDownOff = 10,
        kTurn2 = 11,
        kTurn2Off = 12
    };

    // The bird of that kind showing its first frame; nullptr when the kind has no frames. Reseeds the
    // shared 48-bit generator with 0 and draws one number, as every bird creation does.
    static Birds* create(int kind);
    // "bird%03d_%d.png" of the kind.
    static std::string frameName(int kind, int frame);
    static bool hasFrames(int kind);
    // The first frame is at least 85 x 85 points.
    static bool isBig(int kind);

    // Switches the animation (see Mode; even numbers and anything else run the move animation, 0 and
    // unknown modes without stopping the running one). Every animation runs with action tag `tag`.
    void changeBirdImage(int mode, int tag, int kind);

    int kind = 0;
    // The bird_data row this sprite shows; delayed calls check it before acting.
    int recordNo = 0;
    // Scale and drawing order from the bird's height; the scale also multiplies walks and flights.
    float scale = 1;
    int zorder = 1;
    int lookUpCount = 0;

    bool standing = false;
    bool flying = false;
    bool eating = false;
    bool lookingUp = false;
    bool walking = false;
    bool held = false;
    bool returning = false;
    bool takingOff = false;
    bool down = false;
    bool atFood = false;
    bool startled = false;
    bool dislikesFood = false;
    bool toRaisedFood = false;
    bool onRaisedFood = false;
    bool inTree = false;
    bool jumping = false;

    Birds() = default;
};
