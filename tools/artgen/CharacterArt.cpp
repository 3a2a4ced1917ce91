/*
 * Draws the navigator figure, the menu, title and share pictures, the cages and the how-to-play
 * pictures, and pairs each with a name and size in the catalogue. drawNavigator is the shared
 * piece: it works on an 80 by 90 grid and is reused, moved or scaled, by many of the other
 * pictures. addCharacterArt registers the fixed pictures first and those named by the content
 * tables last, because the latter skip names that the catalogue already holds. Within a drawing,
 * later shapes cover earlier ones, so the order of calls is the layering.
 */
#include <cmath>
#include <cstdio>
#include <set>

#include "tools/artgen/ArtCatalogue.h"
#include "tools/artgen/PieceIcons.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {

constexpr double kScreenW = 320, kScreenH = 568;

// The guide: a round little bird ranger in a safari hat. mood 1 smiles, 2 is sorry, 3 cheers.
void drawNavigator(Painter& p, double w, double h, int mood) {
    // The coordinates below sit on the 80 by 90 grid. Width and height scale separately, so a 90
    // by 90 picture stretches the figure by 1.125 sideways and not at all in height.
    p.save();
    p.scale(w / 80.0, h / 90.0);
    const Rgba body = hex(0xf7d36a), belly = hex(0xfff3c8);
    // These two go before the body so that it covers their inner parts and leaves just the outer
    // ends showing.
    p.ellipse(20, 62, 10, 6, hex(0xf2a040), 1.4);
    p.ellipse(60, 62, 10, 6, hex(0xf2a040), 1.4);
    p.ellipse(40, 54, 30, 32, body, 2.0);
    p.ellipse(40, 64, 19, 18, belly, 0);
    // Cheering lifts the wings from y 58 to y 40, as y grows downwards. Other moods share the
    // lowered wings; mood 2 differs from mood 1 by its brows alone.
    if (mood == 3) {
        p.ellipse(10, 40, 8, 14, body.shade(0.9), 1.8);
        p.ellipse(70, 40, 8, 14, body.shade(0.9), 1.8);
    } else {
        p.ellipse(12, 58, 7, 13, body.shade(0.9), 1.8);
        p.ellipse(68, 58, 7, 13, body.shade(0.9), 1.8);
    }
    // Hat.
    p.ellipse(40, 26, 34, 7, hex(0xb8956a), 1.8);
    p.roundRect(22, 8, 36, 20, 10, hex(0xc8a57a), 1.8);
    p.roundRect(22, 20, 36, 5, 2, pal::kRed, 0);
    // Face.
    if (mood == 3) {
        // Each cheering eye is two strokes that meet at y 39 above ends at y 42, an arch in place
        // of the round eye.
        p.line(27, 42, 31, 39, pal::kInk, 2.2);
        p.line(31, 39, 35, 42, pal::kInk, 2.2);
        p.line(45, 42, 49, 39, pal::kInk, 2.2);
        p.line(49, 39, 53, 42, pal::kInk, 2.2);
    } else {
        p.circle(31, 41, 3.4, pal::kInk, 0);
        p.circle(49, 41, 3.4, pal::kInk, 0);
        p.circle(30, 40, 1.2, hex(0xffffff), 0);
        p.circle(48, 40, 1.2, hex(0xffffff), 0);
        if (mood == 2) {
            p.line(26, 34, 34, 36, pal::kInk, 1.6);
            p.line(54, 34, 46, 36, pal::kInk, 1.6);
        }
    }
    // Three x, y pairs; the count given to polygon is in points, not numbers. Cheering drops the
    // tip from 53 to 56, which makes the beak longer.
    const double beak[] = {35, 47, 45, 47, 40, mood == 3 ? 56.0 : 53.0};
    p.polygon(beak, 3, pal::kOrange, 1.4);
    p.ellipse(24, 49, 4, 2.5, pal::kPink.withAlpha(0.7), 0);
    p.ellipse(56, 49, 4, 2.5, pal::kPink.withAlpha(0.7), 0);
    p.restore();
}

