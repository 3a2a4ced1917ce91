#pragma once

#include "engine/gfx/Sprite.h"

// One egg of the machine: the picture "gacha_egg%d.png" of its kind and what happened to it during the
// current turn.
class Egg : public engine::Sprite {
public:
    static Egg* create(int type);

    int type = 0;
    // Reached the floor during this turn.
    bool landed = false;
    // Let through the gate during this turn.
    bool released = false;
};
