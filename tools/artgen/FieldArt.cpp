/*
 * Draws what appears on the playing field: the six area backgrounds, the perch tree, food dishes,
 * obstacles, tools and small status marks. addFieldArt registers them, the backgrounds as server
 * files and the rest as frames of "parts2". For food the work is split: foodLook turns a name into
 * two colours and a shape number, and drawFood paints that shape at a given size. drawFoodIcon and
 * drawToolIcon let other pictures reuse the same drawings. Later shapes cover earlier ones
 * throughout, so the order of calls must be kept.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/artgen/ArtCatalogue.h"
#include "tools/artgen/PieceIcons.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {

constexpr double kFieldW = 320, kFieldH = 568;
// The ground line of the field, y 150 from the bottom, in the picture's top-down coordinates.
constexpr double kGroundY = kFieldH - 150;

// Small props along the far edge of the field, where they never hide a bird.
void drawFieldProps(Painter& p, int area, const Theme& t, double horizon) {
    // The seed depends on the area, as do those in drawField, where each layer uses its own
    // multiple so that the layers do not share one number sequence.
    Scatter s(area * 13);
    switch (area) {
        case 2:  // park: a bench and a lamp post
            // The seat lies at 4 below the horizon, the back 6 above it, and the legs start where
            // the seat ends, at 9.
            p.roundRect(26, horizon + 4, 40, 5, 2, pal::kWood, 1.0);
            p.roundRect(26, horizon - 6, 40, 4, 2, pal::kWood, 1.0);
            p.line(30, horizon + 9, 30, horizon + 16, pal::kWoodDark, 2);
            p.line(62, horizon + 9, 62, horizon + 16, pal::kWoodDark, 2);
            p.line(272, horizon + 18, 272, horizon - 26, hex(0x6a707a), 2.5);
            p.circle(272, horizon - 28, 5, hex(0xfff2b0), 1.2);
            break;
        case 3:  // garden: a flower bed along the fence
            // Flowers stand 18 apart from x 8 to 314, with a jitter of 3 that is too small for
            // neighbours to change places.
            for (int i = 0; i < 18; ++i)
                paintFlower(p, 8 + i * 18 + s.range(-3, 3), horizon + 6 + s.range(0, 5), 3,
                            i % 3 == 0 ? pal::kPink : (i % 3 == 1 ? pal::kYellow : hex(0xf0f0ff)));
            break;
        case 4:  // thicket: bushes in front of the trees
            // A step of 44 carries eight bushes from x 10 to 318, across the whole width.
            for (int i = 0; i < 8; ++i)
                paintBush(p, 10 + i * 44 + s.range(-6, 6), horizon + 10, 14, t.groundDark);
            break;
        case 5:  // path: stones and fallen leaves
            for (int i = 0; i < 10; ++i) {
                p.ellipse(s.range(10, 310), s.range(horizon + 8, horizon + 60), 4, 2.5, hex(0xb0a090), 0.8);
                p.save();
                // The leaf is drawn around (0, 0), so it turns about its own centre.
                p.translate(s.range(10, 310), s.range(horizon + 20, 560));
                p.rotate(s.range(0, 180));
                p.ellipse(0, 0, 4, 2, hex(0xe8803a, 0.85), 0);
                p.restore();
            }
            break;
        // Areas 1 and 6 get no props.
        default:
            break;
    }
}

// Paints one area from back to front: sky, hills, trees or fence, ground, path, props, then
// flowers and the front bushes. Moving a step changes what hides what.
void drawField(Painter& p, int area) {
    const Theme t = areaTheme(area);
    const double horizon = 150;  // birds far away stand just below it
    // The sky reaches 20 below the horizon, so the ground overlaps it and no seam can show.
    paintSky(p, t, kFieldW, horizon + 20);
    if (t.night)
        paintMoonAndStars(p, kFieldW, horizon, 60 + area);
    else {
        paintCloud(p, 70, 50, 16);
        paintCloud(p, 240, 80, 12);
    }
    paintHills(p, t, kFieldW, horizon - 60, 70, area * 17);
    // These trees come before the ground, which starts at the horizon and so can cover what
    // reaches below it.
    if (area == 2 || area == 4 || area == 6) {
        Scatter s(area * 5);
        for (int i = 0; i < 7; ++i)
            paintTreeShape(p, s.range(0, kFieldW), horizon + 6, s.range(40, 70),
                           t.far.shade(t.night ? 0.8 : 0.85), t.night);
    }
    // The planks end 8 below the horizon, and the ground painted next hides that part, so the
    // fence seems to stand behind its edge.
    if (area == 3) {
        // The garden's wooden fence along the back.
        for (double x = 4; x < kFieldW; x += 22) p.roundRect(x, horizon - 26, 14, 34, 3, pal::kWood, 1.2);
        p.roundRect(0, horizon - 18, kFieldW, 6, 2, pal::kWood.shade(0.9), 1.0);
    }
    paintGround(p, t, kFieldW, horizon, kFieldH, area * 31);
    if (area == 2 || area == 5) {
        // A sandy path that widens towards the viewer and passes under the food.
        cairo_t* cr = p.cr();
        // Traces the left edge down, crosses the bottom and returns along the right edge. The path
        // is 22 wide at the horizon and 190 at the bottom, which gives the depth.
        cairo_new_path(cr);
        cairo_move_to(cr, 150, horizon);
        cairo_curve_to(cr, 120, 260, 60, 380, 70, kFieldH);
        cairo_line_to(cr, 260, kFieldH);
        cairo_curve_to(cr, 250, 380, 190, 260, 172, horizon);
        cairo_close_path(cr);
        p.fillOutlined(hex(area == 5 ? 0xe0c38e : 0xe8d7a8, 0.9), 0);
    }
    // Props come after the ground and path, which would otherwise paint over them.
    drawFieldProps(p, area, t, horizon);
    Scatter s(area * 101);
    if (!t.night)
        for (int i = 0; i < 26; ++i) {
            // The height is picked first because the size depends on it. d runs from about 0.02
            // near the horizon to 0.98 at the front, so flowers grow from about 1.6 to 4.4 and
            // seem nearer.
            const double y = s.range(horizon + 10, kFieldH - 10);
            const double d = (y - horizon) / (kFieldH - horizon);
            paintFlower(p, s.range(5, kFieldW - 5), y, 1.5 + d * 3, t.accent.shade(s.range(0.9, 1.2)));
        }
    else
        for (int i = 0; i < 14; ++i)
            p.circle(s.range(0, kFieldW), s.range(horizon, kFieldH), 1.4, hex(0xe8f080, 0.7), 0);
    // The bushes along the bottom frame the menu bar.
    const Rgba bush = t.groundDark.shade(0.95);
    // Starts left of the picture and steps by 46 up to x 312, so bushes spill over both sides and
    // the row has no visible end.
    for (double x = -10; x < kFieldW + 20; x += 46) paintBush(p, x, kFieldH - 8, 26, bush);
}

// A bark-coloured branch along a curve, with a darker rim.
void strokeBranch(Painter& p, double x0, double y0, double cx1, double cy1, double cx2, double cy2, double x1,
                  double y1, double width, Rgba bark) {
    // Strokes one path twice, first 2 wider in the dark tone and then at full width in the bark
    // colour, which leaves a rim of 1 on each side. stroke_preserve keeps the path for the second
    // stroke.
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, cx1, cy1, cx2, cy2, x1, y1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width + 2);
    const Rgba edge = bark.shade(0.62);
    cairo_set_source_rgb(cr, edge.r, edge.g, edge.b);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    cairo_set_source_rgb(cr, bark.r, bark.g, bark.b);
    cairo_stroke(cr);
}

// A point on the cubic curve p0 c1 c2 p1 at t.
struct CurvePoint {
    // The direction is the raw derivative, not a unit vector; fillTrunk divides by its length.
    double x, y, dx, dy;  // the point and the direction of travel
};
// c holds four x, y pairs: start, two control points, end. b weights the position and d the
// direction. At t = 0.5, b is 0.125, 0.375, 0.375, 0.125 and d is -0.75, -0.75, 0.75, 0.75; b sums
// to 1 and d to 0 for any t.
CurvePoint onCurve(const double (&c)[8], double t) {
    const double u = 1 - t;
    const double b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
    const double d[4] = {-3 * u * u, 3 * u * u - 6 * u * t, 6 * u * t - 3 * t * t, 3 * t * t};
    CurvePoint pt{0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        pt.x += b[i] * c[2 * i], pt.y += b[i] * c[2 * i + 1];
        pt.dx += d[i] * c[2 * i], pt.dy += d[i] * c[2 * i + 1];
    }
    return pt;
}

// A trunk along a curve, `foot` wide at its start and `top` wide at its end.
void fillTrunk(Painter& p, const double (&centre)[8], double foot, double top, Rgba bark) {
    constexpr int kSteps = 24;
    // 25 points for each side, two numbers per point, 100 in all.
    double outline[4 * (kSteps + 1)];
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        const CurvePoint c = onCurve(centre, t);
        // The width runs evenly from foot to top. The division needs a direction at each step, so
        // the first control point must differ from the start and the second from the end.
        const double length = std::hypot(c.dx, c.dy), half = (foot + (top - foot) * t) / 2;
        const double nx = -c.dy / length * half, ny = c.dx / length * half;
        // One side fills the array from the front and the other from the back: step 0 writes
        // points 0 and 49, step 24 writes points 24 and 25. The outline thus goes up one side and
        // down the other without crossing itself.
        outline[2 * i] = c.x + nx, outline[2 * i + 1] = c.y + ny;
        outline[4 * kSteps + 2 - 2 * i] = c.x - nx, outline[4 * kSteps + 3 - 2 * i] = c.y - ny;
    }
    p.polygon(outline, 2 * (kSteps + 1), bark, 1.8);
}

void drawTree(Painter& p) {
    // 250 x 200, the foot at the bottom centre. A bird perched behind one of the night forest's trees
    // may stand anywhere across its middle, from 43 points above the foot (54 right of x 100) to 166, so
    // nothing is drawn there but the trunk, which leans to the right edge below that band and climbs
    // along it to the canopy. The limbs spread low, where the birds in front stand, and the canopy is a
    // flat band above every bird.
    const Rgba bark = hex(0x5a4038), leaves = hex(0x2f5a46);
    const double limbs[][3] = {{180, 112, 4.5}, {167, 96, 3.5}};  // height, reach, width
    for (const auto& limb : limbs) {
        const double y = limb[0], reach = limb[1];
        // Mirrors the limb about the foot at x 125; a reach of 112 puts its ends at 13 and 237.
        for (int side = -1; side <= 1; side += 2) {
            const double endX = 125 + side * reach;
            strokeBranch(p, 125, y + 4, 125 + side * reach * 0.4, y + 2, 125 + side * reach * 0.7, y, endX,
                         y - 4, limb[2], bark);
            p.ellipse(endX - side * 4, y - 5, 5, 2.5, leaves.shade(1.1), 1);
            p.ellipse(endX - side * 12, y - 1, 4, 2, leaves.shade(1.1), 1);
        }
    }
    // Two pieces make the trunk. The first narrows from 26 to 12 and ends upright at y 148; the
    // second starts at 150 with the same width and direction, so the overlap hides the joint.
    // Change the two together.
    const double trunk[] = {125, 200, 129, 170, 236, 180, 236, 148};
    fillTrunk(p, trunk, 26, 12, bark);
    const double upper[] = {236, 150, 236, 110, 237, 60, 237, 22};
    fillTrunk(p, upper, 12, 8, bark);
    p.line(234, 146, 234.5, 40, bark.shade(1.3), 1.5);
    // The canopy's branch goes before the crowns so that the leaves cover it.
    strokeBranch(p, 237, 30, 200, 27, 120, 28, 40, 22, 3, bark);
    // Centre x, centre y and the two radii. Centres are at most 48 apart with radii of 27 to 30,
    // so neighbours overlap into one band, and the outer crowns stay within the 250 wide picture.
    const double crowns[][4] = {
        {32, 17, 30, 12}, {80, 15, 30, 13}, {128, 16, 30, 13}, {176, 15, 30, 13}, {222, 17, 27, 13}};
    for (const auto& c : crowns) p.ellipse(c[0], c[1], c[2], c[3], leaves, 1.8);
    for (const auto& c : crowns)
        p.ellipse(c[0] - c[2] * 0.3, c[1] - c[3] * 0.4, c[2] * 0.35, c[3] * 0.25, leaves.shade(1.3), 0);
}

// What a and b colour depends on the kind: seed and stripe for 0, rind and flesh for 2, body and
// rim for 5.
struct FoodLook {
    Rgba a, b;
    int kind;  // 0 seeds, 1 grains, 2 fruit halves, 3 bread, 4 apple, 5 worms, 6 nuts, 7 nectar, 8 crickets,
               // 9 suet
};

// Tests run in order and the first match decides, so a name that holds words of two groups takes
// the earlier one. Moving a line can change the picture of an existing food.
FoodLook foodLook(const std::string& name, int number) {
    const auto has = [&](const char* s) { return name.find(s) != std::string::npos; };
    if (has("ヒマワリ")) return {hex(0x4a3a34), hex(0xf2ece0), 0};
    if (has("アワ") || has("ヒエ") || has("キビ") || has("米") || has("穀"))
        return {hex(0xf2d06a), hex(0xe0b04a), 1};
    if (has("ミカン") || has("柿") || has("カキ")) return {hex(0xf59a3c), hex(0xfcd28a), 2};
    if (has("パン")) return {hex(0xe8b06a), hex(0xf8e2b0), 3};
    if (has("リンゴ")) return {hex(0xe8604c), hex(0xfbf0c8), 4};
    if (has("ワーム") || has("虫")) return {hex(0xd8a86a), hex(0xb88a4a), 5};
    if (has("実") || has("ナッツ") || has("どんぐり")) return {hex(0xa0522d), hex(0xe05a6a), 6};
    if (has("蜜") || has("花")) return {hex(0xf7cf4a), hex(0xf28aa8), 7};
    if (has("コオロギ") || has("バッタ")) return {hex(0x6a4a2a), hex(0x3a2a1a), 8};
    if (has("脂")) return {hex(0xfff6e0), hex(0xe8d8b8), 9};
    // Unrecognised names take turns through the first four kinds by number, so food 5 gets seeds
    // again. The number must be at least 1, as 0 would index before the array.
    const FoodLook cycle[] = {{hex(0x4a3a34), hex(0xf2ece0), 0},
                              {hex(0xf2d06a), hex(0xe0b04a), 1},
                              {hex(0xf59a3c), hex(0xfcd28a), 2},
                              {hex(0xe8b06a), hex(0xf8e2b0), 3}};
    return cycle[(number - 1) % 4];
}

void drawFood(Painter& p, double w, double h, const FoodLook& f) {
    // A shallow wooden dish on the ground with the food heaped on it; the bottom edge is the ground.
    const double dishTop = h - 12;
    // Seeded by kind, so the arrangement depends on the sort of food and not on its number.
    Scatter s(f.kind * 7 + 3);
    cairo_t* cr = p.cr();
    const double cx = w / 2;
    switch (f.kind) {
        case 0:
        case 1:
        case 6: {
            // A solid mound behind the pieces fills the gaps that 26 scattered ones would leave.
            p.ellipse(cx, dishTop + 1, w * 0.38, (h - 12) * 0.7, f.a.shade(f.kind == 1 ? 1.0 : 0.9), 1.4);
            for (int i = 0; i < 26; ++i) {
                const double x = cx + s.range(-w * 0.34, w * 0.34);
                // The highest spot allowed falls with the distance from the middle, which shapes a
                // heap. For h = 32 it is 18 above the base at the centre and 1 at the edge. x
                // strays by 0.34 w at most, less than the 0.36 w divisor, so the limit stays
                // positive.
                const double y = dishTop + 2 - s.range(0, (h - 14) * (1 - std::abs(x - cx) / (w * 0.36)));
                if (f.kind == 0) {
                    p.save();
                    p.translate(x, y);
                    p.rotate(s.range(-60, 60));
                    p.ellipse(0, 0, 2.2, 4.2, f.a, 0.8);
                    p.line(0, -3, 0, 3, f.b, 0.9);
                    p.restore();
                } else if (f.kind == 1) {
                    p.circle(x, y, 2.2, f.a.shade(s.range(0.9, 1.15)), 0.7);
                } else {
                    p.circle(x, y, 3.4, (i % 3 == 0) ? f.b : f.a, 0.9);
                }
            }
            break;
        }
        case 2:
        case 4: {
            for (int i = 0; i < 2; ++i) {
                const double x = cx + (i == 0 ? -w * 0.17 : w * 0.17);
                cairo_new_path(cr);
                // With y pointing down, the arc from pi to 2 pi is the upper half, so each fruit
                // half rests its flat side on the dish.
                cairo_arc(cr, x, dishTop + 1, w * 0.16, 3.14159265, 2 * 3.14159265);
                cairo_close_path(cr);
                p.fillOutlined(f.a, 1.4);
                cairo_new_path(cr);
                // A smaller half in the second colour leaves a rind 0.04 w thick.
                cairo_arc(cr, x, dishTop + 1, w * 0.12, 3.14159265, 2 * 3.14159265);
                cairo_close_path(cr);
                p.fillOutlined(f.b, 0);
                if (f.kind == 2)
                    for (int k = 0; k < 5; ++k) {
                        // Five dividing lines at the middles of five equal slices, 18, 54, 90, 126
                        // and 162 degrees along the arc. Their length of 0.11 w keeps them inside
                        // the flesh.
                        const double a = 3.14159265 + (k + 0.5) * 3.14159265 / 5;
                        p.line(x, dishTop + 1, x + w * 0.11 * std::cos(a),
                               dishTop + 1 + w * 0.11 * std::sin(a), f.a.shade(1.1), 0.8);
                    }
                else
                    p.ellipse(x, dishTop - 3, 1.4, 2.4, hex(0x4a3a34), 0);
            }
            break;
        }
        case 3: {
            for (int i = 0; i < 7; ++i) {
                // The upper limit h - 18 must not fall below 2, so the picture has to be at least
                // 20 high; those made here are 30 or more.
                const double x = cx + s.range(-w * 0.3, w * 0.3), y = dishTop - s.range(2, h - 18);
                p.roundRect(x - 6, y - 4, 12, 9, 3, f.a, 1.2);
                p.roundRect(x - 4, y - 2, 8, 5, 2, f.b, 0);
            }
            break;
        }
        case 5: {
            for (int i = 0; i < 8; ++i) {
                // A worm reaches 12 to the right of x, so the range stops earlier on that side.
                const double x = cx + s.range(-w * 0.3, w * 0.26), y = dishTop - s.range(1, h - 18);
                cairo_new_path(cr);
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + 4, y - 5, x + 8, y + 4, x + 12, y - 1);
                cairo_set_line_width(cr, 3.6);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_source_rgb(cr, f.b.r, f.b.g, f.b.b);
                cairo_stroke_preserve(cr);
                cairo_set_line_width(cr, 2.4);
                cairo_set_source_rgb(cr, f.a.r, f.a.g, f.a.b);
                cairo_stroke(cr);
            }
            break;
        }
        case 8: {
            for (int i = 0; i < 5; ++i) {
                // i - 2 spreads five insects evenly about the middle, and odd ones sit 5 higher.
                const double x = cx + (i - 2) * w * 0.15, y = dishTop - 3 - (i % 2) * 5;
                // Legs come before the body, which covers where they join.
                p.line(x - 5, y + 1, x - 9, y - 5, f.b, 1.0);
                p.line(x + 3, y + 1, x + 8, y - 6, f.b, 1.0);
                p.ellipse(x, y, 6, 3, f.a, 1.0);
                p.circle(x - 6, y - 1, 2.2, f.b, 0);
            }
            break;
        }
        case 9: {
            p.roundRect(cx - w * 0.3, dishTop - h * 0.6, w * 0.6, h * 0.6, 4, f.a, 1.6);
            // Four upright cords split the block into five equal parts; with the level one below
            // they form a net.
            for (int i = 1; i < 5; ++i) {
                p.line(cx - w * 0.3 + w * 0.12 * i, dishTop - h * 0.6, cx - w * 0.3 + w * 0.12 * i, dishTop,
                       f.b, 1.0);
            }
            p.line(cx - w * 0.3, dishTop - h * 0.3, cx + w * 0.3, dishTop - h * 0.3, f.b, 1.0);
            break;
        }
        // Kind 7 arrives here: a pale jar, a narrower filling in the first colour, and a flower on
        // each side in the second.
        default: {
            p.roundRect(cx - w * 0.18, dishTop - h * 0.55, w * 0.36, h * 0.55, 6, hex(0xfff6e0, 0.9), 1.4);
            p.roundRect(cx - w * 0.16, dishTop - h * 0.32, w * 0.32, h * 0.3, 5, f.a, 0);
            paintFlower(p, cx - w * 0.3, dishTop - 6, 4, f.b);
            paintFlower(p, cx + w * 0.3, dishTop - 6, 4, f.b);
            break;
        }
    }
    // The dish itself, in front.
    p.ellipse(cx, h - 7, w / 2 - 1.5, 6, pal::kWood, 1.6);
    p.ellipse(cx, h - 9, w / 2 - 5, 3, pal::kWood.shade(1.2), 0);
}

void drawStone(Painter& p, double w, double h, bool broken) {
    const Rgba c = hex(0xa8a4a0);
    if (!broken) {
        // Corners are fractions of the size, so one outline serves both stones. The base stops at
        // h - 1 to leave room for the outline.
        const double pts[] = {w * 0.08, h - 1,    w * 0.02, h * 0.55, w * 0.25, h * 0.12,
                              w * 0.6,  h * 0.04, w * 0.9,  h * 0.3,  w * 0.98, h - 1};
        p.polygon(pts, 6, c, 1.8);
        p.ellipse(w * 0.4, h * 0.3, w * 0.14, h * 0.08, c.shade(1.35), 0);
        p.line(w * 0.55, h * 0.45, w * 0.7, h * 0.7, c.shade(0.7), 1.2);
        return;
    }
    // Centre x, centre y and half sizes, as fractions of the picture. The three lower pieces reach
    // the bottom edge and the other two lie on top of them.
    const double pieces[][4] = {{0.2, 0.8, 0.18, 0.2},
                                {0.5, 0.85, 0.22, 0.15},
                                {0.8, 0.8, 0.17, 0.2},
                                {0.35, 0.55, 0.12, 0.12},
                                {0.65, 0.55, 0.1, 0.12}};
    for (const auto& q : pieces) {
        const double x = w * q[0], y = h * q[1], rx = w * q[2], ry = h * q[3];
        // Uneven offsets make the top narrower than the base and slightly slanted, so a piece does
        // not look like a box.
        const double pts[] = {x - rx,       y + ry,       x - rx * 0.6, y - ry,
                              x + rx * 0.7, y - ry * 0.8, x + rx,       y + ry};
        p.polygon(pts, 4, c, 1.4);
    }
    p.star(w * 0.5, h * 0.25, 5, 2, pal::kYellow, 1.0);
}

void drawGrass(Painter& p, double w, double h, bool cut) {
    const Rgba c = hex(0x5a9a3a);
    Scatter s(cut ? 3 : 4);
    // Tips start here and vary by up to 0.2 h downwards. For h = 52, standing blades end at y 2 to
    // 12 and cut ones at 37 to 48.
    const double top = cut ? h * 0.72 : h * 0.04;
    for (int i = 0; i < 14; ++i) {
        const double x = w * (0.06 + 0.88 * i / 13.0);
        const double tipY = top + s.range(0, h * 0.2);
        const double lean = s.range(-8, 8);
        // The lean moves just the tip, so the roots stay in an even row.
        const double pts[] = {x - 4, h - 1, x + lean, tipY, x + 4, h - 1};
        p.polygon(pts, 3, c.shade(s.range(0.85, 1.15)), 1.2);
    }
    // Short strokes near the ground stand for the cut blades lying about.
    if (cut)
        for (int i = 0; i < 5; ++i)
            p.line(s.range(5, w - 5), h - 3, s.range(5, w - 5), h - 6, c.shade(1.2), 2);
}

void drawHammer(Painter& p, double w, double h, Rgba head) {
    p.save();
    // The origin moves to the middle, so the parts below use offsets from it and the tilt turns
    // the whole hammer in place.
    p.translate(w / 2, h / 2);
    p.rotate(-20);
    // The handle starts at -0.2 h and the head ends at -0.15 h, so the head, drawn later, covers
    // the joint.
    p.roundRect(-w * 0.07, -h * 0.2, w * 0.14, h * 0.68, w * 0.06, pal::kWood, 1.6);
    p.roundRect(-w * 0.4, -h * 0.45, w * 0.8, h * 0.3, w * 0.08, head, 1.8);
    p.roundRect(-w * 0.34, -h * 0.42, w * 0.3, h * 0.08, 2, head.shade(1.35), 0);
    p.restore();
}

void drawSickle(Painter& p, double w, double h) {
    p.save();
    p.translate(w * 0.4, h * 0.55);
    p.rotate(-15);
    p.roundRect(-3, 0, 7, h * 0.45, 3, pal::kWood, 1.5);
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, -2, 2);
    // The outer edge sweeps out to the tip, and the next curve returns along the inner edge to the
    // handle. The space between them is the blade.
    cairo_curve_to(cr, -4, -h * 0.45, w * 0.55, -h * 0.5, w * 0.55, -h * 0.05);
    cairo_curve_to(cr, w * 0.4, -h * 0.35, 6, -h * 0.3, 5, 2);
    cairo_close_path(cr);
    p.fillOutlined(hex(0xd8dce4), 1.6);
    p.restore();
}

}  // namespace

// The dish is drawn at 72 by 32 and then scaled, because drawFood uses fixed distances that would
// look wrong at other sizes. One factor for both directions keeps its shape: a 50 by 24 box gives
// 0.694, a dish 22.2 high and 0.9 of space above and below.
void drawFoodIcon(Painter& p, double w, double h, const std::string& name, int number) {
    const double fw = 72, fh = 32;
    const double s = std::min(w / fw, h / fh);
    p.save();
    p.translate((w - fw * s) / 2, (h - fh * s) / 2);
    p.scale(s, s);
    drawFood(p, fw, fh, foodLook(name, number));
    p.restore();
}

void drawToolIcon(Painter& p, double w, double h, int tool) {
    // Tools are drawn in the largest square that fits, centred in the box, so they are not
    // stretched.
    const double m = std::min(w, h);
    p.save();
    p.translate((w - m) / 2, (h - m) / 2);
    switch (tool) {
        case 1:
            p.roundRect(m * 0.2, m * 0.3, m * 0.6, m * 0.55, m * 0.12, hex(0xf2e6ff), 1.6);
            p.roundRect(m * 0.3, m * 0.15, m * 0.4, m * 0.2, m * 0.05, hex(0xb06ad8), 1.4);
            for (int i = 0; i < 4; ++i)
                p.circle(m * (0.35 + 0.1 * i), m * (0.55 + 0.08 * (i % 2)), m * 0.07, hex(0xb06ad8), 0.8);
            p.star(m * 0.75, m * 0.25, m * 0.12, m * 0.05, pal::kYellow, 1.0);
            break;
        case 2:
            drawHourglass(p, m / 2, m / 2, m * 0.85, hex(0xf2d06a));
            break;
        case 3:
            drawHourglass(p, m / 2, m / 2, m * 0.85, hex(0x9ad0f0));
            drawArrowRight(p, m * 0.4, m * 0.3, pal::kBlue);
            break;
        case 4:
            // A key: ring, hole, shaft and two teeth of different lengths.
            p.circle(m * 0.32, m * 0.35, m * 0.2, pal::kGold, 1.8);
            p.circle(m * 0.32, m * 0.35, m * 0.08, hex(0xffffff), 1.0);
            p.roundRect(m * 0.45, m * 0.3, m * 0.45, m * 0.1, 2, pal::kGold, 1.4);
            p.roundRect(m * 0.75, m * 0.38, m * 0.08, m * 0.16, 2, pal::kGold, 1.2);
            p.roundRect(m * 0.62, m * 0.38, m * 0.08, m * 0.12, 2, pal::kGold, 1.2);
            break;
        case 5:
            drawHammer(p, m, m, hex(0xa0a8b8));
            break;
        case 6:
            drawHammer(p, m, m, hex(0x707888));
            break;
        // Any number outside 1 to 6 shows the sickle.
        default:
            drawSickle(p, m, m);
            break;
    }
    p.restore();
}

void addFieldArt(Catalogue& out, const ContentData& data) {
    for (int area = 1; area <= 6; ++area) {
        char name[32];
        std::snprintf(name, sizeof name, "bg%02d_01.png", area);
        addFile(out, Side::Server, name, kFieldW, kFieldH, [area](Painter& p) { drawField(p, area); });
    }
    addFrame(out, "parts2", "tree.png", 250, 200, drawTree);
    for (size_t i = 0; i < data.foodNames.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // The look is worked out now and captured by value, so the callback does not depend on
        // data.
        const FoodLook look = foodLook(data.foodNames[i], number);
        // Sizes vary slightly with the number: widths 70, 74 or 78 and heights 30 or 34. Food 5 is
        // 78 by 34.
        const double w = 70 + (number % 3) * 4, h = 30 + (number % 2) * 4;
        char name[32];
        std::snprintf(name, sizeof name, "food%02d.png", number);
        addFrame(out, "parts2", name, w, h, [w, h, look](Painter& p) { drawFood(p, w, h, look); });
    }
    addFrame(out, "parts2", "pellet.png", 18, 18, [](Painter& p) {
        p.circle(9, 9, 7.5, hex(0xb06ad8), 1.4);
        p.circle(6.5, 6.5, 2.5, hex(0xffffff, 0.7), 0);
    });
    addFrame(out, "parts2", "fether.png", 26, 40, [](Painter& p) { drawFeather(p, 26, 40); });
    addFrame(out, "parts2", "egg.png", 30, 38,
             [](Painter& p) { drawEggShape(p, 30, 38, hex(0xfff3d8), hex(0xf2b860)); });
    addFrame(out, "parts2", "heart.png", 26, 24, [](Painter& p) {
        p.roundRect(1, 1, 24, 20, 9, hex(0xffffff), 1.2);
        p.heart(13, 11.5, 13, pal::kPink, 1.0);
    });
    addFrame(out, "parts2", "dislike.png", 26, 24, [](Painter& p) {
        p.roundRect(1, 1, 24, 20, 9, hex(0xffffff), 1.2);
        p.line(8, 5, 18, 17, pal::kBlue, 3);
        p.line(18, 5, 8, 17, pal::kBlue, 3);
    });
    for (int k = 1; k <= 2; ++k)
        addFrame(out, "parts2", "kurukuru" + std::to_string(k) + ".png", 40, 18, [k](Painter& p) {
            // The fill has an alpha of 0, so just the outline of the ring shows.
            p.ellipse(20, 10, 17, 6, hex(0xffffff, 0), 1.2);
            for (int i = 0; i < 3; ++i) {
                // Three stars stand 120 degrees apart; the second picture turns them by 60, midway
                // between the places in the first. The unequal radii flatten the circle as if seen
                // from the side.
                const double a = (i * 120 + (k == 1 ? 0 : 60)) * 3.14159265 / 180;
                p.star(20 + 16 * std::cos(a), 10 + 5.5 * std::sin(a), 4.5, 2, pal::kYellow, 1.0);
            }
        });
    addFrame(out, "parts2", "status_mini.png", 100, 70, [](Painter& p) {
        p.roundRect(1, 1, 98, 60, 10, hex(0xfff8ea, 0.95), 1.6);
        // The tail has no outline and overlaps the lower border of the box, which opens it there.
        // The two lines then redraw the tail's slanted sides.
        const double tip[] = {42, 60, 58, 60, 50, 69};
        p.polygon(tip, 3, hex(0xfff8ea, 0.95), 0);
        p.line(43, 61, 50, 68, pal::kBrown, 1.4);
        p.line(57, 61, 50, 68, pal::kBrown, 1.4);
    });
    addFrame(out, "parts2", "status_hatena.png", 22, 22, [](Painter& p) {
        p.circle(11, 11, 10, pal::kGrey, 1.4);
        p.text("?", 11, 11, 15, hex(0xffffff), 0, false);
    });
    // Each stone's whole and broken pictures share one size, so one can replace the other without
    // a shift.
    const double stoneSizes[][2] = {{44, 32}, {74, 52}};
    for (int k = 1; k <= 2; ++k) {
        const double w = stoneSizes[k - 1][0], h = stoneSizes[k - 1][1];
        addFrame(out, "parts2", "stone" + std::to_string(k) + ".png", w, h,
                 [w, h](Painter& p) { drawStone(p, w, h, false); });
        addFrame(out, "parts2", "stone" + std::to_string(k) + "_2.png", w, h,
                 [w, h](Painter& p) { drawStone(p, w, h, true); });
    }
    addFrame(out, "parts2", "grass.png", 64, 52, [](Painter& p) { drawGrass(p, 64, 52, false); });
    addFrame(out, "parts2", "grass2.png", 64, 52, [](Painter& p) { drawGrass(p, 64, 52, true); });
    addFrame(out, "parts2", "hammer1.png", 40, 48, [](Painter& p) { drawHammer(p, 40, 48, hex(0xa0a8b8)); });
    addFrame(out, "parts2", "hammer2.png", 56, 64, [](Painter& p) { drawHammer(p, 56, 64, hex(0x707888)); });
    addFrame(out, "parts2", "kama.png", 44, 52, [](Painter& p) { drawSickle(p, 44, 52); });
}

}  // namespace artgen
