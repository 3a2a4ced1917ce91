/*
 * Paints the parts of a landscape: sky, hills, ground, plants, clouds and a night sky. areaTheme()
 * supplies the colours, and the larger painters take them from a Theme while the small shapes get
 * a colour directly. Irregular details come from a Scatter that each painter creates from its
 * seed, so no random state is shared between calls. The painters cover what is already there, so
 * callers work from the back to the front.
 */
#include "tools/artgen/Scenery.h"

#include <cmath>

namespace artgen {

// A xorshift step followed by scaling the low 24 bits to [0, 1); the largest result is 16777215 /
// 16777216. Zero is a fixed point of the shifts, so the state must not be zero, and the
// constructor's + 1 gives seed 0 a state of 1. From there the first step yields 270369, or about
// 0.016.
double Scatter::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return (state_ & 0xffffff) / 16777216.0;
}

// The values fill Theme by position, so changing the order of its fields would silently swap
// colours. Only the last case sets night.
Theme areaTheme(int area) {
    switch (area) {
        case 1:
            return {hex(0x7ccaf0), hex(0xd8f1fb), hex(0x9fd27a), hex(0x8fcf5e), hex(0x6fb44a), hex(0xf7cf4a)};
        case 2:
            return {hex(0x86c8ee), hex(0xe2f3fb), hex(0x7fbf70), hex(0x9bd06a), hex(0x7cb856), hex(0xe8a0b8)};
        case 3:
            return {hex(0x9ad0f0), hex(0xf4f0e0), hex(0xa8cf8a), hex(0xa6d374), hex(0x86bc5a), hex(0xf28aa8)};
        case 4:
            return {hex(0x78bce0), hex(0xcfeaf2), hex(0x4f9a5a), hex(0x74b058), hex(0x578f44), hex(0xf2e26a)};
        case 5:
            return {hex(0xf0b080), hex(0xfbe6c8), hex(0xc88a5a), hex(0xc9b07a), hex(0xa98d5c), hex(0xe8703c)};
        default:
            return {hex(0x1e2550), hex(0x3e4a80), hex(0x243a4a), hex(0x35604a),
                    hex(0x244a3a), hex(0xf6e7a0), true};
    }
}

void paintSky(Painter& p, const Theme& t, double w, double h) {
    cairo_t* cr = p.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, t.skyTop.r, t.skyTop.g, t.skyTop.b);
    cairo_pattern_add_color_stop_rgb(g, 1, t.skyBottom.r, t.skyBottom.g, t.skyBottom.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern it uses as source, so this one can be
    // given up.
    cairo_pattern_destroy(g);
}

// Two ridges, the paler and higher one first so that the nearer one overlaps it. Their bases lie
// at 35% and 65% of the height.
void paintHills(Painter& p, const Theme& t, double w, double top, double height, unsigned seed) {
    Scatter s(seed);
    cairo_t* cr = p.cr();
    for (int layer = 0; layer < 2; ++layer) {
        const Rgba c = layer == 0 ? t.far.shade(1.15) : t.far;
        const double base = top + height * (0.35 + 0.3 * layer);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, top + height);
        double x = 0;
        cairo_line_to(cr, 0, base);
        while (x < w) {
            const double span = s.range(60, 140);
            // The peak is the height of the control points, and a curve of this form rises only
            // three quarters of the way to them. With a height of 100 a hump therefore rises about
            // 11 to 34 points, which keeps even the back ridge below top.
            const double peak = base - s.range(height * 0.15, height * 0.45);
            cairo_curve_to(cr, x + span * 0.3, peak, x + span * 0.7, peak, x + span, base);
            x += span;
        }
        // The last hump may end beyond w. Coming back to the lower corner at w closes the shape
        // outside the visible width, so no gap shows at the right edge.
        cairo_line_to(cr, w, top + height);
        cairo_close_path(cr);
        p.fillOutlined(c, 0);
    }
}

