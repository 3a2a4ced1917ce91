/*
 * Adds the interface pictures to the catalogue, with each one registered as a name, a size in
 * points and a function that draws it. Nothing is painted here: the generator calls the functions
 * later, possibly on several threads, so they capture what they need by value. Buttons, ribbons
 * and popups come from tables and share a drawing helper or a panel call, while the one-off icons
 * are drawn in place. All of them go to the "parts" sheet, and their names must be unique across
 * the whole catalogue or the run is refused.
 */
#include <cstdio>

#include "tools/artgen/ArtCatalogue.h"
#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {

// The strings are literals that live as long as the program, so a copy of this struct can be kept
// by a draw function without copying the text.
struct Labelled {
    const char* name;
    double w, h;
    unsigned colour;
    const char* label;
};

// Buttons that carry their own text.
const Labelled kButtons[] = {
    {"button_yes.png", 110, 44, 0x7cc25a, "はい"},
    {"button_no.png", 110, 44, 0xe8806c, "いいえ"},
    {"button_ok.png", 120, 44, 0xf59a3c, "OK"},
    {"button_go.png", 150, 50, 0xe8604c, "GO!"},
    {"button_once.png", 110, 44, 0x4f9fd8, "もう一回"},
    {"button_close2.png", 120, 40, 0xb08a6a, "とじる"},
    {"button_decide.png", 150, 48, 0xe8604c, "決定"},
    {"button_itemchange1.png", 110, 36, 0xf59a3c, "エサ"},
    {"button_itemchange2.png", 110, 36, 0x4f9fd8, "罠"},
    {"button_kiyaku.png", 200, 44, 0x4f9fd8, "利用規約"},
    {"button_privacy.png", 200, 44, 0x4f9fd8, "プライバシーポリシー"},
    {"button_doui.png", 110, 44, 0x7cc25a, "同意する"},
    {"button_nodoui.png", 110, 44, 0xb8b0a8, "同意しない"},
    {"button_present.png", 150, 34, 0xf2c230, "贈呈品一覧"},
    {"button_rankingchange1_1.png", 100, 36, 0xb8b0a8, "ハネ数"},
    {"button_rankingchange1_2.png", 100, 36, 0xf59a3c, "ハネ数"},
    {"button_rankingchange2_1.png", 100, 36, 0xb8b0a8, "捕獲数"},
    {"button_rankingchange2_2.png", 100, 36, 0xf59a3c, "捕獲数"},
    {"titlebar01.png", 240, 50, 0xc98b52, "オプション"},
    {"titlebar02.png", 240, 50, 0x7cc25a, "遊び方"},
    {"titlebar03.png", 240, 50, 0x4f9fd8, "ニックネーム変更"},
    {"titlebar04.png", 240, 50, 0xf59a3c, "お問い合わせ"},
    {"titlebar05.png", 240, 50, 0x9a7ad0, "利用規約"},
    {"gm_review2.png", 200, 44, 0xf59a3c, "レビューする"},
    {"gm_review3.png", 200, 44, 0xb8b0a8, "あとで"},
};

struct Ribbon {
    const char* name;
    const char* label;
    unsigned colour;
};

// All ribbons share one size, 240 by 44, given where they are registered; a row here sets just the
// name, text and colour.
const Ribbon kRibbons[] = {
    {"ribbon_levelup.png", "レベルアップ！", 0xe8604c},
    {"ribbon_result.png", "週間ランキング結果", 0x4f9fd8},
    {"ribbon_gacha.png", "タマゴガチャ", 0xf59a3c},
    {"ribbon_kiyaku.png", "利用規約", 0x7cc25a},
    {"ribbon_medalget.png", "メダル獲得！", 0xf2b230},
    {"ribbon_pagecomp.png", "ページコンプリート！", 0xe87aa0},
    {"ribbon_allstageclear.png", "エリアクリア！", 0xe8604c},
    {"ribbon_stageranking.png", "ステージランキング", 0x9a7ad0},
    {"ribbon_weeklyranking.png", "週間ランキング", 0x4f9fd8},
};

struct PopupSize {
    const char* name;
    double w, h;
};