void drawMenuBackground(Painter& p) {
    cairo_t* cr = p.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kScreenH);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.93, 0.78);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.98, 0.84, 0.66);
    cairo_rectangle(cr, 0, 0, kScreenW, kScreenH);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo_set_source took its own reference to the gradient, so this releases just the one held
    // here.
    cairo_pattern_destroy(g);
    // Odd rows shift by 15, half the column step, which staggers the dots. The grid runs to x 345
    // and y 598, past the screen edges, so no bare strip remains.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 12; ++x) {
            const double cx = x * 30 + (y % 2) * 15, cy = y * 26;
            p.circle(cx, cy, 4, hex(0xffffff, 0.35), 0);
        }
    Scatter s(11);
    for (int i = 0; i < 10; ++i) {
        p.save();
        // Moving before turning makes each feather rotate about its own spot instead of swinging
        // around the corner of the picture.
        p.translate(s.range(10, 290), s.range(20, 540));
        p.rotate(s.range(-30, 30));
        drawFeather(p, 10, 16);
        p.restore();
    }
}

// Paints from far to near, with the logo plate and navigator last so that the scenery cannot cover
// them. The sky is 330 high and the ground starts at 330, so the two meet without a gap.
void drawTitle(Painter& p) {
    const Theme t = areaTheme(1);
    paintSky(p, t, kScreenW, 330);
    paintCloud(p, 60, 90, 18);
    paintCloud(p, 250, 60, 14);
    paintHills(p, t, kScreenW, 250, 90, 5);
    paintGround(p, t, kScreenW, 330, kScreenH, 9);
    paintTreeShape(p, 40, 380, 120, hex(0x6fb44a), false);
    paintTreeShape(p, 280, 360, 100, hex(0x7cc25a), false);
    for (int i = 0; i < 14; ++i)
        paintFlower(p, 20 + i * 22, 440 + (i % 3) * 30, 4, i % 2 ? pal::kPink : pal::kYellow);
    // Logo plate.
    p.panel(30, 130, 260, 120, hex(0xfff6e0), pal::kOrange);
    p.text("Birds", 160, 178, 52, pal::kOrange, 220, true);
    p.text("ことりをつかまえよう", 160, 224, 18, pal::kInk, 220);
    p.save();
    p.translate(120, 430);
    drawNavigator(p, 80, 90, 3);
    p.restore();
}

// The menu background paints 320 by 568, but this picture is registered as 300 by 300, so what
// lies beyond that is cut off.
void drawShareImage(Painter& p) {
    drawMenuBackground(p);
    p.panel(10, 10, 280, 280, hex(0xfff6e0), pal::kOrange);
    p.text("Birds", 150, 60, 40, pal::kOrange, 220, true);
    p.text("いっしょに鳥をあつめよう！", 150, 250, 16, pal::kInk, 240);
    p.save();
    p.translate(110, 110);
    drawNavigator(p, 80, 90, 3);
    p.restore();
}

// The program's icon for the window and the desktop's menus: the navigator on a sky-blue tile.
void drawIcon(Painter& p) {
    p.roundRect(4, 4, 120, 120, 26, hex(0x9fd8f2), 3.0);
    p.ellipse(64, 104, 40, 10, hex(0x8cc860), 0);
    p.save();
    // The navigator is 80 wide, so an offset of 24 centres it on the 128 wide icon.
    p.translate(24, 18);
    drawNavigator(p, 80, 90, 3);
    p.restore();
}

