#pragma once

#include <cairo.h>

#include <string>

namespace artgen {

// An RGBA colour with components 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    Rgba shade(double f) const;  // f < 1 darker, f > 1 lighter
    Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
};
Rgba hex(unsigned rgb, double a = 1.0);

// Drawing in points on a double-density surface: (0, 0) is the top-left corner, y grows downwards.
// Every shape helper fills and then strokes a soft, darker outline, which gives the whole set one look.
class Painter {
public:
    explicit Painter(cairo_t* cr) : cr_(cr) {}
    cairo_t* cr() const { return cr_; }

    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }
    void translate(double x, double y) { cairo_translate(cr_, x, y); }
    void rotate(double degrees);
    void scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }

    // Paths only.
    void roundRectPath(double x, double y, double w, double h, double r);
    void ellipsePath(double cx, double cy, double rx, double ry);

    // Filled shapes with an outline of `line` points (0 = no outline) in the fill's darker shade.
    void roundRect(double x, double y, double w, double h, double r, Rgba fill, double line = 1.5);
    void ellipse(double cx, double cy, double rx, double ry, Rgba fill, double line = 1.5);
    void circle(double cx, double cy, double r, Rgba fill, double line = 1.5) {
        ellipse(cx, cy, r, r, fill, line);
    }
    void polygon(const double* xy, int points, Rgba fill, double line = 1.5);
    void star(double cx, double cy, double outer, double inner, Rgba fill, double line = 1.2);
    void heart(double cx, double cy, double size, Rgba fill, double line = 1.2);
    void line(double x0, double y0, double x1, double y1, Rgba colour, double width);
    // Fills the current path and outlines it with a darker shade of the fill.
    void fillOutlined(Rgba fill, double line);
    void fillOutlined(Rgba fill, double line, Rgba outline);

    // A glossy vertical gradient fill of the current path (light top, base colour bottom).
    void fillGloss(Rgba base);

    // Panels and buttons: a rounded body with a thick soft border, a light inner rim and a shadow.
    void panel(double x, double y, double w, double h, Rgba body, Rgba border);
    void button(double x, double y, double w, double h, Rgba body);

    // Text centred on (cx, cy), sized to fit within maxWidth. Bold draws a soft white-edged label.
    void text(const std::string& utf8, double cx, double cy, double size, Rgba colour, double maxWidth = 0,
              bool outlined = false);

private:
    cairo_t* cr_;
};

// Shared palette of the warm flat style.
namespace pal {
inline const Rgba kInk = hex(0x54384a);  // outlines and text, a warm dark plum
inline const Rgba kCream = hex(0xfff6e0);
inline const Rgba kWood = hex(0xc98b52);
inline const Rgba kWoodDark = hex(0x8a5a34);
inline const Rgba kOrange = hex(0xf59a3c);
inline const Rgba kRed = hex(0xe8604c);
inline const Rgba kPink = hex(0xf28aa8);
inline const Rgba kYellow = hex(0xf7cf4a);
inline const Rgba kGreen = hex(0x7cc25a);
inline const Rgba kLeaf = hex(0x5aa24a);
inline const Rgba kSky = hex(0x8fd3f0);
inline const Rgba kBlue = hex(0x4f9fd8);
inline const Rgba kGrey = hex(0xb8b0a8);
inline const Rgba kBrown = hex(0x9b6b43);
inline const Rgba kGold = hex(0xf2c230);
inline const Rgba kSilver = hex(0xc8ccd4);
inline const Rgba kBronze = hex(0xcd8a4e);
}  // namespace pal

}  // namespace artgen