const PopupSize kPopups[] = {{"popupA.png", 280, 200}, {"popupB.png", 270, 340}, {"popupC.png", 290, 330},
                             {"popupD.png", 280, 170}, {"popupE.png", 280, 300}, {"popupF.png", 260, 160},
                             {"popupG.png", 300, 150}};

// Text position and size follow from the button's size. For 110 by 44 the text goes to x 55 and y
// 20.5 at size 18.48, with 92 as its width. Taking 4 off the height puts the text a little above
// the middle.
void drawLabelledButton(Painter& p, const Labelled& b) {
    p.button(0, 0, b.w, b.h, hex(b.colour));
    p.text(b.label, b.w / 2, (b.h - 4) / 2 + 0.5, b.h * 0.42, hex(0xffffff), b.w - 18, true);
}

// Every measure but the fixed margins is a share of the width and height. At 240 by 44 the band
// runs from x 19.2 to 220.8 and from y 2 to 33.68, while the tails hang down to y 42.
void drawRibbon(Painter& p, double w, double h, const Ribbon& r) {
    const Rgba c = hex(r.colour);
    // Five points as x, y pairs, so the count passed on is 5 and not 10. At 240 by 44 the fourth
    // point, (16.8, 33), lies between two corners at y 42 and cuts the notch into the tail's end.
    const double tailL[] = {0, h * 0.3, w * 0.14, h * 0.3, w * 0.14, h - 2, w * 0.07, h * 0.75, 0, h - 2};
    const double tailR[] = {w, h * 0.3, w * 0.86, h * 0.3, w * 0.86, h - 2, w * 0.93, h * 0.75, w, h - 2};
    p.polygon(tailL, 5, c.shade(0.8), 1.6);
    p.polygon(tailR, 5, c.shade(0.8), 1.6);
    // Drawn after the tails so that it covers their inner ends: the left tail reaches x 33.6 but
    // the band already starts at 19.2.
    p.roundRect(w * 0.08, 2, w * 0.84, h * 0.72, 6, c, 2.0);
    p.roundRect(w * 0.12, 5, w * 0.76, h * 0.16, 4, hex(0xffffff, 0.3), 0);
    p.text(r.label, w / 2, h * 0.38, h * 0.36, hex(0xffffff), w * 0.76, true);
}

// The index must be from 1 to 5, since it selects from both arrays as index - 1. A new button
// needs an entry in each array, a higher loop limit in addInterfaceArt and, unless it is to share
// the symbol of button 5, a case of its own.
void drawMenuButton(Painter& p, int index, bool lit) {
    const char* labels[] = {"マップ", "しかけ", "図鑑", "ガチャ", "設定"};
    const unsigned colours[] = {0x7cc25a, 0xf59a3c, 0x4f9fd8, 0xe8604c, 0x9a7ad0};
    const Rgba c = lit ? hex(colours[index - 1]).shade(1.2) : hex(colours[index - 1]);
    p.roundRect(1, 1, 58, 54, 10, lit ? hex(0xfff6c0) : pal::kCream, 1.6);
    p.circle(30, 22, 14, c, 1.6);
    switch (index) {
        case 1:
            p.star(30, 22, 8, 3.5, hex(0xffffff), 1.0);
            break;
        case 2:
            p.roundRect(22, 16, 16, 12, 3, hex(0xffffff), 1.0);
            break;
        case 3:
            p.roundRect(23, 14, 14, 16, 2, hex(0xffffff), 1.0);
            break;
        case 4:
            // The shift is undone afterwards so that the label below still uses the button's own
            // coordinates. A 16 by 22 box moved to (22, 11) has its middle at (30, 22), the centre
            // of the circle.
            p.save();
            p.translate(22, 11);
            drawEggShape(p, 16, 22, hex(0xffffff), hex(0xf2b860));
            p.restore();
            break;
        default:
            p.circle(30, 22, 6, hex(0xffffff), 1.0);
            // The small disc in the button's colour turns the white one into a ring 3.5 wide.
            p.circle(30, 22, 2.5, c, 0);
            break;
    }
    p.text(labels[index - 1], 30, 45, 11, pal::kInk, 54);
}

