/*
 * Draws the prize icons and the egg machine with its dial, guide, tapestries and small icons, and
 * registers them as atlas frames. addPrizeArt() is the entry point: it stores one drawing function
 * per frame in the catalogue, and nothing is painted until such a function is called with a
 * Painter. The helpers above it draw into a box starting at (0, 0), and callers place them by
 * translating between save() and restore(). Shell, spot and machine colours come from tables
 * indexed by rank or level minus one.
 */
#include <cmath>
#include <cstdio>

#include "tools/artgen/ArtCatalogue.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/PieceIcons.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Shells and spots are parallel tables: entry i of both belongs to rank i + 1. Both need at least
// as many entries as addPrizeArt() has ranks, since the index is not checked.
const Rgba kEggShells[] = {hex(0xfdf8ee), hex(0x9ad0f0), hex(0x9ed88a), hex(0xf4a0b8), hex(0xf2c230)};
const Rgba kEggSpots[] = {hex(0xe8c890), hex(0x4f9fd8), hex(0x5aa24a), hex(0xe8604c), hex(0xe8883a)};
const Rgba kMachineColours[] = {hex(0xe8604c), hex(0x4f9fd8), hex(0xf2c230)};

// Two feathers, with a plate showing the amount across their lower part. An amount of zero or less
// leaves the plate out.
void drawMoney(Painter& p, double w, double h, int amount) {
    p.save();
    // Moving first and rotating second turns the feather about its own top-left corner instead of
    // the picture's.
    p.translate(w * 0.12, h * 0.08);
    p.rotate(-18);
    drawFeather(p, w * 0.42, h * 0.62);
    p.restore();
    p.save();
    p.translate(w * 0.42, h * 0.04);
    p.rotate(14);
    drawFeather(p, w * 0.42, h * 0.62);
    p.restore();
    if (amount > 0) {
        p.roundRect(w * 0.06, h * 0.66, w * 0.88, h * 0.3, h * 0.12, hex(0xffffff, 0.9), 1.2);
        p.text(std::to_string(amount), w / 2, h * 0.81, h * 0.22, pal::kRed, w * 0.8);
    }
}

void drawPrize(Painter& p, double w, double h, const Prize& prize, const ContentData& data) {
    p.circle(w / 2, h / 2, w / 2 - 1.5, hex(0xfff6e0), 1.6);
    // The icon keeps 14% clear on each side so that it sits inside the disc: a 60 point picture
    // has an inset of 8.4 and leaves 43.2 for the icon.
    const double inset = w * 0.14;
    p.save();
    p.translate(inset, inset);
    const double iw = w - 2 * inset, ih = h - 2 * inset;
    if (prize.category == "trap") {
        drawTrapIcon(p, prize.categoryNo, iw, ih);
    } else if (prize.category == "food") {
        // Food numbers count from 1 and the name list from 0. A number outside the list gives an
        // empty name, while the number itself is still passed on.
        const int n = prize.categoryNo;
        const std::string name =
            n >= 1 && n <= static_cast<int>(data.foodNames.size()) ? data.foodNames[n - 1] : "";
        drawFoodIcon(p, iw, ih, name, n);
    } else if (prize.category == "item") {
        drawToolIcon(p, iw, ih, prize.categoryNo);
    } else {
        // Any category other than the three above lands here and is shown as money with the
        // prize's sum.
        drawMoney(p, iw, ih, prize.sum);
    }
    p.restore();
}

