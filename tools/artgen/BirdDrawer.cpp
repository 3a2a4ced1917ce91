/*
 * Paints one animation frame of a bird, facing left, from the colours and shape choices in its
 * BirdLook. drawBird scales a 100 x 100 box to the picture size; poseFor then says what the frame
 * changes and frameFor where body and head sit for that build. drawStanding layers the parts from
 * back to front, so the order of its calls decides which part hides another's root. Frame 9 takes
 * its own path through drawKnockedDown and shares only the head code.
 */
#include "tools/artgen/BirdDrawer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Geometry of one frame, in a 100 x 100 box whose bottom edge is the ground.
struct Pose {
    double tilt = 0;      // degrees, negative leans the head down to the ground
    double headLift = 0;  // moves the head up
    bool headBack = false;
    int legs = 0;  // 0 standing, 1 and 2 the two walking steps, 3 tucked in flight
    int wing = 0;  // 0 folded, 1 raised, 2 lowered
    bool blink = false;
};

// Frame 3 falls to the default, the plain standing pose. Frame 9 does not come here, since
// drawBird handles it first. Tilt and headBack are set in different frames, and the lean
// calculation in drawStanding relies on that: it assumes an unmirrored head.
Pose poseFor(int frame) {
    Pose p;
    switch (frame) {
        case 1:
            p.legs = 1;
            break;
        case 10:
            p.legs = 2;
            break;
        case 2:
            p.headBack = true;
            break;
        case 4:
            p.headLift = 2.5;
            p.blink = true;
            break;
        case 5:
            p.legs = 3;
            p.wing = 1;
            break;
        case 6:
            p.legs = 3;
            p.wing = 2;
            break;
        case 7:
            p.tilt = -24;
            break;
        case 8:
            p.tilt = -34;
            break;
        default:
            break;
    }
    return p;
}

struct Frame {
    double lift;  // how far the body stands above short-legged birds
    // The body is an ellipse with centre bx, by and radii rx, ry; the head is a circle with centre
    // hx, hy and radius hr. y grows downwards.
    double bx, by, rx, ry;
    double hx, hy, hr;
};

Frame frameFor(const BirdLook& l) {
    Frame f{};
    // A larger lift means a smaller by: with legLength 2 the body centre rises from 60 to 30, and
    // the head by only half as much. Owls return below with fixed numbers, so lift does not move
    // them.
    f.lift = l.legLength == 2 ? 30 : (l.legLength == 1 ? 7 : 0);
    if (l.tailShape == TailShape::Owl) {
        f.bx = 52, f.by = 64, f.rx = 43, f.ry = 31;
        f.hx = 46, f.hy = 30, f.hr = 27;
        return f;
    }
    f.bx = 56, f.by = 60 - f.lift, f.rx = 30, f.ry = l.legLength == 2 ? 16 : 21;
    f.hx = 30, f.hy = 27 - f.lift * 0.5, f.hr = 16;
    // A long neck replaces the head position, lift included. The long-beak shift must come after
    // it so that it adds to either position; on an ordinary head it brings the beak tip from about
    // -8 to the left edge of the box.
    if (l.longNeck) f.hx = 24, f.hy = 14, f.hr = 11;
    if (l.beakShape == BeakShape::Long) f.hx += 8;
    if (l.tailShape == TailShape::Fan) f.bx = 48, f.rx = 24;
    return f;
}

void drawLegs(Painter& p, const BirdLook& l, const Frame& f, const Pose& pose) {
    // The hip lies inside the body ellipse, so the body painted later covers the top of the legs.
    // Feet stay at 97.5 for all builds, and the leg length follows from the hip: about 23 units
    // with no lift, 56 with a lift of 30.
    const double hipY = f.by + f.ry * 0.7;
    const double w = l.legLength == 2 ? 2.6 : 3.2;
    const Rgba c = l.legs;
    if (pose.legs == 3) {
        p.line(f.bx - 4, hipY, f.bx + 10, hipY + 8, c, w);
        p.line(f.bx + 6, hipY, f.bx + 18, hipY + 6, c, w);
        return;
    }
    const double feetY = 97.5;
    double x1 = f.bx - 6, x2 = f.bx + 4;
    double f1 = x1 - 2, f2 = x2 - 2;
    // Step 1 spreads the feet to bx - 15 and bx + 7; step 2 crosses them at bx - 3 and bx - 5,
    // which gives the walk its two phases.
    if (pose.legs == 1) f1 -= 7, f2 += 5;
    if (pose.legs == 2) f1 += 5, f2 -= 7;
    for (int i = 0; i < 2; ++i) {
        const double hx = i == 0 ? x1 : x2;
        const double fx = i == 0 ? f1 : f2;
        p.line(hx, hipY, fx, feetY, c, w);
        p.line(fx, feetY, fx - 6, feetY, c, w * 0.8);
        p.line(fx, feetY, fx + 3, feetY, c, w * 0.8);
    }
}

