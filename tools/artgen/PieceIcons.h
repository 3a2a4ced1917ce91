#pragma once

#include <string>

#include "tools/artgen/Painter.h"

namespace artgen {

// Pictures of game pieces that other pictures reuse at a small size, each fitted into (0, 0, w, h).
void drawTrapIcon(Painter& p, int trap, double w, double h);
void drawFoodIcon(Painter& p, double w, double h, const std::string& name, int number);
void drawToolIcon(Painter& p, double w, double h, int tool);  // 1 pellet … 7 sickle

}  // namespace artgen
