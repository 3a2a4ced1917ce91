/*
 * Draws shapes, panels, buttons and labels on a cairo context. The shape methods clear the current
 * path, build their own and pass it to fillOutlined, which paints the inside and then the edge.
 * roundRectPath and ellipsePath only add to the path, so a caller who wants a shape by itself must
 * start a new path first. Filling and stroking use the path up, so a shape that is painted twice
 * has to be built twice.
 */
#include "tools/artgen/Painter.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/FontFace.h"

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Up to 1 the factor darkens towards black; above 1 the excess is the share of the way to white,
// and 2 or more gives white. With 1.35 a channel of 0.4 becomes 0.4 + 0.6 * 0.35 = 0.61. Alpha
// stays as it is.
Rgba Rgba::shade(double f) const {
    if (f <= 1.0) return {r * f, g * f, b * f, a};
    const double t = std::min(f - 1.0, 1.0);
    return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
}

Rgba hex(unsigned rgb, double a) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

void Painter::rotate(double degrees) {
    cairo_rotate(cr_, degrees * kPi / 180.0);
}

void Painter::roundRectPath(double x, double y, double w, double h, double r) {
    // The radius may not exceed half the shorter side, or the corner arcs would overlap; a
    // negative one becomes 0.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    // Without a new sub-path cairo would draw a line from the current point to the first arc. The
    // straight sides need no calls, because each arc is joined to the end of the one before.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
}

void Painter::ellipsePath(double cx, double cy, double rx, double ry) {
    // A scale of 0 would put the cairo context into an error state and stop all later drawing, so
    // a flat ellipse adds nothing to the path.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr_);
    // The path keeps its shape after the restore, while the scale is gone, so a later outline has
    // the same width all round.
    cairo_restore(cr_);
}

void Painter::fillOutlined(Rgba fill, double line) {
    Rgba outline = fill.shade(0.62);
    // The edge is a little more solid than the inside: a fill alpha of 0.5 gives 0.7, and from 0.8
    // upwards the edge is opaque.
    outline.a = std::min(1.0, fill.a + 0.2);
    fillOutlined(fill, line, outline);
}

void Painter::fillOutlined(Rgba fill, double line, Rgba outline) {
    cairo_set_source_rgba(cr_, fill.r, fill.g, fill.b, fill.a);
    if (line > 0) {
        // Keeps the path for the stroke. The stroke is centred on the path, so half of the line
        // width falls outside the shape's nominal size.
        cairo_fill_preserve(cr_);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr_, line);
        cairo_set_source_rgba(cr_, outline.r, outline.g, outline.b, outline.a);
        cairo_stroke(cr_);
    } else {
        cairo_fill(cr_);
    }
}

void Painter::fillGloss(Rgba base) {
    double x0, y0, x1, y1;
    // The gradient runs from the top to the bottom of the current path, so the path must be
    // complete before this call.
    cairo_path_extents(cr_, &x0, &y0, &x1, &y1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    const Rgba top = base.shade(1.35);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, base.r, base.g, base.b, base.a);
    const Rgba bottom = base.shade(0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, base.a);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    // Releases only this method's reference; the context holds its own while the pattern is its
    // source.
    cairo_pattern_destroy(p);
}

void Painter::roundRect(double x, double y, double w, double h, double r, Rgba fill, double line) {
    cairo_new_path(cr_);
    roundRectPath(x, y, w, h, r);
    fillOutlined(fill, line);
}

void Painter::ellipse(double cx, double cy, double rx, double ry, Rgba fill, double line) {
    cairo_new_path(cr_);
    ellipsePath(cx, cy, rx, ry);
    fillOutlined(fill, line);
}

// Here xy holds x and y in turn, so it must have twice as many numbers as there are points.
void Painter::polygon(const double* xy, int points, Rgba fill, double line) {
    cairo_new_path(cr_);
    for (int i = 0; i < points; ++i) {
        if (i == 0)
            cairo_move_to(cr_, xy[0], xy[1]);
        else
            cairo_line_to(cr_, xy[2 * i], xy[2 * i + 1]);
    }
    cairo_close_path(cr_);
    fillOutlined(fill, line);
}

void Painter::star(double cx, double cy, double outer, double inner, Rgba fill, double line) {
    cairo_new_path(cr_);
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 == 0) ? outer : inner;
        // Starts straight up and goes on in steps of 36 degrees, with even steps on the outer
        // radius and odd ones on the inner.
        const double a = -kPi / 2 + i * kPi / 5;
        const double x = cx + radius * std::cos(a);
        const double y = cy + radius * std::sin(a);
        if (i == 0)
            cairo_move_to(cr_, x, y);
        else
            cairo_line_to(cr_, x, y);
    }
    cairo_close_path(cr_);
    fillOutlined(fill, line);
}