void drawTail(Painter& p, const BirdLook& l, const Frame& f) {
    // The tail starts at 80% of the body radius, inside the ellipse, so the body drawn afterwards
    // hides the joint.
    const double x = f.bx + f.rx * 0.8, y = f.by - 2;
    switch (l.tailShape) {
        case TailShape::Long: {
            const double pts[] = {x, y - 5, 99, y - 14, 99.5, y - 6, x + 2, y + 9};
            p.polygon(pts, 4, l.tail, 2.2);
            break;
        }
        case TailShape::Fork: {
            const double pts[] = {x, y - 5, 99, y - 12, 92, y - 4, 99, y + 2, x, y + 8};
            p.polygon(pts, 5, l.tail, 2.2);
            break;
        }
        case TailShape::Up: {
            // On long-legged birds y is 28, which would put the tip at -12; the limits hold it at
            // 6 and 10, inside the box.
            const double pts[] = {x - 6, y - 4, 90, std::max(6.0, y - 40), 98, std::max(10.0, y - 36),
                                  x + 2, y + 8};
            p.polygon(pts, 4, l.tail, 2.2);
            break;
        }
        case TailShape::Owl: {
            const double pts[] = {x - 4, y + 16, 94, y + 26, 88, y + 32};
            p.polygon(pts, 3, l.tail, 2.2);
            break;
        }
        case TailShape::Fan: {
            p.ellipse(70, 44, 29, 43, l.tail, 2.2);
            for (int i = 0; i < 9; ++i) {
                // The angle is measured from straight up, in radians, and runs from -1.3 to 1.34,
                // so the nine eye spots spread evenly across the top of the fan.
                const double a = -1.3 + i * 0.33;
                const double ex = 70 + 22 * std::sin(a), ey = 48 - 34 * std::cos(a);
                p.ellipse(ex, ey, 4.2, 5.2, l.tail.shade(1.4), 1.2);
                p.circle(ex, ey, 2.2, hex(0x3a6ad0), 0);
            }
            break;
        }
        case TailShape::Short:
        default: {
            const double pts[] = {x, y - 4, 97, y - 10, 97, y + 2, x, y + 8};
            p.polygon(pts, 4, l.tail, 2.2);
            break;
        }
    }
}

// A spread wing: a fan from the shoulder whose rim is a row of rounded feather tips, raised or lowered.
// The outline is stroked under the fill, so that the overlapping tips read as one shape.
void drawSpreadWing(Painter& p, Rgba c, double sx, double sy, double reach, bool up) {
    cairo_t* cr = p.cr();
    // Degrees with y pointing down, so negative angles lie above the shoulder. The five tips are
    // 27.5 degrees apart; a raised wing has them at -150, -122.5, -95, -67.5 and -40.
    const double from = up ? -150 : 40, to = up ? -40 : 150;
    const int tips = 5;
    const auto tip = [&](int i, double r) {
        const double a = (from + (to - from) * i / (tips - 1)) * kPi / 180;
        return std::pair<double, double>{sx + r * std::cos(a), sy + r * std::sin(a)};
    };
    const auto shape = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, sx, sy);
        for (int i = 0; i < tips; ++i) {
            const auto [x, y] = tip(i, reach - 6);
            cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        for (int i = 0; i < tips; ++i) {
            const auto [x, y] = tip(i, reach - 6);
            p.ellipsePath(x, y, 6.5, 6.5);
        }
    };
    // The path is built twice because cairo_stroke clears it. The fill then hides the inner half
    // of the stroke and the lines where tips overlap.
    shape();
    const Rgba edge = c.shade(0.62);
    cairo_set_line_width(cr, 4.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, 1);
    cairo_stroke(cr);
    shape();
    cairo_set_source_rgba(cr, c.r, c.g, c.b, 1);
    cairo_fill(cr);
    for (int i = 1; i < tips - 1; ++i) {
        const auto [x, y] = tip(i, reach - 10);
        p.line(sx + (x - sx) * 0.3, sy + (y - sy) * 0.3, x, y, c.shade(0.75), 1.3);
    }
}