void drawCage(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    const Rgba bar = hex(0xc8963a);
    // The path runs up the left side, over the dome and down the right, and is left open at the
    // bottom where the base goes.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.08, h - 6);
    cairo_line_to(cr, w * 0.08, h * 0.35);
    cairo_curve_to(cr, w * 0.08, 0, w * 0.92, 0, w * 0.92, h * 0.35);
    cairo_line_to(cr, w * 0.92, h - 6);
    p.fillOutlined(hex(0xfff8e0, 0.15), 2.4, bar.shade(0.7));
    // Seven bars split the space between the sides, 0.84 of the width, into eight equal gaps.
    for (int i = 1; i < 8; ++i) {
        const double x = w * (0.08 + 0.84 * i / 8.0);
        // The top of a bar follows half an ellipse, so bars end near the dome. The middle bar (i =
        // 4) starts at 0.08 h; the outermost (i = 1) is 0.75 of the way out and starts at about
        // 0.17 h.
        const double top =
            h * 0.35 - std::sqrt(std::max(0.0, 1 - std::pow((x - w / 2) / (w * 0.42), 2))) * h * 0.27;
        // The 200 wide cage gets bars about 3.3 thick; the 60 wide one would get 1, so the minimum
        // of 1.5 applies.
        p.line(x, top, x, h - 6, bar, std::max(1.5, w / 60));
    }
    // Drawn after the bars so that it hides their lower ends, which stop at h - 6 inside it.
    p.roundRect(w * 0.04, h - 10, w * 0.92, 9, 4, bar, 1.6);
    p.circle(w / 2, h * 0.06, w * 0.05, bar, 1.4);
}

// The picture of a how-to-play page shows what its title talks about.
void drawAboutPicture(Painter& p, double w, double h, const std::string& title) {
    // The tests below run in order and the first match wins, so a title naming both a trap and a
    // level shows the trap. A title with none of the words, or an empty one, gets the navigator.
    const auto has = [&](const char* s) { return title.find(s) != std::string::npos; };
    p.save();
    p.scale(w / 70.0, h / 70.0);
    p.roundRect(1, 1, 68, 68, 12, hex(0xffffff), 1.6);
    if (has("エサ") || has("罠")) {
        p.save();
        p.translate(8, 6);
        drawTrapIcon(p, 1, 54, 34);
        p.restore();
        // This move needs no save of its own, as the outer restore at the end undoes it.
        p.translate(10, 40);
        drawFoodIcon(p, 50, 24, "ヒマワリの種", 1);
    } else if (has("時間")) {
        drawClock(p, 24, 30, 16);
        drawHourglass(p, 50, 40, 34, hex(0xf2d06a));
    } else if (has("ハネ") || has("タマゴ")) {
        p.save();
        p.translate(8, 10);
        drawFeather(p, 24, 44);
        p.restore();
        p.translate(34, 14);
        drawEggShape(p, 30, 40, hex(0xfff3d8), hex(0xf2b860));
    } else if (has("図鑑") || has("レベル")) {
        p.roundRect(10, 12, 50, 44, 4, pal::kBlue, 1.6);
        p.roundRect(14, 16, 20, 36, 2, hex(0xffffff), 1.0);
        p.roundRect(36, 16, 20, 36, 2, hex(0xffffff), 1.0);
        p.star(25, 30, 7, 3, pal::kGold, 1.0);
        p.star(46, 30, 7, 3, pal::kGold, 1.0);
    } else if (has("エリア") || has("門")) {
        p.roundRect(14, 24, 8, 36, 3, pal::kWoodDark, 1.4);
        p.roundRect(48, 24, 8, 36, 3, pal::kWoodDark, 1.4);
        p.roundRect(8, 16, 54, 10, 4, pal::kRed, 1.6);
        p.roundRect(12, 32, 46, 6, 2, pal::kRed, 1.2);
        p.star(35, 48, 8, 3.5, pal::kGold, 1.2);
    } else {
        p.translate(8, 4);
        drawNavigator(p, 54, 62, 3);
    }
    p.restore();
}

}  // namespace

