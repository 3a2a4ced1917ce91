/*
 * Draws the pictures of the stage selection: a background view and a small icon for each of six
 * areas, then stage icons, stars, badges, medals and arrow buttons. addMapArt registers each
 * picture in the catalogue under a name and size, with a closure that paints it; the helpers above
 * it hold the drawings that vary by area or state. What varies is captured by value, so a closure
 * does not depend on loop variables or on the content data staying alive. Stage places have y
 * running up and painting has y running down, so roadPath and nearRoad both flip y against the
 * view height.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/artgen/ArtCatalogue.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {

constexpr double kViewW = 640, kViewH = 568;

// The road through the stage places (y up), as a smooth curve that runs off both edges.
void roadPath(cairo_t* cr, std::vector<std::pair<double, double>> places) {
    // A curve needs two places or more; with fewer, a fixed road of five points across the whole
    // width is used.
    if (places.size() < 2) places = {{0, 188}, {160, 230}, {320, 188}, {480, 230}, {640, 200}};
    std::vector<std::pair<double, double>> pts;
    for (const auto& [x, y] : places) pts.push_back({x, kViewH - y});
    // Each end gets a level run of 60 beyond its outermost place. Places at x 0 and 640 give a
    // road from -60 to 700, which puts the round line caps outside the picture.
    pts.insert(pts.begin(), {pts.front().first - 60, pts.front().second});
    pts.push_back({pts.back().first + 60, pts.back().second});
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0].first, pts[0].second);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // At either end the missing neighbour is replaced by the end point itself, so no index
        // leaves the list.
        const auto& p0 = pts[i > 0 ? i - 1 : i];
        const auto& p1 = pts[i];
        const auto& p2 = pts[i + 1];
        const auto& p3 = pts[i + 2 < pts.size() ? i + 2 : i + 1];
        // A Catmull-Rom segment written as a Bezier curve: the tangent at a point follows the line
        // between its two neighbours, so segments join without a kink. For the fixed road the
        // first segment runs from (-60, 380) to (0, 380) with the next point at (160, 338), which
        // gives the control points (-50, 380) and about (-36.7, 387).
        cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                       p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6,
                       p2.first, p2.second);
    }
}

// Measures to the stage places, not to the curve between them: a spot counts as near when it lies
// less than 50 away both across and down, that is, inside a square of 100 around a place. Here x
// and y are in picture coordinates, with y running down.
bool nearRoad(const std::vector<std::pair<double, double>>& places, double x, double y) {
    for (const auto& [px, py] : places)
        if (std::abs(px - x) < 50 && std::abs((kViewH - py) - y) < 50) return true;
    return false;
}

// Paints from back to front: sky, moon or clouds, hills, ground, road, then scenery. The seeds are
// multiples of the area number, so each area has its own arrangement.
void drawAreaView(Painter& p, int area, const std::vector<std::pair<double, double>>& places) {
    const Theme t = areaTheme(area);
    paintSky(p, t, kViewW, 130);
    if (t.night)
        paintMoonAndStars(p, kViewW, 120, area * 13);
    else
        for (int i = 0; i < 4; ++i) paintCloud(p, 80 + i * 160, 40 + (i % 2) * 25, 14);
    paintHills(p, t, kViewW, 60, 80, area * 19);
    paintGround(p, t, kViewW, 130, kViewH, area * 23);
    // A winding road through the stage icons.
    cairo_t* cr = p.cr();
    const Rgba road = area == 6 ? hex(0x5a6a5a) : hex(0xecd9a8);
    roadPath(cr, places);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 34);
    cairo_set_source_rgba(cr, road.r * 0.8, road.g * 0.8, road.b * 0.8, 0.5);
    cairo_stroke(cr);
    // The stroke above used up the path, so it is built again. The 28 wide road over the 34 wide
    // darker one leaves an edge of 3 on each side.
    roadPath(cr, places);
    cairo_set_line_width(cr, 28);
    cairo_set_source_rgba(cr, road.r, road.g, road.b, 0.95);
    cairo_stroke(cr);
    Scatter s(area * 7);
    // Scenery away from the road, drawn back to front.
    std::vector<std::array<double, 3>> spots;
    for (int i = 0; i < 40; ++i) {
        // All three numbers are drawn before the test, so a rejected spot uses up as many as an
        // accepted one and moving a stage place does not shift the spots that follow.
        const double x = s.range(10, kViewW - 10), y = s.range(150, 560), size = s.range(0, 1);
        if (!nearRoad(places, x, y)) spots.push_back({y, x, size});
    }
    std::sort(spots.begin(), spots.end());
    for (const auto& [y, x, size] : spots) {
        if (area == 6 || area == 4 || area == 2)
            paintTreeShape(p, x, y, 36 + 24 * size, t.far.shade(0.9), t.night);
        else
            paintBush(p, x, y, 12 + 8 * size, t.groundDark);
    }
}

void drawAreaIcon(Painter& p, int area, const std::string& name) {
    const Theme t = areaTheme(area);
    // The panel fills the whole icon. The scene shows only through a rounded window of 104 by 40
    // at (8, 8), and the clip must be lifted again before the name is written, since that sits
    // below the window's lower edge at y 48.
    p.panel(0, 0, 120, 72, hex(0xffffff), pal::kWood);
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    p.roundRectPath(8, 8, 104, 40, 8);
    cairo_clip(cr);
    paintSky(p, t, 120, 48);
    paintHills(p, t, 120, 14, 30, area * 3);
    p.roundRect(0, 38, 120, 12, 0, t.ground, 0);
    if (t.night) p.circle(94, 20, 6, hex(0xfff2b0), 0.8);
    cairo_restore(cr);
    p.text(name, 60, 56.5, 13, pal::kInk, 96);
}

// An ordinary stage icon carries its number 12 pt below the centre (14 pt bold), so its mark keeps to
// the face above y 23 of 40; the last stage has no number and keeps the whole face.
void drawStageIcon(Painter& p, double w, double h, Rgba c, int state, bool last) {
    // The margin of 2 leaves room for the outline and the shadow. At a size of 40 the radius is
    // 18, so the shadow, set 1.5 lower, ends at y 39.5.
    const double r = w / 2 - 2;
    p.circle(w / 2, h / 2 + 1.5, r, hex(0x000000, 0.18), 0);
    p.circle(w / 2, h / 2, r, c, 2.0);
    p.circle(w / 2 - r * 0.3, h / 2 - r * 0.35, r * 0.25, hex(0xffffff, 0.45), 0);
    // The mark's box: left, top, width, height.
    const double mx = last ? 0 : w * 0.25, my = last ? 0 : h * 0.1;
    // For an ordinary icon of 40 the box starts at (10, 4) and is 20 wide and 18.8 high, so it
    // ends at y 22.8, just above the number.
    const double mw = last ? w : w * 0.5, mh = last ? h : h * 0.47;
    p.save();
    p.translate(mx, my);
    if (state == 0) {
        const double lw = last ? mw * 0.4 : mw * 0.7, lh = last ? mh * 0.46 : mh * 0.85;
        p.translate((mw - lw) / 2, last ? mh * 0.26 : mh * 0.08);
        drawLock(p, lw, lh);
    } else if (state == 2) {
        const double outer = last ? r * 0.6 : mh * 0.5;
        // A five-pointed star reaches its full radius upwards but only about 0.81 of it downwards;
        // lowering it by a tenth of the radius centres it in the small box.
        p.star(mw / 2, mh / 2 + (last ? 0 : outer * 0.1), outer, outer * 0.43, pal::kYellow, 1.4);
    } else {
        drawGenericBird(p, mw, mh, hex(0xffffff));
    }
    p.restore();
    // Drawn after the restore, so it is placed in the icon's own coordinates; its tip touches the
    // top edge.
    if (last) p.star(w / 2, 6, 6, 2.6, pal::kGold, 1.2);
}

void drawMissionStar(Painter& p, int star, int state) {
    // Only state 1 lights the star; any other value gives the pale one.
    const bool lit = state == 1;
    p.circle(20, 20, 18, lit ? hex(0xfff0b0) : hex(0xe6e0d8), 1.6);
    p.star(20, 20, 14, 6, lit ? pal::kGold : pal::kGrey, 1.6);
    p.text(std::to_string(star), 20, 21, 10, lit ? pal::kInk : hex(0xffffff));
}

}  // namespace

void addMapArt(Catalogue& out, const ContentData& data) {
    for (int area = 1; area <= 6; ++area) {
        char name[40];
        std::snprintf(name, sizeof name, "bg_stageselect%02d.png", area);
        // Areas count from 1 and the content lists from 0, so both lists must have entries for 0
        // to 5.
        const auto places = data.stagePlaces[area - 1];
        addFile(out, Side::Server, name, kViewW, kViewH,
                [area, places](Painter& p) { drawAreaView(p, area, places); });
        std::snprintf(name, sizeof name, "icon_stage%02d.png", area);
        const std::string areaName = data.areaNames[area - 1];
        addFrame(out, "parts", name, 120, 72,
                 [area, areaName](Painter& p) { drawAreaIcon(p, area, areaName); });
    }
    // The order of these names is the state number that drawStageIcon tests: 0 draws the lock, 1
    // the bird and 2 the star. The colours below follow the same order.
    const char* states[] = {"lock", "unlock", "clear"};
    const Rgba colours[] = {pal::kGrey, pal::kOrange, pal::kGreen};
    for (int s = 0; s < 3; ++s) {
        const Rgba c = colours[s];
        addFrame(out, "parts", std::string("stageicon_") + states[s] + ".png", 40, 40,
                 [c, s](Painter& p) { drawStageIcon(p, 40, 40, c, s, false); });
        // A locked last stage stays grey like the others; its other two states are both red and
        // differ only in their mark.
        addFrame(out, "parts", std::string("laststageicon_") + states[s] + ".png", 56, 56,
                 [c, s](Painter& p) { drawStageIcon(p, 56, 56, s == 0 ? c : pal::kRed, s, true); });
    }
    addFrame(out, "parts", "gate.png", 50, 50, [](Painter& p) {
        p.roundRect(4, 14, 8, 34, 3, pal::kWoodDark, 1.4);
        p.roundRect(38, 14, 8, 34, 3, pal::kWoodDark, 1.4);
        p.roundRect(1, 8, 48, 8, 4, pal::kRed, 1.6);
        p.roundRect(4, 20, 42, 5, 2, pal::kRed, 1.2);
        p.text("門", 25, 35, 14, pal::kInk);
    });
    addFrame(out, "parts", "stageicon_base.png", 46, 16,
             [](Painter& p) { p.ellipse(23, 8, 21, 6.5, hex(0x000000, 0.2), 0); });
    // The star row of the first stage (55, 194) lies 28 below its icon, just above the back button at
    // (26, 139): stars of 14 and a button of 38 keep a point apart.
    addFrame(out, "parts", "stageicon_star1.png", 14, 14,
             [](Painter& p) { p.star(7, 7.5, 6.6, 2.8, pal::kGold, 1.1); });
    // Same shape and size as stageicon_star1, so one can replace the other without a jump.
    addFrame(out, "parts", "stageicon_star2.png", 14, 14,
             [](Painter& p) { p.star(7, 7.5, 6.6, 2.8, hex(0xd8d0c8), 1.1); });
    addFrame(out, "parts", "stageicon_food.png", 26, 20, [](Painter& p) {
        p.ellipse(13, 14, 12, 5, pal::kWood, 1.4);
        p.circle(9, 9, 3.5, hex(0x4a3a34), 0.8);
        p.circle(15, 8, 3.5, hex(0xf2d06a), 0.8);
        p.circle(18, 11, 3, hex(0x4a3a34), 0.8);
    });
    addFrame(out, "parts", "stageicon_nofood.png", 26, 20,
             [](Painter& p) { p.ellipse(13, 14, 12, 5, pal::kWood, 1.4); });
    addFrame(out, "parts", "stage_step1.png", 8, 8,
             [](Painter& p) { p.circle(4, 4, 3.2, hex(0xd8d0c8), 1.0); });
    addFrame(out, "parts", "stage_step2.png", 8, 8,
             [](Painter& p) { p.circle(4, 4, 3.2, pal::kOrange, 1.0); });
    addFrame(out, "parts", "nextarea.png", 64, 28, [](Painter& p) {
        p.roundRect(1, 1, 62, 26, 8, pal::kRed, 1.6);
        p.text("NEXT", 32, 14, 13, hex(0xffffff));
    });
    // Shown at x 280: at most 80 wide to stay on screen.
    addFrame(out, "parts", "yokoku2.png", 80, 46, [](Painter& p) {
        p.roundRect(1, 1, 78, 44, 10, hex(0xfff6e0), 1.8);
        p.text("新エリア", 40, 15, 11, pal::kInk, 68);
        p.text("近日公開！", 40, 31, 12, pal::kRed, 70);
    });
    addFrame(out, "parts", "mission_clear.png", 44, 44, [](Painter& p) {
        p.circle(22, 22, 20, pal::kRed.withAlpha(0.9), 2.0);
        // The fill is fully transparent, so only the outline shows: fillOutlined adds 0.2 to the
        // fill's alpha, which makes this a faint grey ring.
        p.circle(22, 22, 15, hex(0xffffff, 0), 1.4);
        p.text("CLEAR", 22, 22, 10, hex(0xffffff), 34);
    });
    addFrame(out, "parts", "mission_new.png", 38, 18, [](Painter& p) {
        p.roundRect(1, 1, 36, 16, 8, pal::kRed, 1.4);
        p.text("NEW", 19, 9, 10, hex(0xffffff));
    });
    addFrame(out, "parts", "stamp_clear.png", 100, 60, [](Painter& p) {
        p.save();
        p.translate(50, 30);
        // A negative angle raises the right-hand side. Turned by 12 degrees, the 88 by 40 box
        // reaches at most about 47 sideways and 29 up or down from the centre, which still fits
        // the 100 by 60 frame.
        p.rotate(-12);
        p.roundRect(-44, -20, 88, 40, 8, hex(0xffffff, 0), 3.0);
        p.roundRect(-44, -20, 88, 40, 8, hex(0xe8604c, 0.12), 0);
        p.text("CLEAR!", 0, 0, 22, pal::kRed);
        p.restore();
    });
    for (int star = 1; star <= 3; ++star)
        for (int state = 0; state <= 2; ++state) {
            char name[40];
            std::snprintf(name, sizeof name, "mission_star%d_%d.png", star, state);
            addFrame(out, "parts", name, 40, 40,
                     [star, state](Painter& p) { drawMissionStar(p, star, state); });
        }
    addFrame(out, "parts", "pict_fether.png", 40, 40, [](Painter& p) {
        p.save();
        p.translate(8, 2);
        drawFeather(p, 24, 36);
        p.restore();
    });
    addFrame(out, "parts", "pict_bird.png", 44, 40,
             [](Painter& p) { drawGenericBird(p, 44, 40, pal::kGrey); });
    const Rgba metals[] = {pal::kGold, pal::kSilver, pal::kBronze};
    for (int m = 1; m <= 3; ++m) {
        const Rgba metal = metals[m - 1];
        addFrame(out, "parts", "clearmedal" + std::to_string(m) + ".png", 44, 54,
                 [metal](Painter& p) { drawMedal(p, 44, 54, metal, nullptr); });
    }
    addFrame(out, "parts", "button_areanext.png", 50, 50, [](Painter& p) {
        p.circle(25, 25, 23, pal::kOrange, 2.0);
        p.save();
        // Centres the 36 wide arrow in the frame of 50, with 7 on every side.
        p.translate(7, 7);
        drawArrowRight(p, 36, 36, hex(0xffffff));
        p.restore();
    });
    addFrame(out, "parts", "button_areanext2.png", 50, 50, [](Painter& p) {
        p.circle(25, 25, 23, pal::kOrange, 2.0);
        p.save();
        // Mirroring sends x to 43 - x, so the arrow's span of 0 to 36 lands on 43 down to 7, the
        // same place as in button_areanext. The shift has to come before the scale.
        p.translate(43, 7);
        p.scale(-1, 1);
        drawArrowRight(p, 36, 36, hex(0xffffff));
        p.restore();
    });
}

}  // namespace artgen