// The machine is centred at y 150 on the screen, so a picture 540 tall reaches from below the screen up
// to y 420 and covers the hopper. Screen heights map to the picture as y = top - screen y.
void drawMachine(Painter& p, double w, double h, Rgba c) {
    // For a height of 540 top is 420, so screen y 262 becomes 158 in the picture and screen y 148
    // becomes 272.
    const double top = 150 + h / 2;
    const auto at = [&](double screenY) { return top - screenY; };
    cairo_t* cr = p.cr();
    // Glass globe over the hopper: translucent, so that the eggs behind it show.
    cairo_new_path(cr);
    p.roundRectPath(22, at(424), w - 44, at(250) - at(424), 70);
    p.fillOutlined(hex(0xe8f6ff, 0.16), 3.0, c.shade(0.7));
    p.ellipse(62, at(360), 9, 34, hex(0xffffff, 0.5), 0);
    p.ellipse(w - 60, at(300), 5, 14, hex(0xffffff, 0.4), 0);
    // Base with the dial plate on the left and the outlet on the right, where the eggs land at y 155.
    // The outlet is a hole in the base, so that a landed egg (drawn under the machine) shows in it.
    const double outletX = 186 - (160 - w / 2), outletY = at(222), outletH = at(148) - at(222);
    cairo_new_path(cr);
    // Base and outlet have to be in the same path for the hole to work. Under the even-odd rule a
    // point inside both outlines is crossed twice and stays unpainted; the default winding rule
    // would fill it, as both run the same way round.
    p.roundRectPath(8, at(262), w - 16, h - at(262) - 2, 22);
    p.roundRectPath(outletX, outletY, 102, outletH, 16);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    p.fillOutlined(c, 2.4);
    // The fill rule is part of the cairo context and would otherwise carry over to the shapes
    // drawn next.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    p.roundRect(20, at(256), w - 40, 14, 7, c.shade(1.3), 0);
    p.circle(128 - (160 - w / 2), at(234), 34, c.shade(0.8), 2.0);
    cairo_new_path(cr);
    p.roundRectPath(outletX, outletY, 102, outletH, 16);
    // A faint tint of alpha 0.12 and a dark rim mark the opening without hiding the egg behind it.
    p.fillOutlined(hex(0x3a2a2a, 0.12), 2.4, c.shade(0.6));
    p.roundRect(182 - (160 - w / 2), at(152), 110, 10, 5, c.shade(0.75), 1.6);
    p.text("ガチャ", w / 2, at(100), 30, hex(0xffffff), 0, true);
    for (int i = 0; i < 5; ++i) p.star(50 + i * 50, at(40), 8, 3.5, hex(0xffffff, 0.6), 0);
}

void drawDial(Painter& p, double w, double h, Rgba c) {
    p.circle(w / 2, h / 2, w / 2 - 2, c.shade(0.85), 2.0);
    p.circle(w / 2, h / 2, w / 2 - 7, c.shade(1.2), 1.4);
    p.roundRect(w / 2 - 5, 5, 10, h - 10, 5, hex(0xffffff), 1.6);
}

void drawTurnGuide(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    // Cairo angles grow from the x axis towards positive y, which is clockwise on screen here. The
    // arc runs from -162 to 72 degrees, a sweep of 234.
    cairo_arc(cr, w / 2, h / 2, w * 0.4, -kPi * 0.9, kPi * 0.4);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.95, 0.4, 0.3, 0.9);
    cairo_stroke(cr);
    // The arrowhead sits on the end of the arc. The arc's radius comes from the width alone, so
    // the two meet only in a square picture: at 70 by 70 the end is at about (43.7, 61.6).
    const double ax = w / 2 + w * 0.4 * std::cos(kPi * 0.4), ay = h / 2 + h * 0.4 * std::sin(kPi * 0.4);
    const double tip[] = {ax - 10, ay - 4, ax + 8, ay - 8, ax + 2, ay + 10};
    p.polygon(tip, 3, pal::kRed, 1.2);
    p.text("まわす", w / 2, h / 2, 12, pal::kRed, w * 0.7, false);
}