void paintGround(Painter& p, const Theme& t, double w, double top, double bottom, unsigned seed) {
    cairo_t* cr = p.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    const Rgba a = t.ground.shade(1.08), b = t.ground.shade(0.92);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_rectangle(cr, 0, top, w, bottom - top);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Tufts get bigger towards the viewer, which gives the field its depth.
    Scatter s(seed);
    // One tuft per 900 square points: 320 by 180 gives 64. An area with no height gives none, so
    // the division by bottom - top below is not reached.
    const int tufts = static_cast<int>(w * (bottom - top) / 900);
    for (int i = 0; i < tufts; ++i) {
        const double y = s.range(top + 4, bottom);
        const double depth = (y - top) / (bottom - top);
        const double x = s.range(0, w);
        const double size = 2 + depth * 6;
        const Rgba c = t.groundDark.withAlpha(0.55 + 0.3 * depth);
        // Three blades fan out from one root, in size from 2 at the far edge to nearly 8 at the
        // near one.
        p.line(x, y, x - size * 0.5, y - size, c, 1 + depth);
        p.line(x, y, x + size * 0.2, y - size * 1.2, c, 1 + depth);
        p.line(x, y, x + size * 0.7, y - size * 0.8, c, 1 + depth);
    }
}

void paintBush(Painter& p, double cx, double cy, double r, Rgba colour) {
    p.ellipse(cx - r * 0.6, cy, r * 0.7, r * 0.6, colour.shade(0.9), 1.5);
    p.ellipse(cx + r * 0.6, cy, r * 0.7, r * 0.6, colour.shade(0.9), 1.5);
    p.ellipse(cx, cy - r * 0.35, r * 0.8, r * 0.7, colour, 1.5);
    p.ellipse(cx - r * 0.25, cy - r * 0.55, r * 0.3, r * 0.18, colour.shade(1.3), 0);
}

// The trunk comes first so that the crown hides its upper end. Only the bark reacts to night; the
// caller has to pass leaves that suit the dark. The crown reaches 92% of the given height.
void paintTreeShape(Painter& p, double cx, double bottom, double height, Rgba leaves, bool night) {
    const double trunkW = height * 0.12;
    const Rgba bark = night ? hex(0x4a3a3a) : pal::kWood.shade(0.85);
    p.roundRect(cx - trunkW / 2, bottom - height * 0.45, trunkW, height * 0.45, trunkW * 0.3, bark, 1.5);
    p.circle(cx, bottom - height * 0.62, height * 0.3, leaves, 1.5);
    p.circle(cx - height * 0.2, bottom - height * 0.5, height * 0.22, leaves.shade(0.92), 1.5);
    p.circle(cx + height * 0.2, bottom - height * 0.5, height * 0.22, leaves.shade(0.92), 1.5);
    p.ellipse(cx - height * 0.08, bottom - height * 0.78, height * 0.1, height * 0.06, leaves.shade(1.3), 0);
}

// Five petals stand 72 degrees apart around the centre, which is drawn last to cover their inner
// ends. The flower extends 1.75 r from its middle, not r.
void paintFlower(Painter& p, double cx, double cy, double r, Rgba petals) {
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * 3.14159265 / 5;
        p.circle(cx + r * std::cos(a), cy + r * std::sin(a), r * 0.75, petals, 0.8);
    }
    p.circle(cx, cy, r * 0.6, pal::kYellow, 0.8);
}

void paintCloud(Painter& p, double cx, double cy, double r) {
    const Rgba c = hex(0xffffff, 0.92);
    p.ellipse(cx, cy, r * 1.6, r * 0.7, c, 0);
    p.circle(cx - r * 0.5, cy - r * 0.4, r * 0.7, c, 0);
    p.circle(cx + r * 0.4, cy - r * 0.55, r * 0.85, c, 0);
}

void paintMoonAndStars(Painter& p, double w, double h, unsigned seed) {
    Scatter s(seed);
    // One star per 1800 square points, so 320 by 180 gives 32. The moon follows so that its opaque
    // disc covers stars behind it.
    for (int i = 0; i < static_cast<int>(w * h / 1800); ++i) {
        const double r = s.range(0.6, 1.8);
        p.circle(s.range(0, w), s.range(0, h), r, hex(0xfff8d0, s.range(0.5, 1.0)), 0);
    }
    p.circle(w * 0.78, h * 0.3, 22, hex(0xfff2b0, 0.25), 0);
    p.circle(w * 0.78, h * 0.3, 16, hex(0xfff2b0), 1.2);
    p.circle(w * 0.78 + 5, h * 0.3 - 4, 3, hex(0xf0dc90), 0);
}

}  // namespace artgen