void drawWing(Painter& p, const BirdLook& l, const Frame& f, const Pose& pose) {
    const Rgba c = l.wing;
    if (pose.wing == 1) {
        // The reach depends on body height to keep the wing in the box. With by at 60 a raised
        // wing reaches 51 from a shoulder at 56, ending near 4 at the top; the lowered one uses 91
        // - by for the same reason at the ground.
        drawSpreadWing(p, c, f.bx + 4, f.by - 4, std::min(f.by - 9, 52.0), true);
        return;
    }
    if (pose.wing == 2) {
        drawSpreadWing(p, c, f.bx + 4, f.by + 2, std::min(91 - f.by, 44.0), false);
        return;
    }
    p.save();
    p.translate(f.bx + 4, f.by - 2);
    p.rotate(-8);
    p.ellipse(0, 0, f.rx * 0.68, f.ry * 0.6, c, 2.0);
    p.line(-2, 2, 14, 4, c.shade(0.7), 1.4);
    p.line(0, 7, 16, 7, c.shade(0.7), 1.4);
    p.restore();
}

// How far the beak reaches in front of the head, in box units.
double beakReach(const BirdLook& l, double r) {
    // These values follow the tip offsets in drawBeak and must change with them, or drawStanding
    // shifts a leaning bird too little. The default of 0.6 r covers the thin, hooked and slightly
    // shorter cone beaks.
    switch (l.beakShape) {
        case BeakShape::Long:
            return 24;
        case BeakShape::Dagger:
            return r * 0.95;
        case BeakShape::Flat:
            return r * 0.85;
        default:
            return r * 0.6;
    }
}

void drawBeak(Painter& p, const BirdLook& l, double x, double y, double r) {
    const Rgba c = l.beak;
    switch (l.beakShape) {
        case BeakShape::Cone: {
            const double pts[] = {x + 2, y - r * 0.32, x - r * 0.55, y + 1, x + 2, y + r * 0.32};
            p.polygon(pts, 3, c, 1.6);
            break;
        }
        case BeakShape::Dagger: {
            const double pts[] = {x + 2, y - r * 0.25, x - r * 0.95, y + 1, x + 2, y + r * 0.22};
            p.polygon(pts, 3, c, 1.6);
            break;
        }
        case BeakShape::Long: {
            const double pts[] = {x + 2, y - 3.2, x - 24, y + 1.5, x + 2, y + 3.2};
            p.polygon(pts, 3, c, 1.6);
            break;
        }
        case BeakShape::Hook: {
            cairo_t* cr = p.cr();
            cairo_new_path(cr);
            cairo_move_to(cr, x + 2, y - r * 0.32);
            cairo_curve_to(cr, x - r * 0.3, y - r * 0.35, x - r * 0.6, y - r * 0.05, x - r * 0.5,
                           y + r * 0.35);
            cairo_line_to(cr, x - r * 0.3, y + r * 0.15);
            cairo_line_to(cr, x + 2, y + r * 0.3);
            cairo_close_path(cr);
            p.fillOutlined(c, 1.6);
            break;
        }
        case BeakShape::Flat:
            p.roundRect(x - r * 0.85, y - 2, r * 0.95, 6, 3, c, 1.6);
            break;
        case BeakShape::Thin:
        default: {
            const double pts[] = {x + 2, y - r * 0.2, x - r * 0.6, y + 1, x + 2, y + r * 0.18};
            p.polygon(pts, 3, c, 1.6);
            break;
        }
    }
}

void drawEye(Painter& p, double x, double y, double r, bool closed, bool knocked) {
    // Knocked wins over closed, so the crosses appear whatever the pose says.
    if (knocked) {
        p.line(x - r, y - r, x + r, y + r, pal::kInk, 1.6);
        p.line(x - r, y + r, x + r, y - r, pal::kInk, 1.6);
        return;
    }
    if (closed) {
        p.line(x - r, y, x + r, y + 0.5, pal::kInk, 1.6);
        return;
    }
    p.circle(x, y, r, hex(0x2a2028), 0);
    p.circle(x - r * 0.35, y - r * 0.35, r * 0.38, hex(0xffffff), 0);
}