// The feathers counter stands with its left edge on the screen's edge: the icon's circle keeps a
// 2-point inset so its outline is not cut off there.
void drawCounter(Painter& p, double w, double h, bool eggs) {
    // Moves only the circle's left edge. For a height of 26 the centre goes from 13 to 14 and the
    // radius from 12 to 11, so the left edge moves from 1 to 3 while the right edge stays at 25.
    const double inset = 2;
    // The pill starts behind the circle: at 88 by 26 it runs from x 10.4 to 86, and its corner
    // radius of 11 is half its height of 22, which makes the ends round.
    p.roundRect(h * 0.4, 2, w - h * 0.4 - 2, h - 4, (h - 4) / 2, hex(0xfff8ea), 1.6);
    p.circle(h / 2 + inset / 2, h / 2, h / 2 - 1 - inset / 2, eggs ? hex(0xfff0d0) : hex(0xe8f0ff), 1.6);
    p.save();
    // Adds to the shift in either branch, so the icon follows the circle's centre. At height 26
    // the egg starts at x 1 + 7.28 = 8.28 and, being 11.7 wide, is centred near 14.
    p.translate(inset / 2, 0);
    if (eggs) {
        p.translate(h * 0.28, h * 0.14);
        drawEggShape(p, h * 0.45, h * 0.72, hex(0xfff3d8), hex(0xf2b860));
    } else {
        p.translate(h * 0.3, h * 0.12);
        drawFeather(p, h * 0.42, h * 0.76);
    }
    p.restore();
}

void drawIconTile(Painter& p, double w, double h, Rgba c) {
    // The corner radius grows with the tile: 10 for a width of 40, 11 for 44 and 13 for 52.
    p.roundRect(1, 1, w - 2, h - 2, w * 0.25, c, 1.6);
}

}  // namespace