void addCharacterArt(Catalogue& out, const ContentData& data) {
    addFile(out, Side::Client, "tittle01.png", kScreenW, kScreenH, drawTitle);
    addFile(out, Side::Client, "bg_menu.png", kScreenW, kScreenH, drawMenuBackground);
    addFile(out, Side::Client, "piyomori_snsimg.png", 300, 300, drawShareImage);
    // Beside the resources rather than among the game's pictures: the window and the installer use it.
    out.push_back({"birds-icon.png", 128, 128, "", Side::Client, "client", drawIcon});
    // The callbacks capture mood by value, so each keeps its own number after the loop has moved
    // on.
    for (int mood = 1; mood <= 3; ++mood)
        addFrame(out, "parts", "navigator" + std::to_string(mood) + ".png", 80, 90,
                 [mood](Painter& p) { drawNavigator(p, 80, 90, mood); });
    addFrame(out, "parts", "cage1.png", 200, 200, [](Painter& p) { drawCage(p, 200, 200); });
    addFrame(out, "parts", "cage2.png", 60, 70, [](Painter& p) { drawCage(p, 60, 70); });
    addFrame(out, "parts", "star1.png", 14, 14,
             [](Painter& p) { p.star(7, 7.5, 6.5, 2.8, pal::kGold, 1.0); });
    addFrame(out, "parts", "star2.png", 14, 14,
             [](Painter& p) { p.star(7, 7.5, 6.5, 2.8, hex(0xd8d0c8), 1.0); });
    addFrame(out, "parts", "mission_paper.png", 280, 360, [](Painter& p) {
        p.roundRect(4, 6, 272, 350, 6, hex(0x000000, 0.15), 0);
        p.roundRect(2, 2, 272, 350, 6, hex(0xfdf3d8), 1.8);
        p.text("ミッション", 138, 34, 22, pal::kRed, 200, false);
        for (int i = 0; i < 6; ++i) p.line(24, 250 + i * 16, 252, 250 + i * 16, hex(0xe0c8a0), 1.0);
        p.roundRect(228, 10, 36, 36, 4, hex(0xe8604c, 0.15), 1.6);
    });
    addFrame(out, "parts", "gm_review1.png", 280, 260, [](Painter& p) {
        p.panel(0, 0, 280, 260, pal::kCream, pal::kOrange);
        p.text("いつも遊んでくれて", 140, 40, 16, pal::kInk, 240);
        p.text("ありがとう！", 140, 64, 16, pal::kInk, 240);
        p.text("レビューで応援してね", 140, 90, 14, pal::kRed, 240);
        for (int i = 0; i < 5; ++i) p.star(80 + i * 30, 120, 12, 5, pal::kGold, 1.4);
        p.save();
        p.translate(100, 134);
        drawNavigator(p, 80, 90, 3);
        p.restore();
    });
    addFrame(out, "parts", "pleaseshare1.png", 220, 50, [](Painter& p) {
        p.roundRect(1, 1, 218, 48, 16, pal::kSky, 1.8);
        p.text("シェアしてね！", 110, 25, 20, hex(0xffffff), 200, true);
    });
    addFrame(out, "parts", "pleaseshare2.png", 90, 90, [](Painter& p) { drawNavigator(p, 90, 90, 3); });

    // Pictures of the how-to-play pages, sized so that they show at about 70 points after the page scale.
    std::set<std::string> existing;
    // Collects names already in the catalogue, including any added before this function ran, so
    // that a how-to-play page may refer to a picture drawn elsewhere.
    for (const auto& pic : out) existing.insert(pic.name);
    // One factor per page position for the first six pages; later pages use 1.0. Half scale needs
    // a side of 140, and 0.6 gives 116.67, rounded to 117.
    const double scales[] = {1.0, 1.0, 0.5, 0.5, 1.0, 0.6};
    for (size_t i = 0; i < data.aboutPictures.size(); ++i) {
        const std::string name = data.aboutPictures[i] + ".png";
        if (existing.count(name)) continue;
        // The table text becomes a file name, so a slash, a space or a Japanese letter makes the
        // picture be skipped.
        if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-") !=
            std::string::npos) {
            std::fprintf(stderr, "artgen: how-to-play picture \"%s\" is not a plain file name, skipped\n",
                         name.c_str());
            continue;
        }
        // When two pages share a picture, the first page's title and scale decide how it looks. A
        // skipped page still advances i, so the scales stay tied to page positions.
        existing.insert(name);
        const double side = std::round(70 / (i < 6 ? scales[i] : 1.0));
        // A page without a title gets an empty one, which leads drawAboutPicture to its default.
        const std::string title = i < data.aboutTitles.size() ? data.aboutTitles[i] : "";
        addFrame(out, "parts", name, side, side,
                 [side, title](Painter& p) { drawAboutPicture(p, side, side, title); });
    }
}

}  // namespace artgen
