/*
 * Declares the shared drawing routines, each of which paints one motif through the Painter it is
 * given. Most take a width and height, so the caller moves the painter to place them; the clock,
 * hourglass and crown take a position and one size.
 */
#pragma once

#include "tools/artgen/Painter.h"

namespace artgen {

// Small motifs that several screens show, each drawn into (0, 0, w, h).
void drawFeather(Painter& p, double w, double h);
void drawEggShape(Painter& p, double w, double h, Rgba shell, Rgba spots);
void drawArrowRight(Painter& p, double w, double h, Rgba fill);
void drawPointer(Painter& p, double w, double h);  // points up
void drawFinger(Painter& p, double w, double h);
void drawLock(Painter& p, double w, double h);
void drawClock(Painter& p, double cx, double cy, double r);
void drawHourglass(Painter& p, double cx, double cy, double h, Rgba sand);
void drawCrown(Painter& p, double cx, double cy, double w, Rgba c);
void drawMedal(Painter& p, double w, double h, Rgba metal, const char* label);
void drawGenericBird(Painter& p, double w, double h, Rgba body);

}  // namespace artgen