void addInterfaceArt(Catalogue& out, const ContentData&) {
    for (const auto& pop : kPopups) {
        // Local copies for the capture: the function runs after this loop has ended, so a
        // reference to a loop variable would dangle.
        const double w = pop.w, h = pop.h;
        addFrame(out, "parts", pop.name, w, h,
                 [w, h](Painter& p) { p.panel(0, 0, w, h, pal::kCream, pal::kWood); });
    }
    for (const auto& b : kButtons)
        addFrame(out, "parts", b.name, b.w, b.h, [b](Painter& p) { drawLabelledButton(p, b); });
    for (const auto& r : kRibbons)
        addFrame(out, "parts", r.name, 240, 44, [r](Painter& p) { drawRibbon(p, 240, 44, r); });
    for (int i = 1; i <= 5; ++i)
        for (int state = 1; state <= 2; ++state) {
            char name[32];
            std::snprintf(name, sizeof name, "button_main%d_%d.png", i, state);
            addFrame(out, "parts", name, 60, 56,
                     [i, state](Painter& p) { drawMenuButton(p, i, state == 2); });
        }
    addFrame(out, "parts", "button_close.png", 36, 36, [](Painter& p) {
        p.circle(18, 18, 16, pal::kRed, 2.0);
        p.line(11, 11, 25, 25, hex(0xffffff), 3.5);
        p.line(25, 11, 11, 25, hex(0xffffff), 3.5);
    });
    // The stage popup puts it in the panel's top-left corner beside star 1 (40 wide, 47 left of the
    // centre of a 270 panel, from x 68): a crown over a small label keeps it within 54.
    addFrame(out, "parts", "button_ranking.png", 54, 40, [](Painter& p) {
        p.button(0, 0, 54, 40, hex(0x9a7ad0));
        drawCrown(p, 27, 13, 17, pal::kGold);
        p.text("ランキング", 27, 28.5, 10, hex(0xffffff), 46, true);
    });
    addFrame(out, "parts", "button_select.png", 230, 56,
             [](Painter& p) { p.button(0, 0, 230, 56, hex(0xfff0c8)); });
    addFrame(out, "parts", "button_item.png", 110, 110,
             [](Painter& p) { p.panel(0, 0, 110, 110, hex(0xffffff), pal::kOrange); });
    addFrame(out, "parts", "button_return.png", 38, 38, [](Painter& p) {
        p.circle(19, 19, 17.5, pal::kOrange, 2.0);
        p.save();
        // Shift, then mirror: a point at x lands at 38 - x, so the arrow points left and stays
        // within the picture. With the mirror alone it would fall at negative x, outside the
        // surface.
        p.translate(38, 0);
        p.scale(-1, 1);
        drawArrowRight(p, 38, 38, hex(0xffffff));
        p.restore();
    });
    addFrame(out, "parts", "button_share.png", 50, 50, [](Painter& p) {
        p.circle(25, 25, 23, pal::kBlue, 2.0);
        p.circle(17, 25, 5, hex(0xffffff), 0);
        p.circle(33, 16, 5, hex(0xffffff), 0);
        p.circle(33, 34, 5, hex(0xffffff), 0);
        p.line(17, 25, 33, 16, hex(0xffffff), 2.5);
        p.line(17, 25, 33, 34, hex(0xffffff), 2.5);
    });
    addFrame(out, "parts", "button_plus.png", 22, 22, [](Painter& p) {
        p.circle(11, 11, 10, pal::kGreen, 1.6);
        p.line(6, 11, 16, 11, hex(0xffffff), 3);
        p.line(11, 6, 11, 16, hex(0xffffff), 3);
    });
    // The first number in the name is the kind, 1 for eggs and 2 for feathers; the second picks
    // the amount.
    for (int i = 1; i <= 2; ++i) {
        const bool egg = i == 1;
        for (int k = 1; k <= 4; ++k) {
            // Both arrays are indexed by k - 1, so they must stay as long as the inner loop:
            // button_kakin1-1.png shows 5 eggs and button_kakin2-4.png shows 14000 feathers.
            const int eggs[] = {5, 10, 30, 60};
            const int feathers[] = {200, 1000, 5000, 14000};
            char name[32];
            std::snprintf(name, sizeof name, "button_kakin%d-%d.png", i, k);
            const std::string label = egg ? "タマゴ" + std::to_string(eggs[k - 1]) + "個"
                                          : "ハネ" + std::to_string(feathers[k - 1]) + "枚";
            // The label is built anew on each pass, so the function keeps its own copy of the
            // string.
            addFrame(out, "parts", name, 240, 64, [egg, label](Painter& p) {
                p.button(0, 0, 240, 64, egg ? hex(0xf7cf4a) : hex(0x8fd3f0));
                p.save();
                p.translate(10, 8);
                if (egg)
                    drawEggShape(p, 34, 44, hex(0xfff3d8), hex(0xf2b860));
                else
                    drawFeather(p, 30, 44);
                p.restore();
                p.text(label, 92, 30, 17, pal::kInk, 96);
                // The price label goes on the right half.
                p.roundRect(150, 14, 80, 32, 12, pal::kRed, 1.4);
            });
        }
    }
    addFrame(out, "parts", "counter_pt1.png", 88, 26, [](Painter& p) { drawCounter(p, 88, 26, false); });
    addFrame(out, "parts", "counter_pt2.png", 88, 26, [](Painter& p) { drawCounter(p, 88, 26, true); });
    addFrame(out, "parts", "counter_lv.png", 70, 30, [](Painter& p) {
        p.roundRect(1, 1, 68, 28, 10, hex(0xfff8ea), 1.6);
        p.roundRect(8, 21, 46, 6, 3, hex(0xe6dccc), 1.0);
    });
    addFrame(out, "parts", "level_egg.png", 40, 46, [](Painter& p) {
        drawEggShape(p, 40, 46, hex(0xf7cf4a), hex(0xf59a3c));
        p.text("Lv", 12, 12, 9, pal::kInk);
    });
    // Centred at x 40 of the stage head bar: 76 wide keeps it 2 points in from the screen's edge and
    // still holds an area name and a stage number at size 15.
    addFrame(out, "parts", "title_stage.png", 76, 28, [](Painter& p) {
        p.roundRect(1, 1, 74, 26, 13, hex(0xfff6e0, 0.95), 1.8);
        p.roundRect(6, 4, 64, 5, 2.5, hex(0xffffff, 0.6), 0);
    });
    addFrame(out, "parts", "icon_time.png", 40, 40, [](Painter& p) { drawClock(p, 20, 20, 18); });
    addFrame(out, "parts", "icon_mission.png", 40, 40, [](Painter& p) {
        drawIconTile(p, 40, 40, pal::kGreen);
        p.roundRect(10, 7, 20, 26, 3, hex(0xffffff), 1.2);
        // Three rules at y 14, 20 and 26, inside the white sheet that spans y 7 to 33.
        for (int i = 0; i < 3; ++i) p.line(14, 14 + i * 6, 26, 14 + i * 6, pal::kInk, 1.4);
    });
    addFrame(out, "parts", "icon_pelet.png", 40, 40, [](Painter& p) {
        drawIconTile(p, 40, 40, hex(0xb06ad8));
        p.circle(20, 21, 9, hex(0xf2e6ff), 1.4);
        p.star(28, 12, 6, 2.5, pal::kYellow, 1.0);
    });
    addFrame(out, "parts", "badge.png", 24, 24, [](Painter& p) { p.circle(12, 12, 11, pal::kRed, 1.6); });
    addFrame(out, "parts", "icon_movie.png", 32, 32, [](Painter& p) {
        p.roundRect(2, 6, 28, 20, 4, pal::kInk.shade(1.4), 1.4);
        const double tri[] = {13, 11, 22, 16, 13, 21};
        p.polygon(tri, 3, hex(0xffffff), 0.8);
    });
    addFrame(out, "parts", "icon_sametrap.png", 44, 44, [](Painter& p) {
        drawIconTile(p, 44, 44, pal::kGreen);
        cairo_t* cr = p.cr();
        // Drops any path left over; otherwise cairo_arc would first draw a line from the old
        // current point to the start of the arc.
        cairo_new_path(cr);
        // Angles are in radians and run clockwise on screen, as y points down. From 0.5 to 5.5 is
        // about 29 to 315 degrees, which leaves a gap of some 74 degrees on the right.
        cairo_arc(cr, 22, 22, 11, 0.5, 5.5);
        cairo_set_line_width(cr, 4);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_stroke(cr);
        // The arrowhead sits in the gap of the arc, near its lower end at about (31.7, 27.3); a
        // change to the angles has to move these points too.
        const double tip[] = {30, 26, 38, 22, 32, 16};
        p.polygon(tip, 3, hex(0xffffff), 0);
    });
    addFrame(out, "parts", "icon_changetrap.png", 44, 44, [](Painter& p) {
        drawIconTile(p, 44, 44, pal::kOrange);
        drawArrowRight(p, 44, 22, hex(0xffffff));
        p.save();
        // The second arrow goes to the lower half and is mirrored: (x, y) lands at (44 - x, 22 +
        // y). The upper arrow thus points right and the lower one left.
        p.translate(44, 22);
        p.scale(-1, 1);
        drawArrowRight(p, 44, 22, hex(0xffffff));
        p.restore();
    });
    // Both arrays need one entry for each of the four icons, as they are read at i - 1.
    const unsigned sns[] = {0x4f9fd8, 0x3a5a9a, 0x7cc25a, 0xe87aa0};
    const char* snsLabel[] = {"つぶやく", "投稿", "送る", "写真"};
    for (int i = 1; i <= 4; ++i)
        addFrame(out, "parts", "icon_sns" + std::to_string(i) + ".png", 52, 52,
                 [i, sns, snsLabel](Painter& p) {
                     drawIconTile(p, 52, 52, hex(sns[i - 1]));
                     p.circle(26, 21, 11, hex(0xffffff), 0);
                     p.text(snsLabel[i - 1], 26, 42, 10, hex(0xffffff), 46);
                 });
    addFrame(out, "parts", "icon_totalranking.png", 44, 44, [](Painter& p) {
        drawIconTile(p, 44, 44, hex(0x9a7ad0));
        drawCrown(p, 22, 22, 26, pal::kGold);
    });
    addFrame(out, "parts", "twitter.png", 40, 40, [](Painter& p) {
        p.circle(20, 20, 18, pal::kSky.shade(0.85), 1.6);
        drawGenericBird(p, 30, 26, hex(0xffffff));
    });
    addFrame(out, "parts", "lock.png", 36, 40, [](Painter& p) { drawLock(p, 36, 40); });
    addFrame(out, "parts", "setting.png", 54, 22, [](Painter& p) {
        p.roundRect(1, 1, 52, 20, 10, pal::kRed, 1.4);
        p.text("設置中", 27, 11, 11, hex(0xffffff), 46);
    });
    addFrame(out, "parts", "arrow.png", 40, 40, [](Painter& p) { drawArrowRight(p, 40, 40, pal::kOrange); });
    // Hung 30 points from the right edge, so at most 60 wide.
    addFrame(out, "parts", "sikake_tapestry.png", 60, 80, [](Painter& p) {
        p.roundRect(2, 2, 56, 6, 3, pal::kWoodDark, 1.2);
        // The fourth point, (30, 68), lies 10 above the bottom corners and gives the cloth its
        // notched hem. The top edge at y 6 overlaps the rod, which reaches down to y 8.
        const double cloth[] = {5, 6, 55, 6, 55, 78, 30, 68, 5, 78};
        p.polygon(cloth, 5, pal::kCream, 1.8);
        p.text("設置数", 30, 18, 11, pal::kInk, 46);
    });
    addFrame(out, "parts", "finger.png", 40, 48, [](Painter& p) { drawFinger(p, 40, 48); });
    addFrame(out, "parts", "guide.png", 40, 50, [](Painter& p) { drawPointer(p, 40, 50); });
    addFrame(out, "parts", "name.png", 180, 30,
             [](Painter& p) { p.roundRect(1, 1, 178, 28, 8, hex(0xffffff), 1.6); });
    // A frame around the 164 x 8 progress bar; the inside stays clear so that the bar shows.
    addFrame(out, "parts", "dl_meter.png", 172, 14, [](Painter& p) {
        // At 170 by 12 the outline's path is 6 longer and 4 higher than the bar, which leaves room
        // for the stroke around it.
        p.roundRectPath(1, 1, 170, 12, 6);
        p.fillOutlined(hex(0xffffff, 0.25), 2.2, pal::kInk);
    });
    // This and off.png mirror each other about x 32, half the width: the knob is at 48 here and at
    // 16 there, and the word at 22 here and at 42 there. Keep them matched so that switching does
    // not shift the outline.
    addFrame(out, "parts", "on.png", 64, 30, [](Painter& p) {
        p.roundRect(1, 1, 62, 28, 14, pal::kGreen, 1.6);
        p.circle(48, 15, 11, hex(0xffffff), 1.2);
        p.text("ON", 22, 15, 12, hex(0xffffff));
    });
    addFrame(out, "parts", "off.png", 64, 30, [](Painter& p) {
        p.roundRect(1, 1, 62, 28, 14, pal::kGrey, 1.6);
        p.circle(16, 15, 11, hex(0xffffff), 1.2);
        p.text("OFF", 42, 15, 12, hex(0xffffff));
    });
    addFrame(out, "parts", "tap.png", 44, 24, [](Painter& p) {
        p.roundRect(1, 1, 42, 22, 11, pal::kRed, 1.4);
        p.text("TAP", 22, 12, 12, hex(0xffffff));
    });
    // Two pictures of the same shape and size, differing just in colour: grey for 1, yellow for 2.
    for (int k = 1; k <= 2; ++k)
        addFrame(out, "parts", "loading" + std::to_string(k) + ".png", 32, 32, [k](Painter& p) {
            drawGenericBird(p, 32, 32, k == 2 ? pal::kYellow : pal::kGrey.shade(1.2));
        });
    // Tabs stick out of the panel's right edge, which leaves them about 30 points of screen.
    addFrame(out, "parts", "tab_ranking1.png", 30, 80, [](Painter& p) {
        p.roundRect(1, 1, 28, 78, 8, pal::kOrange, 1.6);
        // One call per character, 18 points apart, sets the word vertically in the narrow tab.
        p.text("ハ", 16, 28, 13, hex(0xffffff));
        p.text("ネ", 16, 46, 13, hex(0xffffff));
    });
    addFrame(out, "parts", "tab_ranking2.png", 30, 80, [](Painter& p) {
        p.roundRect(1, 1, 28, 78, 8, pal::kBlue, 1.6);
        p.text("捕", 16, 28, 13, hex(0xffffff));
        p.text("獲", 16, 46, 13, hex(0xffffff));
    });
}

}  // namespace artgen
