/*
 * Draws small reusable symbols, from feathers and eggs to a lock, a medal and a bird. Most fill a
 * box from (0, 0) to (w, h); the clock, hourglass and crown are placed by their centre instead.
 * Coordinates are mainly fractions of the size, so the shapes scale, while outline widths are
 * mostly fixed in points. Each function paints from back to front, and the order of its calls
 * decides which part covers which. No state is kept here between calls.
 */
#include "tools/artgen/Shapes.h"

#include <cmath>

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void drawFeather(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.5, 1.5);
    // The vane is two mirrored-looking curves that meet at 86% of the height. The shaft drawn
    // afterwards runs on to the bottom, and the part below the vane forms the quill.
    cairo_curve_to(cr, w * 0.95, h * 0.25, w * 0.9, h * 0.7, w * 0.52, h * 0.86);
    cairo_curve_to(cr, w * 0.1, h * 0.7, w * 0.05, h * 0.25, w * 0.5, 1.5);
    cairo_close_path(cr);
    p.fillOutlined(hex(0xf4f6fa), 1.6, hex(0x8a8ea8));
    p.line(w * 0.5, h * 0.1, w * 0.5, h - 1.5, hex(0x8a8ea8), 1.6);
    for (int i = 1; i <= 4; ++i) {
        // The barbs leave the shaft at 30, 45, 60 and 75% of the height, and their outer ends sit
        // 7% higher.
        const double y = h * (0.15 + 0.15 * i);
        p.line(w * 0.5, y, w * 0.25, y - h * 0.07, hex(0xc8ccd8), 1.0);
        p.line(w * 0.5, y, w * 0.75, y - h * 0.07, hex(0xc8ccd8), 1.0);
    }
}

// The outline is two curves from the top to the bottom and back, kept 1.5 points inside the box so
// that the stroke fits. The curves reach only about three quarters of rx, so an egg in a box 34
// wide, with rx 15.5, is about 23 points across.
void drawEggShape(Painter& p, double w, double h, Rgba shell, Rgba spots) {
    cairo_t* cr = p.cr();
    const double cx = w / 2, rx = w / 2 - 1.5, top = 1.5, bottom = h - 1.5;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, top);
    cairo_curve_to(cr, cx + rx * 0.95, top, cx + rx * 1.05, bottom - rx * 0.4, cx, bottom);
    cairo_curve_to(cr, cx - rx * 1.05, bottom - rx * 0.4, cx - rx * 0.95, top, cx, top);
    cairo_close_path(cr);
    p.fillOutlined(shell, 1.6);
    p.circle(cx - rx * 0.3, h * 0.55, rx * 0.2, spots, 0);
    p.circle(cx + rx * 0.35, h * 0.4, rx * 0.15, spots, 0);
    p.circle(cx + rx * 0.1, h * 0.75, rx * 0.17, spots, 0);
    p.ellipse(cx - rx * 0.35, h * 0.28, rx * 0.18, h * 0.1, hex(0xffffff, 0.6), 0);
}

void drawArrowRight(Painter& p, double w, double h, Rgba fill) {
    const double pts[] = {w * 0.08, h * 0.32, w * 0.5,  h * 0.32, w * 0.5,  h * 0.08, w * 0.94,
                          h * 0.5,  w * 0.5,  h * 0.92, w * 0.5,  h * 0.68, w * 0.08, h * 0.68};
    // The count is the number of points, half the number of array entries, and has to change with
    // the array.
    p.polygon(pts, 7, fill, 2.0);
}

void drawPointer(Painter& p, double w, double h) {
    const double pts[] = {w * 0.5,  h * 0.04, w * 0.95, h * 0.5,  w * 0.68, h * 0.5,  w * 0.68,
                          h * 0.96, w * 0.32, h * 0.96, w * 0.32, h * 0.5,  w * 0.05, h * 0.5};
    p.polygon(pts, 7, pal::kRed, 2.2);
    p.roundRect(w * 0.38, h * 0.56, w * 0.1, h * 0.34, 2, hex(0xffffff, 0.45), 0);
}

void drawFinger(Painter& p, double w, double h) {
    // A pointing hand whose fingertip is the top-left corner region.
    const Rgba skin = hex(0xffe0c8);
    p.roundRect(w * 0.3, h * 0.38, w * 0.6, h * 0.58, w * 0.2, skin, 1.6);
    p.roundRect(w * 0.3, h * 0.04, w * 0.2, h * 0.55, w * 0.1, skin, 1.6);
    // The three folded fingers start where the pointing one ends, at half the width, and step by
    // 13%. The last ends at 90%, flush with the right edge of the palm.
    for (int i = 0; i < 3; ++i)
        p.roundRect(w * (0.5 + 0.13 * i), h * 0.36, w * 0.14, h * 0.26, w * 0.07, skin, 1.2);
    p.roundRect(w * 0.34, h * 0.07, w * 0.12, h * 0.1, 2, hex(0xffffff, 0.8), 0);
}

void drawLock(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    // With y pointing down, the angles from pi to 2 pi trace the upper half of the circle. The
    // body starts at 40% of the height, above the arc's centre at 42%, and so covers both open
    // ends.
    cairo_arc(cr, w / 2, h * 0.42, w * 0.28, kPi, 2 * kPi);
    cairo_set_line_width(cr, w * 0.12);
    cairo_set_source_rgb(cr, 0.55, 0.57, 0.62);
    cairo_stroke(cr);
    p.roundRect(w * 0.1, h * 0.4, w * 0.8, h * 0.56, w * 0.12, pal::kGold, 1.8);
    p.circle(w / 2, h * 0.62, w * 0.08, pal::kInk, 0);
    p.roundRect(w * 0.46, h * 0.64, w * 0.08, h * 0.16, 1, pal::kInk, 0);
}

