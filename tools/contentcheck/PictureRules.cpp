/*
 * Checks that the pictures implied by the master data exist and that their sizes suit the geometry
 * of the stage. check() runs the groups in turn; each builds picture names from row numbers, asks
 * need() for presence or sized() for presence and size, and reports misfits against the row's
 * line. The zone check is the most involved: zoneRule() gives a trap's zone shape, demand() works
 * out the worst case over birds and eating places, and checkZones() compares the two. birdScale()
 * and isBig() are shared by several checks, so a change to either shifts many results.
 */
#include "tools/contentcheck/PictureRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "common/TextFormat.h"
#include "tools/contentcheck/Fields.h"
#include "tools/contentcheck/StageRules.h"

namespace contentcheck {
namespace {

constexpr double kFieldWidth = 320;
// The middle of the 320 pt field; zone and bird half widths are both measured from here.
constexpr double kFoodX = 160;
constexpr double kExcludedY = 300;  // a bird this high must never be caught

// Formats to two decimals for messages, so 1.5 reads "1.50"; snprintf cuts off whatever does not
// fit the buffer.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

struct Place {
    double x, y;
    int food;  // 0 for places beside a trap body
};

// Zone box picture, base height and scale multipliers of zones 510 and 511.
struct ZoneRule {
    std::string picture;
    double baseY = 150;
    double x510 = 1, y510 = 1, x511 = 1, y511 = 1;
    bool areaFactors = true;  // multiplied by area_x / area_y of the trap row
};

// Each case sets only what differs from the ZoneRule defaults. Types without a case, such as 5,
// give nullopt, and checkZones then skips the trap.
std::optional<ZoneRule> zoneRule(const TrapRow& t) {
    ZoneRule z;
    z.picture = common::formatText("trap%02d_1.png", t.no);
    switch (t.type) {
        case 1:
            z.x511 = t.no == 1 ? 0.8 : 0.98;
            z.y511 = 1.2;
            break;
        case 2:
            z.y511 = 1.2;
            break;
        case 3:
            z.x511 = 1.1;
            z.y511 = 1.3;
            break;
        case 4:
            z.x511 = 0.9;
            z.y511 = 1.2;
            break;
        case 6:
            z.baseY = 180;
            z.y511 = 1.1;
            break;
        case 7:
            // Type 7 is measured by its fifth piece, not its first.
            z.picture = common::formatText("trap%02d_5.png", t.no);
            z.y511 = 1.05;
            break;
        case 8:
            z.x510 = 1.1;
            z.y510 = 0.8;
            z.x511 = 1.32;
            z.y511 = 1.12;
            // With the row's factors out of play, only the picture's own size can change this
            // zone, so checkZones words its advice in picture points.
            z.areaFactors = false;
            break;
        default:
            return std::nullopt;
    }
    return z;
}

// What a zone must reach to hold every bird of a group at every place, and
// how high it may reach without holding a bird at y 300.
struct Demand {
    double halfWidth = 0;
    double top = 0;
    double topLimit = std::numeric_limits<double>::infinity();
    int widestKind = 0, widestFood = 0, tallestKind = 0;
};

// Takes the worst case over every pairing of kind and place. An 85 x 85 bird at x 160, y 155 has
// scale 0.68, so it needs a half width of 28.9 and a top of 212.8; at y 175 the scale falls to
// 0.64 but the top rises to 229.4. With no kinds, topLimit stays infinite.
Demand demand(const std::vector<std::pair<int, PictureSize>>& kinds, const std::vector<Place>& places) {
    Demand d;
    for (const auto& [kind, frame] : kinds) {
        for (const auto& p : places) {
            const double s = PictureRules::birdScale(p.y);
            const double half = std::abs(p.x - kFoodX) + frame.width * s / 2;
            // The strict comparison keeps the first kind and food on a tie, so messages name the
            // earliest in data order.
            if (half > d.halfWidth) {
                d.halfWidth = half;
                d.widestKind = kind;
                d.widestFood = p.food;
            }
            // y is the bird's lower edge, so the full scaled height goes on top of it, while the
            // width above is halved around x.
            const double top = p.y + frame.height * s;
            if (top > d.top) {
                d.top = top;
                d.tallestKind = kind;
            }
        }
        // The shortest frame sets the limit. The scale at y 300 is 0.46, so a 75 pt tall bird
        // allows 334.5 and an 85 pt one 339.1.
        d.topLimit = std::min(d.topLimit, kExcludedY + frame.height * PictureRules::birdScale(kExcludedY));
    }
    return d;
}

}  // namespace

// A step function that shrinks birds as y grows. Upper bounds are inclusive and the tests must
// stay in ascending order, since each formula relies on the earlier ones having taken the smaller
// heights.
double PictureRules::birdScale(double y) {
    if (y <= 130) return 0.75;
    if (y <= 140) return 0.70;
    if (y <= 155) return 0.68;
    if (y <= 160) return 0.67;
    // Drops 0.01 every 5 pt: y 161 gives 0.66 and y 225 gives 0.54.
    if (y <= 225) return 0.66 - 0.01 * (std::ceil((y - 160) / 5) - 1);
    // Drops 0.01 every 10 pt, with no step held back: y 226 gives 0.53 and y 325 gives 0.44.
    if (y <= 325) return 0.54 - 0.01 * std::ceil((y - 225) / 10);
    if (y <= 330) return 0.43;
    // Steps of 5 pt again: y 331 gives 0.42 and y 390 gives 0.31.
    if (y <= 390) return 0.42 - 0.01 * (std::ceil((y - 330) / 5) - 1);
    if (y <= 395) return 0.30;
    return 0.28;
}

bool PictureRules::need(const std::string& name, const char* file, int line) {
    if (pictures_.has(name)) return true;
    report_.fail(file, line, "picture \"" + name + "\" is missing");
    return false;
}

// Stops after need() fails, so a missing picture yields one message, not two. Presence and size
// are looked up separately because a picture can be known by name and still have no size.
std::optional<PictureSize> PictureRules::sized(const std::string& name, const char* file, int line) {
    if (!need(name, file, line)) return std::nullopt;
    const auto size = pictures_.size(name);
    if (!size) report_.fail(file, line, "picture \"" + name + "\" has no entry in the size list");
    return size;
}

void PictureRules::check() {
    checkBirds();
    checkFoodsAndItems();
    checkAreas();
    checkTraps();
    checkObstacles();
    checkGacha();
    for (const auto& name : pagePictures_) need(name, "about_game.csv", 0);
}

void PictureRules::checkBirds() {
    const char* f = MasterData::kBirds;
    need("bird001_1.png", f, 0);  // every bird sprite starts from it
    for (const auto& b : data_.birds) {
        // Frame 1 is the reference for the others. If it or a later frame has no size, the
        // comparison is skipped, because sized() has already reported it.
        const auto first = sized(common::formatText("bird%03d_%d.png", b.no, 1), f, b.line);
        for (int frame = 2; frame <= 10; ++frame) {
            const auto size = sized(common::formatText("bird%03d_%d.png", b.no, frame), f, b.line);
            if (first && size && (size->width != first->width || size->height != first->height))
                report_.fail(
                    f, b.line,
                    common::formatText("frame %d of kind %d differs in size from frame 1", frame, b.no));
        }
        // A frame is big only if both sides reach 85. Otherwise neither side may pass 75, so 80 x
        // 80 fails, and so does 90 x 60.
        if (first && !isBig(*first) && (first->width > 75 || first->height > 75))
            report_.fail(f, b.line,
                         "kind " + std::to_string(b.no) + " is " + number(first->width) + " x " +
                             number(first->height) + " pt: big kinds need 85 x 85, small ones at most 75");
    }
    // A set, so a kind seated in several stages counts once towards the two that are needed.
    std::set<int> bigLater;
    for (const auto& s : data_.stages) {
        if (s.area < 2 || s.gate()) continue;
        for (int k : StageRules::catchableKinds(s))
            if (const auto size = pictures_.size(common::formatText("bird%03d_%d.png", k, 1));
                size && isBig(*size))
                bigLater.insert(k);
    }
    if (bigLater.size() < 2)
        report_.fail(f, 0, "areas 2-6 need a few big kinds (frame 1 at least 85 x 85 pt)");
}

// Foods need a listed size because checkZones spreads the eating places over the food's width;
// prize pictures only have to exist.
void PictureRules::checkFoodsAndItems() {
    for (const auto& food : data_.foods)
        sized(common::formatText("food%02d.png", food.no), MasterData::kFoods, food.line);
    for (const auto& p : data_.prizes) {
        need(common::formatText("item%02d.png", p.no), MasterData::kPrizes, p.line);
        if (p.category == "money") need("fether.png", MasterData::kPrizes, p.line);
    }
}

void PictureRules::checkAreas() {
    // Collecting the numbers in a set checks each area once, however many stages it has.
    std::set<int> areas;
    for (const auto& s : data_.stages) areas.insert(s.area);
    for (int area : areas) {
        // front() needs a non-empty list; this relies on area() finding the stage row the number
        // was taken from. Failures of the area are reported at that row.
        const int line = data_.area(area).front()->line;
        // Field coordinates equal touch coordinates only at exactly 320 x 568.
        if (const auto field = sized(common::formatText("bg%02d_01.png", area), MasterData::kStages, line);
            field && (field->width != 320 || field->height != 568))
            report_.fail(MasterData::kStages, line,
                         common::formatText("bg%02d_01.png must be exactly 320 x 568 pt", area));
        if (const auto map =
                sized(common::formatText("bg_stageselect%02d.png", area), MasterData::kStages, line);
            map && map->width != 640)
            report_.fail(MasterData::kStages, line,
                         common::formatText("bg_stageselect%02d.png must be 640 pt wide", area));
        need(common::formatText("icon_stage%02d.png", area), MasterData::kStages, line);
        // The night forest's perches lie on the branches of trees about 250 x 200 pt at scale 1.
        if (area == 6)
            if (const auto tree = sized("tree.png", MasterData::kStages, line);
                tree && (tree->width < 200 || tree->width > 300 || tree->height < 150 || tree->height > 250))
                report_.fail(MasterData::kStages, line,
                             "tree.png should be about 250 x 200 pt for the perches");
    }
}

void PictureRules::checkTraps() {
    for (const auto& t : data_.traps) {
        checkTrapPieces(t);
        checkZones(t);
    }
}

// Gathers the names a trap needs by type, requires them all, then tests the sizes that timing and
// touch depend on. The names must include the picture zoneRule() measures: piece 1, or piece 5 for
// type 7.
void PictureRules::checkTrapPieces(const TrapRow& t) {
    const char* f = MasterData::kTraps;
    // Trap 7, piece 3 becomes trap07_3.png.
    const auto own = [&](int piece) { return common::formatText("trap%02d_%d.png", t.no, piece); };
    // Piece 1 is required of every trap, even one whose type matches no case below.
    std::vector<std::string> names = {own(1)};
    const auto pieces = [&](std::initializer_list<int> list) {
        for (int p : list) names.push_back(own(p));
    };
    switch (t.type) {
        case 1:
            // Type 1 traps share pieces 2 and 3 of trap 1, whatever their own number.
            names.insert(names.end(), {"trap01_2.png", "trap01_3.png"});
            break;
        case 2:
            pieces({2, 3});
            names.push_back("trap09_3.png");
            break;
        case 3:
            pieces({2});
            names.push_back("trap09_3.png");
            break;
        case 4:
            pieces({2, 3, 4});
            names.insert(names.end(), {"trap10_5.png", "trap10_6.png", "trap09_3.png"});
            break;
        case 5:
            pieces({2, 3, 4});
            break;
        case 6:
            pieces({2, 3, 4, 5});
            break;
        case 7:
            pieces({2, 3, 4, 5, 6, 7});
            names.push_back("trap09_3.png");
            break;
        case 8:
            pieces({2});
            names.insert(names.end(), {"trap19_3.png", "trap19_4.png", "trap19_5.png"});
            break;
    }
    // Item numbers follow the trap number with a jump: traps 13 to 18 use items 25 to 30, and trap
    // 19 starts at item 34.
    if (t.no >= 13 && t.no <= 18) names.push_back(common::formatText("item%02d.png", t.no + 12));
    if (t.no >= 19) names.push_back(common::formatText("item%02d.png", t.no + 15));
    for (const auto& name : names) need(name, f, t.line);

    // Looks up without reporting; when the size is unknown, the test that uses it is skipped.
    const auto size = [&](const std::string& name) { return pictures_.size(name); };
    if (t.type == 1)
        if (const auto trigger = size("trap01_3.png"); trigger && trigger->width < 80)
            report_.fail(f, t.line,
                         "trap01_3.png must be at least 80 pt wide so half of it is on screen to touch");
    // The cord's end is taken as startY + 60 + its height: with startY 240, a 100 pt cord reaches
    // exactly 400 and passes.
    if (t.type == 2 || t.type == 3 || t.type == 7)
        if (const auto cord = size("trap09_3.png"); cord && t.startY + 60 + cord->height < 400)
            report_.fail(f, t.line, "the cord trap09_3.png ends below y 400, where the swipe is made");
    if (t.type == 6)
        if (const auto spring = size(own(5)); spring && (spring->height < 70 || spring->height > 110))
            report_.fail(f, t.line,
                         own(5) + " should be about 90 pt tall: the spring stretches by (y - 222) / 90");
    if (t.type == 8)
        for (const auto* button : {"trap19_4.png", "trap19_5.png"})
            if (const auto b = size(button); b && b->width >= 70)
                report_.fail(f, t.line,
                             std::string(button) + " must stay under 70 pt wide: buttons sit 76 pt apart");
    // The falling body should land about when the catch is checked.
    if (t.type == 2 || t.type == 3)
        if (const auto body = size(own(1))) {
            // Distance from the start height to the body's centre when its scaled height rests on
            // y 150, divided by 32. A start of 510 with an 80 pt body at scale 1 gives (510 - 190)
            // / 32 = 10.
            const double drop = (t.startY - (150 + body->height * t.scale / 2)) / 32;
            // Free fall solved for time, with weight multiplying 9.8. A drop of 10 at weight 4
            // takes about 0.71 s, which suits a reduceTime of 0.3. A drop of zero or less never
            // reaches the root and is reported below.
            const double fall = drop > 0 ? std::sqrt(2 * drop / (9.8 * t.weight)) : 0;
            if (drop <= 0 || std::abs(fall - (1 - t.reduceTime)) > 0.15)
                report_.fail(f, t.line,
                             "the body lands after " + number(fall) + " s but the catch is checked at " +
                                 number(1 - t.reduceTime) + " s");
        }
}

// Compares the trap's two zones with what birds of each size group demand at the places where they
// can stand. Kinds are sorted by frame 1, and those without a size are left out, as checkBirds has
// reported them.
void PictureRules::checkZones(const TrapRow& t) {
    const auto rule = zoneRule(t);
    if (!rule) return;
    const char* f = MasterData::kTraps;
    const auto box = pictures_.size(rule->picture);
    if (!box) return;  // reported by the piece check
    std::vector<std::pair<int, PictureSize>> small, big;
    for (const auto& b : data_.birds)
        if (const auto frame = pictures_.size(common::formatText("bird%03d_%d.png", b.no, 1)))
            (isBig(*frame) ? big : small).push_back({b.no, *frame});
    std::vector<Place> places;
    if (t.type == 6) {
        // Eating birds flee this trap; it takes the birds standing beside its body.
        for (double x : {80.0, 240.0})
            for (double y : {185.0, 200.0}) places.push_back({x, y, 0});
    } else {
        for (const auto& food : data_.foods) {
            const auto picture = pictures_.size(common::formatText("food%02d.png", food.no));
            if (!picture) continue;
            // The width is cut to whole points and w / 2 is an integer division. A 45 pt food
            // starts at x 138 and moves in steps of 11.25 to 183, five columns over five rows from
            // y 155 to 175.
            const int w = static_cast<int>(picture->width);
            for (int k = 0; k <= 4; ++k)
                for (int j = 0; j <= 4; ++j)
                    places.push_back({(kFoodX - w / 2) + w * k / 4.0, 155.0 + 5 * j, food.no});
        }
    }
    const double fx = rule->areaFactors ? t.areaX : 1;
    const double fy = rule->areaFactors ? t.areaY : 1;
    // Tests one zone against one group. mx and my are the zone's own multipliers; fx and fy come
    // from the trap row or are 1.
    const auto zone = [&](int tag, const std::vector<std::pair<int, PictureSize>>& kinds, double mx,
                          double my) {
        // Without birds or places there is nothing to hold, and demand() would return only its
        // starting values.
        if (kinds.empty() || places.empty()) return;
        const Demand d = demand(kinds, places);
        // The zone is centred on kFoodX, as demand() assumes. A 100 pt box with mx 0.98 and area_x
        // 1.2 is 117.6 wide, so half is 58.8.
        const double half = box->width * mx * fx / 2;
        const double top = rule->baseY + box->height * my * fy;
        const std::string which = "trap " + std::to_string(t.no) + " zone " + std::to_string(tag) + ": ";
        const std::string factorX = rule->areaFactors ? "area_x" : "the width of " + rule->picture;
        const std::string factorY = rule->areaFactors ? "area_y" : "the height of " + rule->picture;
        // Just touching the edge is not enough, and the negated form also fails a NaN.
        if (!(half > d.halfWidth)) {
            // Solves the width formula for the value the message names. A demanded half width of
            // 70 on a 100 pt box with mx 1 needs area_x above 1.40; without area factors the
            // answer is the picture width, 140.
            const double needed =
                rule->areaFactors ? 2 * d.halfWidth / (box->width * mx) : 2 * d.halfWidth / mx;
            report_.fail(f, t.line,
                         which + number(2 * half) + " pt wide misses kind " + std::to_string(d.widestKind) +
                             (d.widestFood ? " eating food " + std::to_string(d.widestFood) : std::string()) +
                             "; " + factorX + " must exceed " + number(needed));
        }
        // Points of height gained per unit of the value named in factorY, which turns a missing or
        // excess height into advice on that value.
        const double perY = rule->areaFactors ? box->height * my : my;
        if (!(top > d.top))
            report_.fail(f, t.line,
                         which + "top at y " + number(top) + " misses kind " + std::to_string(d.tallestKind) +
                             "; " + factorY + " must exceed " + number((d.top - rule->baseY) / perY));
        // Unlike the lower bounds, reaching the limit exactly is allowed, hence "at most" in the
        // message.
        if (top > d.topLimit)
            report_.fail(f, t.line,
                         which + "top at y " + number(top) + " would catch a bird at y 300; " + factorY +
                             " must be at most " + number((d.topLimit - rule->baseY) / perY));
    };
    // Zone 510 is held to the small kinds and zone 511 to the big ones, so swapping the groups
    // would test each zone against the wrong birds.
    zone(510, small, rule->x510, rule->y510);
    zone(511, big, rule->x511, rule->y511);
}

void PictureRules::checkObstacles() {
    const char* f = MasterData::kBlocks;
    for (const auto& b : data_.blocks) {
        for (size_t i = 0; i < b.kinds.size(); ++i) {
            // Kinds other than 1 to 3 ask for no picture here and leave size empty, which also
            // skips the edge test.
            const int kind = b.kinds[i];
            std::optional<PictureSize> size;
            if (kind == 1 || kind == 2) {
                size = sized(common::formatText("stone%d.png", kind), f, b.line);
                need(common::formatText("stone%d_2.png", kind), f, b.line);
                need(common::formatText("hammer%d.png", kind), f, b.line);
            } else if (kind == 3) {
                size = sized("grass.png", f, b.line);
                need("grass2.png", f, b.line);
                need("kama.png", f, b.line);
            }
            // xs holds centres: a 60 pt stone fits from x 30 to x 290, both included. The index
            // test comes first because xs may be shorter than kinds.
            if (size && i < b.xs.size() &&
                (b.xs[i] - size->width / 2 < 0 || b.xs[i] + size->width / 2 > kFieldWidth))
                report_.fail(f, b.line,
                             "obstacle " + std::to_string(i + 1) + " reaches past the field's edge");
        }
    }
}

void PictureRules::checkGacha() {
    const char* f = MasterData::kPrizes;
    // Released eggs drop between two posts 10 x 16 pt at x 155 and 210, tilted 20 degrees;
    // the egg's body is 0.6 of its picture wide.
    const double tilt = 20 * M_PI / 180;
    // Half the horizontal extent of a tilted post: 5 cos 20 + 8 sin 20 is about 7.43. That leaves
    // a gap of about 40.13, so an egg picture must stay under about 66.88 pt.
    const double postHalf = 5 * std::cos(tilt) + 8 * std::sin(tilt);
    const double gap = (210 - 155) - 2 * postHalf;
    std::set<int> ranks;
    for (const auto& p : data_.prizes) ranks.insert(p.rank);
    for (int rank : ranks) {
        // Ranks outside 1 to 5 ask for no egg picture.
        if (rank < 1 || rank > 5) continue;
        const auto egg = sized(common::formatText("gacha_egg%d.png", rank), f, 0);
        if (egg && egg->width * 0.6 >= gap)
            report_.fail(f, 0,
                         common::formatText("gacha_egg%d.png is too wide to pass the gate", rank) + " (" +
                             number(egg->width) + " pt; at most " + number(gap / 0.6) + ")");
    }
    // Machine and dial pictures follow the distinct gacha levels in the level table; values
    // outside 1 to 3 are passed over.
    std::set<int> machines;
    for (const auto& l : data_.levels) machines.insert(l.gachaLevel);
    for (int m : machines) {
        if (m < 1 || m > 3) continue;
        need(common::formatText("gacha_machine%d.png", m), MasterData::kLevels, 0);
        need(common::formatText("gacha_dial%d.png", m), MasterData::kLevels, 0);
    }
}

}  // namespace contentcheck
