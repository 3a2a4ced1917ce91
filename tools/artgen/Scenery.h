#pragma once

#include "tools/artgen/Painter.h"

namespace artgen {

// Landscape pieces shared by the stage fields, the area views and the title picture.
struct Theme {
    Rgba skyTop, skyBottom, far, ground, groundDark, accent;
    bool night = false;
};

// The look of area 1..6 (anything else reads as 6).
Theme areaTheme(int area);

void paintSky(Painter& p, const Theme& t, double w, double h);
void paintHills(Painter& p, const Theme& t, double w, double top, double height, unsigned seed);
void paintGround(Painter& p, const Theme& t, double w, double top, double bottom, unsigned seed);
void paintBush(Painter& p, double cx, double cy, double r, Rgba colour);
void paintTreeShape(Painter& p, double cx, double bottom, double height, Rgba leaves, bool night);
void paintFlower(Painter& p, double cx, double cy, double r, Rgba petals);
void paintCloud(Painter& p, double cx, double cy, double r);
void paintMoonAndStars(Painter& p, double w, double h, unsigned seed);

// A small deterministic random source for scattering details.
class Scatter {
public:
    explicit Scatter(unsigned seed) : state_(seed * 2654435761u + 1) {}
    double next();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    unsigned state_;
};

}  // namespace artgen
