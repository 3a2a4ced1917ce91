#pragma once

#include "tools/artgen/BirdLook.h"
#include "tools/artgen/Painter.h"

namespace artgen {

// Draws frame 1..10 of a bird facing left, feet on the bottom edge, into (0, 0, look.width, look.height):
// 1 and 10 walk, 2 looks back, 3 and 4 stand, 5 and 6 fly, 7 and 8 eat, 9 lies knocked down.
void drawBird(Painter& p, const BirdLook& look, int frame);

}  // namespace artgen