void drawHead(Painter& p, const BirdLook& l, const Frame& f, const Pose& pose, bool knocked) {
    const double hx = f.hx, hy = f.hy - pose.headLift, r = f.hr;
    p.save();
    if (pose.headBack) {
        // Looking back over the shoulder: the head is mirrored in place.
        p.translate(hx, 0);
        p.scale(-1, 1);
        p.translate(-hx, 0);
    }
    if (l.crest) {
        // Drawn before the head circle, which covers the crest's base. The limit of 1.5 matters
        // when the head is lifted: at hy 24.5 and r 16 the tip would land at -0.3.
        const double pts[] = {hx - 2,       hy - r * 0.8, hx + r * 0.4, std::max(1.5, hy - r * 1.55),
                              hx + r * 0.9, hy - r * 0.45};
        p.polygon(pts, 3, l.cap.value_or(l.head), 1.8);
    }
    // Owls have a face of their own with two front-facing eyes. This branch ignores beakShape,
    // mask and throat, and must undo the save above before it returns.
    if (l.tailShape == TailShape::Owl) {
        p.circle(hx, hy, r, l.head, 2.2);
        p.ellipse(hx - r * 0.38, hy, r * 0.36, r * 0.38, l.cheek.value_or(l.belly), 1.2);
        p.ellipse(hx + r * 0.38, hy, r * 0.36, r * 0.38, l.cheek.value_or(l.belly), 1.2);
        const double eyeR = r * 0.2;
        if (knocked || pose.blink) {
            drawEye(p, hx - r * 0.38, hy, eyeR, pose.blink, knocked);
            drawEye(p, hx + r * 0.38, hy, eyeR, pose.blink, knocked);
        } else {
            for (double ex : {hx - r * 0.38, hx + r * 0.38}) {
                p.circle(ex, hy, eyeR * 1.3, hex(0xf2c230), 1.0);
                drawEye(p, ex, hy, eyeR * 0.75, false, false);
            }
        }
        const double beak[] = {hx - 3, hy + r * 0.3, hx + 3, hy + r * 0.3, hx, hy + r * 0.65};
        p.polygon(beak, 3, l.beak, 1.4);
        p.restore();
        return;
    }
    // The beak goes first so that the head circle hides its base.
    drawBeak(p, l, hx - r * 0.9, hy + r * 0.12, r);
    p.circle(hx, hy, r, l.head, 2.2);
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    // The clip cuts the patches to the head's curve just inside its rim, so plain rectangles can
    // serve as cap and mask. Later patches cover earlier ones.
    p.ellipsePath(hx, hy, r - 1, r - 1);
    cairo_clip(cr);
    if (l.cap) p.roundRect(hx - r, hy - r, 2 * r, r * 0.75, 0, *l.cap, 0);
    if (l.mask) p.roundRect(hx - r, hy - r * 0.28, r * 1.6, r * 0.34, 2, *l.mask, 0);
    if (l.cheek) p.ellipse(hx + r * 0.15, hy + r * 0.38, r * 0.42, r * 0.3, *l.cheek, 0);
    if (l.throat) p.ellipse(hx - r * 0.45, hy + r * 0.85, r * 0.45, r * 0.35, *l.throat, 0);
    cairo_restore(cr);
    drawEye(p, hx - r * 0.38, hy - r * 0.12, std::max(2.2, r * 0.17), pose.blink, knocked);
    p.restore();
}

void drawSparkles(Painter& p) {
    const double spots[][3] = {{12, 60, 5}, {90, 12, 6}, {20, 88, 4}, {94, 70, 4.5}};
    for (const auto& s : spots) p.star(s[0], s[1], s[2], s[2] * 0.35, hex(0xffffff, 0.95), 1.0);
}