void drawClock(Painter& p, double cx, double cy, double r) {
    p.circle(cx, cy, r, pal::kOrange, 1.8);
    p.circle(cx, cy, r * 0.78, hex(0xffffff), 1.0);
    p.line(cx, cy, cx, cy - r * 0.55, pal::kInk, r * 0.12);
    p.line(cx, cy, cx + r * 0.4, cy + r * 0.1, pal::kInk, r * 0.12);
    // The hub goes on last to hide the joint of the two hands.
    p.circle(cx, cy, r * 0.08, pal::kInk, 0);
}

// The two wooden caps take the outer tenth of the height at either end and the glass spans the 80%
// between them, narrowing to 12% of the width at the waist. The sand is drawn over the glass, as
// an upper triangle pointing down and a heap below.
void drawHourglass(Painter& p, double cx, double cy, double h, Rgba sand) {
    const double w = h * 0.62;
    p.roundRect(cx - w / 2, cy - h / 2, w, h * 0.1, 2, pal::kWood, 1.2);
    p.roundRect(cx - w / 2, cy + h * 0.4, w, h * 0.1, 2, pal::kWood, 1.2);
    const double glass[] = {cx - w * 0.4, cy - h * 0.4, cx + w * 0.4, cy - h * 0.4, cx + w * 0.06, cy,
                            cx + w * 0.4, cy + h * 0.4, cx - w * 0.4, cy + h * 0.4, cx - w * 0.06, cy};
    p.polygon(glass, 6, hex(0xe8f6ff, 0.9), 1.2);
    const double top[] = {cx - w * 0.26, cy - h * 0.22, cx + w * 0.26, cy - h * 0.22, cx, cy - h * 0.02};
    p.polygon(top, 3, sand, 0);
    const double bottom[] = {cx - w * 0.34, cy + h * 0.39, cx + w * 0.34, cy + h * 0.39, cx, cy + h * 0.16};
    p.polygon(bottom, 3, sand, 0);
}

void drawCrown(Painter& p, double cx, double cy, double w, Rgba c) {
    // The height follows from the width, so a crown 40 wide is 28 tall, centred on (cx, cy).
    const double h = w * 0.7;
    const double pts[] = {cx - w / 2, cy + h / 2,   cx - w / 2, cy - h * 0.3,  cx - w * 0.25,
                          cy,         cx,           cy - h / 2, cx + w * 0.25, cy,
                          cx + w / 2, cy - h * 0.3, cx + w / 2, cy + h / 2};
    p.polygon(pts, 7, c, 1.8);
    p.circle(cx, cy + h * 0.15, w * 0.08, pal::kRed, 0.8);
}

void drawMedal(Painter& p, double w, double h, Rgba metal, const char* label) {
    const double ribbonL[] = {w * 0.25, 0, w * 0.45, 0, w * 0.55, h * 0.45, w * 0.35, h * 0.45};
    const double ribbonR[] = {w * 0.55, 0, w * 0.75, 0, w * 0.65, h * 0.45, w * 0.45, h * 0.45};
    p.polygon(ribbonL, 4, pal::kRed, 1.2);
    p.polygon(ribbonR, 4, pal::kBlue, 1.2);
    // Limiting the radius by 60% of the height leaves room for the ribbons. At 50 by 80 the
    // smaller value is 48, so r is about 22 and the disc starts near y 34, just above the ribbon
    // ends at 36, which it covers.
    const double r = std::min(w, h * 0.6) * 0.46;
    p.circle(w / 2, h - r - 1.5, r, metal, 2.0);
    p.circle(w / 2, h - r - 1.5, r * 0.72, metal.shade(1.2), 1.0);
    p.star(w / 2, h - r - 1.5, r * 0.5, r * 0.22, metal.shade(0.85), 1.0);
    // A null label leaves the star alone on the medal; otherwise the text is written over the
    // star.
    if (label) p.text(label, w / 2, h - r - 1.5, r * 0.5, pal::kInk);
}

// The bird faces left: head and beak overlap the body's left side and the tail its right. The
// head, eye and body height follow h, the beak and tail positions also w, so very different
// proportions pull the parts away from each other.
void drawGenericBird(Painter& p, double w, double h, Rgba body) {
    p.ellipse(w * 0.55, h * 0.6, w * 0.32, h * 0.26, body, 1.6);
    p.circle(w * 0.3, h * 0.36, h * 0.2, body, 1.6);
    const double beak[] = {w * 0.14, h * 0.34, w * 0.04, h * 0.4, w * 0.15, h * 0.44};
    p.polygon(beak, 3, pal::kOrange, 1.0);
    const double tail[] = {w * 0.82, h * 0.55, w * 0.98, h * 0.42, w * 0.96, h * 0.62};
    p.polygon(tail, 3, body.shade(0.85), 1.4);
    p.circle(w * 0.27, h * 0.33, h * 0.045, pal::kInk, 0);
    p.line(w * 0.5, h * 0.85, w * 0.48, h * 0.97, pal::kOrange, 1.6);
    p.line(w * 0.6, h * 0.85, w * 0.62, h * 0.97, pal::kOrange, 1.6);
}

}  // namespace artgen