void drawTapestry(Painter& p, double w, double h, const char* title, Rgba c) {
    p.roundRect(2, 4, w - 4, 6, 3, pal::kWoodDark, 1.2);
    // The fourth point lies 12 points above the two lower corners and cuts the notch into the
    // cloth's bottom edge.
    const double cloth[] = {6, 8, w - 6, 8, w - 6, h - 2, w / 2, h - 14, 6, h - 2};
    p.polygon(cloth, 5, c, 1.8);
    p.roundRect(12, 30, w - 24, h * 0.42, 6, hex(0xffffff, 0.9), 1.2);
    p.text(title, w / 2, 20, 11, hex(0xffffff), w - 12, true);
}

}  // namespace

void addPrizeArt(Catalogue& out, const ContentData& data) {
    for (const Prize& prize : data.prizes) {
        char name[32];
        std::snprintf(name, sizeof name, "item%02d.png", prize.number);
        addFrame(out, "parts2", name, 60, 60,
                 [prize, data](Painter& p) { drawPrize(p, 60, 60, prize, data); });
    }
    for (int rank = 1; rank <= 5; ++rank)
        addFrame(out, "parts2", "gacha_egg" + std::to_string(rank) + ".png", 34, 44,
                 [rank](Painter& p) { drawEggShape(p, 34, 44, kEggShells[rank - 1], kEggSpots[rank - 1]); });
    for (int level = 1; level <= 3; ++level) {
        const Rgba c = kMachineColours[level - 1];
        addFrame(out, "parts2", "gacha_machine" + std::to_string(level) + ".png", 300, 540,
                 [c](Painter& p) { drawMachine(p, 300, 540, c); });
        addFrame(out, "parts2", "gacha_dial" + std::to_string(level) + ".png", 56, 56,
                 [c](Painter& p) { drawDial(p, 56, 56, c); });
    }
    addFrame(out, "parts2", "gacha_guide.png", 70, 70, [](Painter& p) { drawTurnGuide(p, 70, 70); });
    // Hung 30 points in from either edge.
    addFrame(out, "parts2", "gacha_tapestry1.png", 56, 90,
             [](Painter& p) { drawTapestry(p, 56, 90, "ランク", pal::kRed); });
    addFrame(out, "parts2", "gacha_tapestry2.png", 56, 90,
             [](Painter& p) { drawTapestry(p, 56, 90, "のこり", pal::kBlue); });
    addFrame(out, "parts", "icon_item01.png", 36, 36, [](Painter& p) { drawToolIcon(p, 36, 36, 2); });
    addFrame(out, "parts", "icon_4egg.png", 64, 40, [](Painter& p) {
        for (int i = 0; i < 4; ++i) {
            p.save();
            // Eggs 18 wide step by 15, so neighbours overlap by 3, and every second one hangs 3
            // points lower.
            p.translate(2 + i * 15, 2 + (i % 2) * 3);
            drawEggShape(p, 18, 34, kEggShells[i], kEggSpots[i]);
            p.restore();
        }
    });
    addFrame(out, "parts", "icon_dailybonus.png", 40, 40, [](Painter& p) {
        p.roundRect(4, 12, 32, 26, 4, pal::kRed, 1.6);
        p.roundRect(2, 8, 36, 8, 3, pal::kRed.shade(1.1), 1.4);
        p.roundRect(17, 8, 6, 30, 1, pal::kYellow, 0);
        p.ellipse(14, 6, 6, 4, pal::kYellow, 1.2);
        p.ellipse(26, 6, 6, 4, pal::kYellow, 1.2);
    });
    addFrame(out, "parts", "icon_1gacha.png", 40, 40, [](Painter& p) {
        drawEggShape(p, 40, 40, kEggShells[0], kEggSpots[0]);
        p.text("1", 20, 24, 16, pal::kRed, 0, false);
    });
    addFrame(out, "parts", "icon_5gacha.png", 40, 40, [](Painter& p) {
        drawEggShape(p, 40, 40, kEggShells[4], kEggSpots[4]);
        p.text("5", 20, 24, 16, pal::kRed, 0, false);
    });
}

}  // namespace artgen
