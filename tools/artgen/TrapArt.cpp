/*
 * Draws the parts that traps are assembled from and registers them as frames in the "parts2" group
 * of the catalogue. A trap number is first reduced to one of eight build types; that type decides
 * which numbered pieces exist and how large they are, which routine paints each one, and how they
 * are stacked for an icon. Registration and icon drawing both go through the same piece painter,
 * so a change to a piece shows in both. The size table, the painter and the icon layout must agree
 * on what each piece number means. A few extra parts, such as ropes and buttons, are registered by
 * fixed name.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "tools/artgen/ArtCatalogue.h"
#include "tools/artgen/PieceIcons.h"

namespace artgen {

namespace {

// The build type of a trap number, fixed by the gestures that spring them.
int trapType(int trap) {
    // Each test relies on those before it, so the limits must rise: 5 and 6 give type 2, 13 and 14
    // type 5, and 19 or more type 8. A new type also needs its own case in piecesOf() and
    // drawPiece(), and in iconLayout() unless piece 1 alone makes the icon.
    if (trap <= 4) return 1;
    if (trap <= 6) return 2;
    if (trap <= 9) return 3;
    if (trap <= 12) return 4;
    if (trap <= 14) return 5;
    if (trap <= 16) return 6;
    if (trap <= 18) return 7;
    return 8;
}

// The trap number is padded to two digits, so trap 5, piece 2 becomes trap05_2.png.
std::string pieceName(int trap, int piece) {
    char name[32];
    std::snprintf(name, sizeof name, "trap%02d_%d.png", trap, piece);
    return name;
}

// Type 1: a basket or cage upside down, opening at the bottom edge.
// The outline of a dome whose open side is the bottom edge; `lift` raises the top above the box.
void domePath(cairo_t* cr, double w, double h, double lift) {
    // Leaves the outline as the current path, for the caller to fill or clip. A Bezier curve stays
    // short of its control points, so the crest lies well below -lift: with h = 100 it is at y =
    // 24.5 for lift 0 and at 20 for lift 6.
    cairo_new_path(cr);
    cairo_move_to(cr, 4, h - 2);
    cairo_curve_to(cr, 4, -lift, w - 4, -lift, w - 4, h - 2);
    cairo_close_path(cr);
}

void drawWovenDome(Painter& p, double w, double h, Rgba straw) {
    cairo_t* cr = p.cr();
    domePath(cr, w, h, 0);
    p.fillOutlined(straw, 2.0);
    // The weave is drawn as plain straight lines across the whole box and cut to the dome by the
    // clip. Cairo can only narrow a clip, so the save and restore pair is what removes it again
    // before the rim is painted.
    cairo_save(cr);
    domePath(cr, w, h, 0);
    cairo_clip(cr);
    // Four bands at fifths of the height: with h = 100 they lie at y = 80, 62, 44 and 26.
    for (int i = 1; i < 5; ++i)
        p.line(4, h - 2 - (h - 10) * i / 5.0, w - 4, h - 2 - (h - 10) * i / 5.0, straw.shade(0.75), 1.4);
    for (int i = 1; i < 9; ++i) p.line(w * i / 9.0, 0, w * i / 9.0, h - 2, straw.shade(0.82), 1.0);
    cairo_restore(cr);
    p.roundRect(3, h - 9, w - 6, 7, 3, straw.shade(0.85), 1.4);
}

void drawCoverBody(Painter& p, int trap, double w, double h) {
    switch (trap) {
        case 1:
            drawWovenDome(p, w, h, hex(0xd8c878));
            break;
        case 2: {  // wooden crate
            p.roundRect(2, 4, w - 4, h - 6, 6, pal::kWood, 2.0);
            for (int i = 1; i < 4; ++i)
                p.line(4, 4 + (h - 6) * i / 4.0, w - 4, 4 + (h - 6) * i / 4.0, pal::kWoodDark, 1.4);
            p.roundRect(8, 8, w - 16, 6, 3, pal::kWood.shade(1.25), 0);
            break;
        }
        case 3: {  // round wire cage
            cairo_t* cr = p.cr();
            domePath(cr, w, h, 6);
            p.fillOutlined(hex(0xd8e0e8, 0.45), 2.2, hex(0x7a8494));
            cairo_save(cr);
            domePath(cr, w, h, 6);
            cairo_clip(cr);
            for (int i = 1; i < 8; ++i) p.line(w * i / 8.0, 0, w * i / 8.0, h - 2, hex(0x8a94a4), 1.6);
            cairo_restore(cr);
            p.roundRect(2, h - 8, w - 4, 6, 3, hex(0x8a94a4), 1.2);
            p.circle(w / 2, 6, 5, hex(0x8a94a4), 1.2);
            break;
        }
        // Trap 4 comes here and gets the same weave as trap 1 in another straw colour.
        default:
            drawWovenDome(p, w, h, hex(0xd8a860));
            break;
    }
}

// Type 2: a cloth sack that drops over the birds, mouth down.
void drawSack(Painter& p, double w, double h, Rgba cloth, bool flat) {
    // The flat form is the sack lying collapsed, used for piece 2, which is only 36 points high.
    if (flat) {
        p.roundRect(2, h * 0.3, w - 4, h * 0.65, h * 0.3, cloth, 1.8);
        p.line(w * 0.2, h * 0.55, w * 0.8, h * 0.6, cloth.shade(0.75), 1.4);
        return;
    }
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 6, h - 2);
    // The second curve mirrors the first about w / 2, so a change to one control point needs the
    // matching change in the other to keep the sack symmetric.
    cairo_curve_to(cr, 0, h * 0.3, w * 0.3, 2, w / 2, 2);
    cairo_curve_to(cr, w * 0.7, 2, w, h * 0.3, w - 6, h - 2);
    cairo_close_path(cr);
    p.fillOutlined(cloth, 2.0);
    p.line(w * 0.3, h * 0.25, w * 0.35, h * 0.8, cloth.shade(0.8), 1.4);
    p.line(w * 0.7, h * 0.25, w * 0.65, h * 0.8, cloth.shade(0.8), 1.4);
    p.roundRect(4, h - 9, w - 8, 7, 3, cloth.shade(0.8), 1.4);
}

void drawNet(Painter& p, double w, double h, Rgba rim, int closed) {
    cairo_t* cr = p.cr();
    // closed: 0 open net, 1 half gathered, 2 a closed bag
    const double pinch = closed * w * 0.2;
    // The pinch draws the mouth together by a fifth of the width per step. At w = 200 the mouth
    // runs from 4 to 196 when open, 24 to 176 half gathered and 44 to 156 closed, while the
    // control points rise 6 points a step to make the bag taller.
    cairo_new_path(cr);
    cairo_move_to(cr, 4 + pinch * 0.5, h - 3);
    cairo_curve_to(cr, pinch, h * 0.2 - closed * 6, w - pinch, h * 0.2 - closed * 6, w - 4 - pinch * 0.5,
                   h - 3);
    cairo_close_path(cr);
    p.fillOutlined(hex(0xf2ead8, 0.35), 1.6, hex(0x8a7a5a));
    cairo_save(cr);
    // The same outline again, now as the clip for the mesh. Both copies must stay equal, or the
    // mesh would stop short of the drawn edge or spill over it.
    cairo_new_path(cr);
    cairo_move_to(cr, 4 + pinch * 0.5, h - 3);
    cairo_curve_to(cr, pinch, h * 0.2 - closed * 6, w - pinch, h * 0.2 - closed * 6, w - 4 - pinch * 0.5,
                   h - 3);
    cairo_close_path(cr);
    cairo_clip(cr);
    // Each pass draws two crossing diagonals that shift sideways by h on the way down. Starting at
    // -h lets lines that enter through the left side cover the lower left corner too.
    for (double x = -h; x < w + h; x += 12) {
        p.line(x, 0, x + h, h, hex(0x8a7a5a, 0.8), 1.0);
        p.line(x + h, 0, x, h, hex(0x8a7a5a, 0.8), 1.0);
    }
    cairo_restore(cr);
    p.roundRect(2 + pinch * 0.5, h - 7, w - 4 - pinch, 6, 3, rim, 1.4);
}

void drawHeavyBody(Painter& p, int trap, double w, double h) {
    // Later shapes cover earlier ones, so the order matters: the pan's handle goes first and the
    // body, which ends at 0.82 * w where the handle starts, is painted over the joint.
    if (trap == 7) {  // frying pan, upside down
        p.roundRect(w * 0.82, h * 0.35, w * 0.18 - 1, 12, 5, pal::kWoodDark, 1.6);
        p.ellipse(w * 0.42, h * 0.62, w * 0.4, h * 0.36, hex(0x4a4e58), 2.2);
        p.ellipse(w * 0.36, h * 0.5, w * 0.2, h * 0.1, hex(0x7a808c), 0);
        p.roundRect(w * 0.03, h - 10, w * 0.78, 8, 4, hex(0x3a3e48), 1.2);
    } else if (trap == 8) {  // cooking pot, upside down
        p.roundRect(w * 0.4, 2, w * 0.2, 10, 4, hex(0x3a3e48), 1.4);
        p.roundRect(8, 10, w - 16, h - 14, 14, hex(0xb8c0cc), 2.0);
        p.roundRect(0, h * 0.55, 12, 8, 3, hex(0x3a3e48), 1.2);
        p.roundRect(w - 12, h * 0.55, 12, 8, 3, hex(0x3a3e48), 1.2);
        p.roundRect(4, h - 10, w - 8, 8, 4, hex(0x9aa2ae), 1.4);
        p.roundRect(24, 18, 20, h - 34, 8, hex(0xffffff, 0.4), 0);
    } else {  // oil drum
        p.roundRect(6, 4, w - 12, h - 6, 10, pal::kRed, 2.0);
        p.roundRect(4, h * 0.3, w - 8, 6, 3, pal::kRed.shade(0.75), 1.2);
        p.roundRect(4, h * 0.65, w - 8, 6, 3, pal::kRed.shade(0.75), 1.2);
        p.roundRect(20, 10, 14, h - 20, 6, hex(0xffffff, 0.3), 0);
    }
}

void drawRope(Painter& p, double w, double h) {
    p.line(w / 2, 0, w / 2, h - 8, hex(0x8a6a3a), 5);
    // Short slanted strokes every 10 points suggest the twist. At h = 220 they start at y = 6 to
    // 206, and the end knot is painted over the last one.
    for (double y = 6; y < h - 10; y += 10) p.line(w / 2 - 2, y, w / 2 + 2, y + 5, hex(0xc89a5a), 1.4);
    p.circle(w / 2, h - 6, 5, hex(0xc89a5a), 1.4);
}

void drawKnot(Painter& p, double w, double h) {
    p.ellipse(w / 2, h * 0.6, w * 0.45, h * 0.35, hex(0xc89a5a), 1.6);
    p.line(w * 0.2, h * 0.5, w * 0.8, h * 0.7, hex(0x8a6a3a), 1.6);
    p.circle(w / 2, h * 0.2, h * 0.18, hex(0x9aa0aa), 1.4);
}

void drawHook(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    // Cairo angles grow clockwise on screen because y points down, so this runs from the right
    // through the bottom and up the left side, 216 degrees in all, and leaves the upper right
    // open. Without the new path above, a line from the previous point would join the arc.
    cairo_arc(cr, w / 2, h * 0.62, w * 0.3, 0, 3.14159265 * 1.2);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgb(cr, 0.5, 0.53, 0.6);
    cairo_stroke(cr);
    p.roundRect(w / 2 - 3, 0, 6, h * 0.36, 2, hex(0x8a8e98), 1.2);
}

void drawWeight(Painter& p, double w, double h) {
    p.roundRect(w * 0.3, 1, w * 0.4, h * 0.2, 3, hex(0xc89a5a), 1.4);
    // The radii stop just short of half the width and of the bottom edge, which leaves room for
    // the outline inside the box.
    p.ellipse(w / 2, h * 0.6, w / 2 - 1.5, h * 0.4 - 1, hex(0xb89870), 2.0);
    p.text("重", w / 2, h * 0.62, h * 0.36, pal::kInk);
}

void drawBranchPulley(Painter& p, double w, double h) {
    p.roundRect(0, h * 0.2, w, h * 0.28, h * 0.14, pal::kWoodDark, 1.6);
    p.ellipse(w * 0.8, h * 0.18, 10, 6, pal::kLeaf, 1.2);
    p.ellipse(w * 0.15, h * 0.16, 9, 5, pal::kLeaf, 1.2);
    p.circle(w * 0.5, h * 0.6, h * 0.3, hex(0xa0a8b8), 1.6);
    p.circle(w * 0.5, h * 0.6, h * 0.1, hex(0x6a707a), 0);
}

void drawTray(Painter& p, double w, double h, bool lip) {
    if (lip) {
        p.roundRect(1, 1, w - 2, h - 2, h / 2, pal::kWood.shade(1.1), 1.4);
        return;
    }
    p.roundRect(1, h * 0.2, w - 2, h * 0.7, h * 0.3, pal::kWood, 1.6);
    p.roundRect(6, h * 0.25, w - 12, h * 0.2, 2, pal::kWood.shade(1.3), 0);
}

void drawCatchBasket(Painter& p, double w, double h) {
    const double pts[] = {4, 2, w - 4, 2, w - 16, h - 2, 16, h - 2};
    p.polygon(pts, 4, hex(0xd8a860), 2.0);
    // The walls lean in by 3 points per quarter of the height and the slats by 2, from a wider
    // start. At the three levels the left wall is at x = 7, 10 and 13 and the slat begins at 10,
    // 12 and 14, so it never crosses the wall.
    for (int i = 1; i < 4; ++i)
        p.line(8 + i * 2, 2 + (h - 4) * i / 4.0, w - 8 - i * 2, 2 + (h - 4) * i / 4.0, hex(0xa87838), 1.4);
    p.roundRect(0, 0, w, 8, 4, hex(0xc89850), 1.4);
}

void drawPivot(Painter& p, double w, double h) {
    const double pts[] = {w / 2, 2, w - 2, h - 2, 2, h - 2};
    // The count is the number of points, not of array entries: three pairs here.
    p.polygon(pts, 3, hex(0x9aa0aa), 1.6);
    p.circle(w / 2, 6, 4, hex(0x6a707a), 1.0);
}

// The front and back walls share their geometry so that the bars line up when one is laid over the
// other; the back has thinner, dimmer bars and a faint pane.
void drawCageWall(Painter& p, double w, double h, bool front) {
    const Rgba bar = front ? hex(0x8a94a4) : hex(0x6a7484, 0.7);
    p.roundRect(2, h - 8, w - 4, 6, 3, bar, 1.2);
    if (!front) p.roundRect(2, 2, w - 4, h - 8, 8, hex(0xd8e0e8, 0.25), 0);
    // Both ends are included, so eight gaps need nine bars: at w = 170 they run from x = 6 to x =
    // 164.
    for (int i = 0; i <= 8; ++i)
        p.line(6 + (w - 12) * i / 8.0, 6, 6 + (w - 12) * i / 8.0, h - 6, bar, front ? 2.2 : 1.6);
    p.roundRect(2, 2, w - 4, 6, 3, bar, 1.2);
}

void drawSpring(Painter& p, double w, double h) {
    // Nine strokes spaced an eighth of the usable height apart, each dropping by half that spacing
    // to look like a coil seen from the side.
    for (int i = 0; i < 9; ++i) {
        const double y = 4 + (h - 8) * i / 8.0;
        p.line(3, y, w - 3, y + (h - 8) / 16.0, hex(0x9aa0aa), 3.2);
    }
}

void drawBucket(Painter& p, double w, double h, double tilt, Rgba liquid) {
    // The origin moves to a point below the middle of the box and the bucket is built around it,
    // so every tilt turns about the same spot. The restore at the end is needed to undo this for
    // the caller.
    p.save();
    p.translate(w / 2, h * 0.6);
    p.rotate(tilt);
    // Small enough that the tipped frames stay inside the same box.
    const double bw = w * 0.5, bh = h * 0.5;
    const double pts[] = {-bw / 2, -bh / 2, bw / 2, -bh / 2, bw * 0.38, bh / 2, -bw * 0.38, bh / 2};
    p.polygon(pts, 4, hex(0x7aa0c8), 2.0);
    p.ellipse(0, -bh / 2, bw / 2, 5, liquid, 1.4);
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    // From pi to 2 pi is the upper half of the circle, as y points down. The radius of 0.55 * bw
    // is slightly more than half the rim, so the handle meets it just outside.
    cairo_arc(cr, 0, -bh / 2, bw * 0.55, 3.14159265, 2 * 3.14159265);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 0.4, 0.45, 0.55);
    cairo_stroke(cr);
    p.restore();
}

void drawSplash(Painter& p, double w, double h, Rgba liquid) {
    for (int i = 0; i < 9; ++i) {
        // The drops are evenly spaced across but scattered in height by a fixed pattern: i * 5 % 7
        // gives 0, 5, 3, 1, 6, 4, 2, 0, 5. The result looks random yet is the same on every run.
        const double x = w * (0.1 + 0.8 * i / 8.0), y = h * (0.2 + 0.6 * ((i * 5) % 7) / 7.0);
        p.ellipse(x, y, 4, 6, liquid, 1.0);
    }
}

void drawDome(Painter& p, double w, double h, Rgba liquid) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 3, h - 2);
    // The control points lie above the box, but the curve does not reach them: at h = 110 the
    // crest is at y = 10.5.
    cairo_curve_to(cr, 3, -h * 0.2, w - 3, -h * 0.2, w - 3, h - 2);
    cairo_close_path(cr);
    p.fillOutlined(liquid.withAlpha(0.4), 2.0, liquid.shade(0.7));
    p.ellipse(w * 0.3, h * 0.3, w * 0.08, h * 0.12, hex(0xffffff, 0.6), 0);
}

void drawPuddle(Painter& p, double w, double h, Rgba liquid) {
    p.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, liquid.withAlpha(0.55), 1.6);
    p.ellipse(w / 2, h / 2, w * 0.3, h * 0.22, liquid.shade(1.3).withAlpha(0.6), 0);
}

void drawClawHead(Painter& p, double w, double h, Rgba body) {
    // The housing sits at the top of a wide box: the box is the grab reach, the open part lets birds show.
    p.roundRect(w * 0.22, 2, w * 0.56, h * 0.42, 12, body, 2.0);
    p.roundRect(w * 0.3, 8, w * 0.4, h * 0.1, 4, hex(0xffffff, 0.45), 0);
    p.circle(w / 2, h * 0.32, h * 0.08, pal::kYellow, 1.4);
    p.roundRect(w * 0.36, h * 0.44, w * 0.28, h * 0.12, 4, hex(0x9aa0aa), 1.4);
}

void drawClaw(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.5, 2);
    cairo_curve_to(cr, w * 0.1, h * 0.4, w * 0.1, h * 0.7, w * 0.55, h - 2);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.42, 0.45, 0.52);
    // Keeping the path lets the narrower, lighter stroke follow the same curve, which leaves a
    // dark edge of 1.5 points on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgb(cr, 0.7, 0.73, 0.8);
    cairo_stroke(cr);
    p.circle(w * 0.5, 5, 4, hex(0x6a707a), 1.0);
}

void drawControlButton(Painter& p, double w, double h, bool drop) {
    // The radii come from w alone and the centre from both sizes, so the button suits a square
    // box. The shadow sits 1.5 points lower, still within the 2 point margin.
    p.circle(w / 2, h / 2 + 1.5, w / 2 - 2, hex(0x000000, 0.2), 0);
    p.circle(w / 2, h / 2, w / 2 - 2, drop ? pal::kRed : pal::kBlue, 2.0);
    p.circle(w / 2, h / 2 - 3, w / 2 - 8, (drop ? pal::kRed : pal::kBlue).shade(1.2), 0);
    // The drop button has a triangle pointing down and a label meaning "grab"; the other has one
    // pointing left and no label.
    if (drop) {
        const double pts[] = {w * 0.3, h * 0.35, w * 0.7, h * 0.35, w * 0.5, h * 0.68};
        p.polygon(pts, 3, hex(0xffffff), 1.2);
        p.text("つかむ", w / 2, h * 0.8, 9, hex(0xffffff), w * 0.7);
    } else {
        const double pts[] = {w * 0.3, h * 0.5, w * 0.64, h * 0.28, w * 0.64, h * 0.72};
        p.polygon(pts, 3, hex(0xffffff), 1.2);
    }
}

// Of the two bucket traps, 18 pours green and 17 pale blue.
Rgba liquidOf(int trap) {
    return trap == 18 ? hex(0x3aa060) : hex(0x9ad8f8);
}

struct Piece {
    int piece;
    double w, h;
};

// The pieces each trap number needs, with their sizes in points.
std::vector<Piece> piecesOf(int trap) {
    // Cycles through 0, 1 and 2 with the trap number to vary sizes within a type. Traps 7, 8 and 9
    // get 0, 1 and 2, so their bodies are 190, 196 and 202 wide, while traps 5 and 6 get 1 and 2,
    // for sacks 208 and 216 wide.
    const double grow = (trap - 1) % 3;
    switch (trapType(trap)) {
        case 1:
            return {{1, 190 + 4.0 * (trap - 1), 100 + 4.0 * (trap - 1)}};
        case 2:
            return {{1, 200 + 8 * grow, 110 + 4 * grow}, {2, 200 + 8 * grow, 36}, {3, 56, 34}};
        case 3:
            return {{1, 190 + 6 * grow, 100 + 4 * grow}, {2, 40, 40}};
        case 4:
            return {{1, 200, 90}, {2, 200, 90}, {3, 200, 90}, {4, 40 + 4 * grow, 44 + 4 * grow}};
        case 5: {
            // The lip and the catch basket are 10 points wider than the tray; iconLayout() counts
            // on this when it shifts the basket by -5 to centre it.
            const double w = trap == 14 ? 160 : 140;
            return {{1, w, 16}, {2, w + 10, 12}, {3, w + 10, 70}, {4, 30, 48}};
        }
        case 6: {
            const double w = trap == 16 ? 180 : 170;
            return {{1, w, 100}, {2, w, 100}, {3, 34, 22}, {4, w + 10, 26}, {5, 30, 90}};
        }
        case 7:
            return {{1, 90, 90},   {2, 90, 90}, {3, 90, 90}, {4, 110, 60},
                    {5, 180, 110}, {6, 40, 30}, {7, 190, 34}};
        default:
            return {{1, 120, 96}, {2, 34, 64}};
    }
}

// Paints one piece at the origin in the size given, which both callers take from piecesOf(). The
// last branch of each type accepts whatever piece number is left, so a new piece needs its own
// branch before it.
void drawPiece(Painter& p, int trap, int piece, double w, double h) {
    const int type = trapType(trap);
    // Used only by the nets: traps 10 and 12 get a blue rim and trap 11 a red one.
    const Rgba rim = trap % 2 ? hex(0xe8604c) : hex(0x4f9fd8);
    switch (type) {
        case 1:
            drawCoverBody(p, trap, w, h);
            break;
        case 2:
            if (piece <= 2)
                drawSack(p, w, h, trap == 5 ? hex(0xe8d8b0) : hex(0xc8b890), piece == 2);
            else
                drawKnot(p, w, h);
            break;
        case 3:
            if (piece == 1)
                drawHeavyBody(p, trap, w, h);
            else
                drawHook(p, w, h);
            break;
        // Net pieces 1 to 3 become the closing stages 0 to 2, all in the same 200 by 90 box so
        // that one can replace another in place.
        case 4:
            if (piece <= 3)
                drawNet(p, w, h, rim, piece - 1);
            else
                drawWeight(p, w, h);
            break;
        case 5:
            if (piece == 1)
                drawTray(p, w, h, false);
            else if (piece == 2)
                drawTray(p, w, h, true);
            else if (piece == 3)
                drawCatchBasket(p, w, h);
            else
                drawPivot(p, w, h);
            break;
        case 6:
            // The button, piece 3, gets its width as its height too, so that it stays round. In
            // its 34 by 22 box the circle spans y = 2 to 32, so only the upper part lies within
            // the piece's height.
            if (piece == 1)
                drawCageWall(p, w, h, true);
            else if (piece == 2)
                drawCageWall(p, w, h, false);
            else if (piece == 3)
                drawControlButton(p, w, w, true);
            else if (piece == 4) {
                p.roundRect(1, 2, w - 2, h - 4, 8, hex(0x8a94a4), 2.0);
                p.roundRect(8, 5, w - 16, 5, 2, hex(0xffffff, 0.45), 0);
            } else
                drawSpring(p, w, h);
            break;
        // Pieces 1 to 3 are one bucket at tilts 0, -40 and -110, in equal boxes so that they work
        // as successive frames of the pouring.
        case 7:
            if (piece == 1)
                drawBucket(p, w, h, 0, liquidOf(trap));
            else if (piece == 2)
                drawBucket(p, w, h, -40, liquidOf(trap));
            else if (piece == 3)
                drawBucket(p, w, h, -110, liquidOf(trap));
            else if (piece == 4)
                drawSplash(p, w, h, liquidOf(trap));
            else if (piece == 5)
                drawDome(p, w, h, liquidOf(trap));
            else if (piece == 6)
                drawKnot(p, w, h);
            else
                drawPuddle(p, w, h, liquidOf(trap));
            break;
        default:
            if (piece == 1)
                drawClawHead(p, w, h, trap == 20 ? pal::kGold : hex(0xe8604c));
            else
                drawClaw(p, w, h);
            break;
    }
}

}  // namespace

// Where each piece sits in a trap's picture on prize and gift panels: piece number and top-left corner,
// in the pieces' own points, back to front.
std::vector<std::pair<int, std::pair<double, double>>> iconLayout(int trap) {
    const auto pieces = piecesOf(trap);
    // Looks the size up by piece number, so the offsets below follow piecesOf(); an unknown number
    // counts as 0 by 0.
    const auto size = [&](int piece) {
        for (const auto& p : pieces)
            if (p.piece == piece) return std::pair<double, double>{p.w, p.h};
        return std::pair<double, double>{0, 0};
    };
    switch (trapType(trap)) {
        // The weight is aligned with the net's right edge and raised by 0.6 of its own height: for
        // trap 10 it sits at (160, -26.4). Negative positions are fine, as drawTrapIcon() shifts
        // the whole picture.
        case 4:
            return {{1, {0, 0}}, {4, {size(1).first - size(4).first, -size(4).second * 0.6}}};
        // 15 is half the pivot's width of 30, which centres it under the tray.
        case 5:
            return {{4, {size(1).first / 2 - 15, 10}}, {3, {-5, 24}}, {1, {0, 8}}};
        // The back wall comes first so that the front wall covers it. The base is 10 wider than
        // the cage, hence -5, and 17 is half the button's width.
        case 6:
            return {{2, {0, 26}}, {1, {0, 26}}, {4, {-5, 4}}, {3, {size(1).first / 2 - 17, -14}}};
        case 7:
            return {{5, {0, 70}}, {1, {45, 0}}};
        // The same claw is placed twice, spanning x = 28 to 62 and 58 to 92, so the pair is
        // centred on the 120 wide head that is painted over the tops.
        case 8:
            return {{2, {28, 70}}, {2, {58, 70}}, {1, {0, 0}}};
        default:
            return {{1, {0, 0}}};
    }
}

void drawTrapIcon(Painter& p, int trap, double w, double h) {
    const auto pieces = piecesOf(trap);
    const auto layout = iconLayout(trap);
    // Starting from an inverted box lets the first piece set all four edges.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    const auto sizeOf = [&](int piece) {
        for (const auto& q : pieces)
            if (q.piece == piece) return q;
        // Falls back to the first piece for a number that is not listed; piecesOf() returns at
        // least one piece for every type.
        return pieces[0];
    };
    for (const auto& [piece, at] : layout) {
        const Piece q = sizeOf(piece);
        x0 = std::min(x0, at.first), y0 = std::min(y0, at.second);
        x1 = std::max(x1, at.first + q.w), y1 = std::max(y1, at.second + q.h);
    }
    // The tighter direction sets one scale for both axes, and 0.92 leaves a margin. Trap 10 covers
    // 200 by 116.4 points, so in a 100 by 100 box s is 0.5 * 0.92 = 0.46 and the picture is 92
    // wide with 4 points free on each side.
    const double s = std::min(w / (x1 - x0), h / (y1 - y0)) * 0.92;
    p.save();
    p.translate((w - (x1 - x0) * s) / 2, (h - (y1 - y0) * s) / 2);
    p.scale(s, s);
    // This was set last, so it applies to the points first: the top-left corner of the bounds
    // moves to the origin before scaling and centring.
    p.translate(-x0, -y0);
    for (const auto& [piece, at] : layout) {
        const Piece q = sizeOf(piece);
        p.save();
        p.translate(at.first, at.second);
        drawPiece(p, trap, piece, q.w, q.h);
        p.restore();
    }
    p.restore();
}

void addTrapArt(Catalogue& out, const ContentData& data) {
    // Registers at least 20 traps even if the content has fewer; numbers above 20 are drawn as
    // type 8. The callback copies trap and piece, so it does not depend on the temporary list from
    // piecesOf().
    for (int trap = 1; trap <= std::max(20, data.trapCount); ++trap)
        for (const Piece& piece : piecesOf(trap))
            addFrame(out, "parts2", pieceName(trap, piece.piece), piece.w, piece.h,
                     [trap, piece](Painter& p) { drawPiece(p, trap, piece.piece, piece.w, piece.h); });
    // The fixed names below continue the numbering after the pieces the loop registers: trap 1 has
    // one piece, trap 9 two, trap 10 four and trap 19 two. Adding a piece to those types would
    // make two frames share a name.
    addFrame(out, "parts2", "trap01_2.png", 12, 100, [](Painter& p) {
        p.roundRect(2, 1, 8, 98, 4, pal::kWood, 1.4);
        p.roundRect(3.5, 3, 2, 90, 1, pal::kWood.shade(1.3), 0);
    });
    addFrame(out, "parts2", "trap01_3.png", 110, 22, [](Painter& p) {
        p.line(14, 11, 108, 11, hex(0x8a6a3a), 3.5);
        p.circle(11, 11, 8.5, pal::kRed, 2.2);
        p.circle(11, 11, 4.5, hex(0xffffff, 0), 1.2);
    });
    // The frame size and the size passed to the drawing routine are written separately and must be
    // changed together.
    addFrame(out, "parts2", "trap09_3.png", 14, 220, [](Painter& p) { drawRope(p, 14, 220); });
    addFrame(out, "parts2", "trap10_5.png", 140, 40, [](Painter& p) { drawBranchPulley(p, 140, 40); });
    addFrame(out, "parts2", "trap10_6.png", 24, 30, [](Painter& p) { drawHook(p, 24, 30); });
    addFrame(out, "parts2", "trap19_3.png", 10, 300,
             [](Painter& p) { p.roundRect(3, 0, 4, 300, 2, hex(0x6a707a), 0.8); });
    addFrame(out, "parts2", "trap19_4.png", 60, 60, [](Painter& p) { drawControlButton(p, 60, 60, false); });
    addFrame(out, "parts2", "trap19_5.png", 60, 60, [](Painter& p) { drawControlButton(p, 60, 60, true); });
}

}  // namespace artgen