void drawStanding(Painter& p, const BirdLook& l, const Pose& pose) {
    const Frame f = frameFor(l);
    // A fan stands behind the legs and outside the lean below, so it stays upright while the body
    // bows. Other tails are drawn after the transform and turn with the body.
    if (l.tailShape == TailShape::Fan) drawTail(p, l, f);
    drawLegs(p, l, f, pose);
    p.save();
    // Owls are mostly body: they only bow their head a little.
    const double tilt = l.tailShape == TailShape::Owl ? pose.tilt * 0.4 : pose.tilt;
    if (tilt != 0) {
        // Lean forward around the hip, then move right just enough to keep the beak inside the frame.
        const double px = f.bx + 4, py = f.by + f.ry * 0.7;
        // This works out where the head's centre lands after the turn. For a plain short-legged
        // bird at -34 degrees, hx goes from 30 to about 8.5 and the beak tip to about -15.5, so
        // the bird moves right by 17.5.
        const double a = tilt * kPi / 180;
        const double hx = px + (f.hx - px) * std::cos(a) - (f.hy - py) * std::sin(a);
        const double left = hx - f.hr - beakReach(l, f.hr) * std::cos(a);
        // The shift is issued before the rotation, which keeps it horizontal. The legs are already
        // drawn and stay where they are.
        p.translate(std::max(0.0, 2 - left), 0);
        p.translate(px, py);
        p.rotate(tilt);
        p.translate(-px, -py);
    }
    if (l.tailShape != TailShape::Fan) drawTail(p, l, f);
    if (l.longNeck) {
        // A wider dark line under a narrower one gives the neck a rim of 1.25 units on each side.
        // Body and head then cover its ends.
        p.line(f.bx - f.rx * 0.6, f.by - 4, f.hx + 2, f.hy + 4, l.head.shade(0.62), 11.5);
        p.line(f.bx - f.rx * 0.6, f.by - 4, f.hx + 2, f.hy + 4, l.head, 9);
    }
    p.ellipse(f.bx, f.by, f.rx, f.ry, l.body, 2.2);
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    p.ellipsePath(f.bx, f.by, f.rx - 1.2, f.ry - 1.2);
    cairo_clip(cr);
    p.ellipse(f.bx - f.rx * 0.3, f.by + f.ry * 0.45, f.rx * 0.75, f.ry * 0.65, l.belly, 0);
    cairo_restore(cr);
    drawWing(p, l, f, pose);
    drawHead(p, l, f, pose, false);
    p.restore();
}

void drawKnockedDown(Painter& p, const BirdLook& l) {
    // Lying on its side, feet in the air, dizzy.
    const Frame f = frameFor(l);
    // The body, legs and tail have fixed places here, so every build lies the same way; the look
    // supplies their colours and shapes the head.
    const double by = 80, rx = 33, ry = 15;
    p.line(60, by - 6, 70, 56, l.legs, 3);
    p.line(66, by - 6, 80, 60, l.legs, 3);
    const double tail[] = {84, by - 5, 99, by - 2, 98, by + 8, 84, by + 8};
    p.polygon(tail, 4, l.tail, 2.2);
    p.ellipse(55, by, rx, ry, l.body, 2.2);
    p.ellipse(52, by + 5, rx * 0.7, ry * 0.5, l.belly, 0);
    p.ellipse(60, by - 2, rx * 0.5, ry * 0.45, l.wing, 1.8);
    Frame head = f;
    head.hr = l.tailShape == TailShape::Owl ? 18 : std::min(f.hr, 15.0);
    // Leaves room for the beak on the left: a thin beak with hr 15 puts hx at 25 and the tip at
    // 2.5. The next line rests the head's lower edge at 97 for any radius.
    head.hx = 4 + head.hr + (l.beakShape == BeakShape::Long ? 14 : 6);
    head.hy = 98 - head.hr - 1;
    BirdLook flat = l;
    flat.crest = false;
    drawHead(p, flat, head, Pose{}, true);
}

}  // namespace

void drawBird(Painter& p, const BirdLook& look, int frame) {
    p.save();
    // Both axes scale separately, so a 60 x 80 picture uses 0.6 and 0.8, and circles become ovals
    // when width and height differ.
    p.scale(look.width / 100.0, look.height / 100.0);
    if (frame == 9)
        drawKnockedDown(p, look);
    else
        drawStanding(p, look, poseFor(frame));
    // Sparkles come last, on top of the bird, at the same spots in every frame, including the
    // knocked-down one.
    if (look.sparkle) drawSparkles(p);
    p.restore();
}

}  // namespace artgen