void Painter::heart(double cx, double cy, double size, Rgba fill, double line) {
    const double s = size / 2;
    cairo_new_path(cr_);
    // Begins at the lower tip, runs up the left side to the notch and returns along the mirrored
    // right side. For a size of 20 the tip lies 9.5 below the centre and the notch 4.5 above it.
    cairo_move_to(cr_, cx, cy + s * 0.95);
    cairo_curve_to(cr_, cx - s * 1.3, cy + s * 0.1, cx - s * 1.0, cy - s * 1.05, cx, cy - s * 0.45);
    cairo_curve_to(cr_, cx + s * 1.0, cy - s * 1.05, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.95);
    cairo_close_path(cr_);
    fillOutlined(fill, line);
}

void Painter::line(double x0, double y0, double x1, double y1, Rgba colour, double width) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr_, width);
    cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, colour.a);
    cairo_stroke(cr_);
}

void Painter::panel(double x, double y, double w, double h, Rgba body, Rgba border) {
    const double r = std::min(18.0, std::min(w, h) / 4);
    // Soft drop shadow, then the border ring, then the body with a light rim.
    roundRect(x + 2, y + 3, w - 3, h - 3, r, hex(0x000000, 0.16), 0);
    roundRect(x + 1, y + 1, w - 3, h - 4, r, border, 0);
    cairo_new_path(cr_);
    roundRectPath(x + 1, y + 1, w - 3, h - 4, r);
    fillOutlined(border, 1.5, pal::kInk.withAlpha(0.8));
    // For a panel of 120 by 72 the corner radius is 18 and the inset 7, which gives the body a
    // radius of 14.5, so the inner corners follow the outer ones.
    const double inset = std::min(7.0, std::min(w, h) / 8);
    cairo_new_path(cr_);
    roundRectPath(x + inset, y + inset, w - 2 * inset - 1, h - 2 * inset - 2, std::max(2.0, r - inset / 2));
    fillOutlined(body, 1.2, border.shade(0.75));
}

void Painter::button(double x, double y, double w, double h, Rgba body) {
    const double r = std::min(h / 2, 14.0);
    // The darker base ends 2.5 lower than the body drawn over it and shows as the button's
    // thickness.
    roundRect(x + 1, y + 2.5, w - 2, h - 3, r, body.shade(0.62), 0);
    cairo_new_path(cr_);
    roundRectPath(x + 1, y + 1, w - 2, h - 4, r);
    fillGloss(body);
    cairo_new_path(cr_);
    roundRectPath(x + 1, y + 1, w - 2, h - 4, r);
    // The fill is fully transparent, so this adds only the edge and leaves the gloss visible.
    fillOutlined(hex(0, 0), 1.5, body.shade(0.55));
    // A highlight band across the top third.
    roundRect(x + r * 0.6 + 2, y + 3, w - r * 1.2 - 4, (h - 4) * 0.3, r * 0.5, hex(0xffffff, 0.35), 0);
}

void Painter::text(const std::string& utf8, double cx, double cy, double size, Rgba colour, double maxWidth,
                   bool outlined) {
    if (utf8.empty()) return;
    cairo_save(cr_);
    cairo_set_font_face(cr_, labelFontFace());
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, utf8.c_str(), &ext);
    if (maxWidth > 0 && ext.x_advance > maxWidth) {
        // Text is only ever made smaller: a label 120 wide at size 13 with a limit of 96 drops to
        // 10.4. It is measured again because the centring below uses the new width.
        size *= maxWidth / ext.x_advance;
        cairo_set_font_size(cr_, size);
        cairo_text_extents(cr_, utf8.c_str(), &ext);
    }
    cairo_font_extents_t fext;
    cairo_font_extents(cr_, &fext);
    const double x = cx - ext.x_advance / 2;
    // Centres on the font's ascent and descent, not on the glyphs, so labels of one size share a
    // baseline whatever their letters. An ascent of 11 and a descent of 3 put the baseline 4 below
    // cy.
    const double y = cy + (fext.ascent - fext.descent) / 2;
    cairo_new_path(cr_);
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, utf8.c_str());
    if (outlined) {
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr_, std::max(2.0, size * 0.22));
        const Rgba edge = colour.shade(0.5);
        cairo_set_source_rgba(cr_, edge.r, edge.g, edge.b, colour.a);
        // The edge goes first and keeps the path, so the fill then covers the inner half of the
        // line and the letters keep their weight.
        cairo_stroke_preserve(cr_);
    }
    cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, colour.a);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

}  // namespace artgen
