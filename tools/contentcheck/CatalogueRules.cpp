/*
 * Checks the bird, food, trap, level and prize tables against the rules the game relies on, and
 * reports what breaks them instead of stopping. check() runs one pass after another over data that
 * is already loaded. No pass changes a table, so their order only decides the order of messages.
 * Several passes look across tables, for example for a bird that eats a food, so all tables must
 * be loaded first. The last two passes rebuild the machine's draw with prizePool, so a change to
 * its filter alters both.
 */
#include "tools/contentcheck/CatalogueRules.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "tools/contentcheck/Fields.h"

namespace contentcheck {
namespace {

// The two event kinds stand apart from the ordinary kinds, which fill 1..N. Messages below spell
// out 89 and 90, so they must change together with these constants.
constexpr int kSilverBird = 89;
constexpr int kGoldBird = 90;
// This sizes the table of trap types, and a message below spells out the 20, so all three change
// together.
constexpr int kTrapCount = 20;
constexpr int kLevelCount = 30;
// Food numbers must stay at one digit because eatable is matched by substring: a search for food 1
// would also hit food 10.
constexpr int kMaxFoods = 9;
constexpr int kToolCount = 7;

// Empty pieces are not counted, so a doubled slash cannot make up the two parts that the about
// texts need.
int slashParts(const std::string& text) {
    int parts = 0;
    for (const auto& piece : fields::split(text, '/'))
        if (!piece.empty()) ++parts;
    return parts;
}

// Traps are built by type but sprung by number, so each number has one type.
int typeOfTrapNumber(int no) {
    // Trap 7 reads types[6], which is type 3. Numbers outside 1-20 give 0, a type that loading
    // never keeps, so a 21st trap can match nothing and is reported.
    static const int types[kTrapCount] = {1, 1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};
    return no >= 1 && no <= kTrapCount ? types[no - 1] : 0;
}

// The escape table changes its odds at these weights.
int weightBand(double w) {
    // Upper bounds are inclusive: 2.0 falls in band 1 and 2.1 in band 2.
    if (w <= 1.5) return 0;
    if (w <= 2.0) return 1;
    if (w <= 2.5) return 2;
    if (w <= 3.0) return 3;
    return 4;
}

bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

}  // namespace

void CatalogueRules::check() {
    checkBirds();
    checkFoods();
    checkTraps();
    checkLevels();
    checkPrizes();
    checkPrizePools();
    checkTutorialGifts();
}

// One walk over the rows judges each bird alone and collects numbers and ratings in sets. The
// rules on gaps and spread need the complete sets, so they come after the walk.
void CatalogueRules::checkBirds() {
    const char* f = MasterData::kBirds;
    std::set<int> seen;
    std::set<int> viewTurns;
    int ordinary = 0;
    std::set<int> powers, cautions;
    for (const auto& b : data_.birds) {
        if (!seen.insert(b.no).second)
            report_.fail(f, b.line,
                         "bNo " + std::to_string(b.no) + " appears twice; the second insert fails");
        if (!viewTurns.insert(b.viewTurn).second)
            report_.fail(f, b.line,
                         "view_turn " + std::to_string(b.viewTurn) + " repeats; the book order is unclear");
        // Event kinds stay out of this count and of both rating sets, so they neither lengthen the
        // run 1..N nor help to meet the spread rules.
        if (b.no < kSilverBird) {
            ++ordinary;
            powers.insert(b.power);
            cautions.insert(b.caution);
        }
        if (b.name.empty()) report_.fail(f, b.line, "name is empty");
        if (b.comment.empty()) report_.fail(f, b.line, "zukan_comment is empty");
        if (!inRange(b.rare, 0, 5)) report_.fail(f, b.line, "rare must be 0-5");
        if (b.silver < 1) report_.fail(f, b.line, "silver_money must be at least 1");
        if (!inRange(b.power, 1, 5)) report_.fail(f, b.line, "power must be 1-5");
        if (!inRange(b.speed, 1, 5)) report_.fail(f, b.line, "speed must be 1-5");
        if (!inRange(b.caution, 1, 5)) report_.fail(f, b.line, "caution must be 1-5");
        if (b.foods.empty()) report_.fail(f, b.line, "eatable names no food");
        // A food must be in the loaded table and also have one digit, so number 10 is refused even
        // when the table holds twelve foods.
        for (int food : b.foods)
            if (food < 1 || food > static_cast<int>(data_.foods.size()) || food > kMaxFoods)
                report_.fail(f, b.line,
                             "eatable names food " + std::to_string(food) + ", which does not exist");
        // Entries are compared as text and must be one character long, so "12" is reported and not
        // taken for areas 1 and 2.
        for (const auto& area : fields::split(b.haunt, ' '))
            if (area.size() != 1 || area[0] < '1' || area[0] > '6')
                report_.fail(f, b.line, "haunt_area entry \"" + area + "\" is not one of the areas 1-6");
    }
    // N is the number of ordinary rows. With kinds 1, 2 and 4, N is 3: this loop reports 3 as
    // missing and the next one reports 4 as beyond the run, so one gap gives two messages.
    for (int no = 1; no <= ordinary; ++no)
        if (!seen.count(no))
            report_.fail(f, 0,
                         "kind " + std::to_string(no) + " is missing; kinds must run 1..N without gaps");
    // The lookup cannot return null here, since the numbers in seen were taken from the same rows.
    for (int no : seen)
        if (no > ordinary && no != kSilverBird && no != kGoldBird)
            report_.fail(f, data_.bird(no)->line,
                         "kind " + std::to_string(no) + " breaks the numbering 1..N, 89, 90");
    if (!seen.count(kSilverBird)) report_.fail(f, 0, "event kind 89 (silver) is missing");
    if (!seen.count(kGoldBird)) report_.fail(f, 0, "event kind 90 (gold) is missing");
    // The set is sorted, so its first element is the weakest value and its last the strongest.
    // Powers 2, 3 and 4 pass, while 1, 2 and 3 fail because nothing reaches 4. Without ordinary
    // kinds the rule is skipped.
    if (ordinary > 0 && (powers.size() < 3 || *powers.begin() > 2 || *powers.rbegin() < 4))
        report_.fail(f, 0, "power values are not spread over weak (1-2) and strong (4-5) kinds");
    if (ordinary > 0 && (cautions.size() < 3 || *cautions.begin() > 2 || *cautions.rbegin() < 4))
        report_.fail(f, 0, "caution values are not spread over calm (1-2) and shy (4-5) kinds");
}

void CatalogueRules::checkFoods() {
    const char* f = MasterData::kFoods;
    if (data_.foods.size() > kMaxFoods)
        report_.fail(f, 0, "more than 9 foods; eatable matching by substring needs one-digit numbers");
    // Foods are numbered by their position among the kept rows, so the front row is food 1 and
    // fewer than three rows means that food 3 is absent.
    if (!data_.foods.empty()) {
        const auto& first = data_.foods.front();
        if (first.name != "ヒマワリの種") report_.fail(f, first.line, "food 1 must be \"ヒマワリの種\"");
        if (first.price != 0) report_.fail(f, first.line, "food 1 must cost 0: it is laid without charging");
    }
    if (data_.foods.size() < 3) report_.fail(f, 0, "food 3 (the dislike lesson) is missing");
    for (const auto& food : data_.foods) {
        if (food.price < 0) report_.fail(f, food.line, "price is negative");
        if (slashParts(food.about) < 2) report_.fail(f, food.line, "about needs two \"/\" parts");
        // The search covers event kinds as well as ordinary ones. If no birds were loaded it finds
        // nothing, and each food is reported.
        const bool liked = std::any_of(data_.birds.begin(), data_.birds.end(),
                                       [&](const BirdKind& b) { return fields::contains(b.foods, food.no); });
        if (!liked) report_.fail(f, food.line, "no bird kind eats food " + std::to_string(food.no));
    }
}

void CatalogueRules::checkTraps() {
    const char* f = MasterData::kTraps;
    if (data_.traps.size() != kTrapCount)
        report_.fail(f, 0,
                     "holds " + std::to_string(data_.traps.size()) + " traps, the game needs exactly 20");
    for (const auto& t : data_.traps) {
        // Trap numbers come from row order, so moving or inserting a row changes the type expected
        // of the rows after it.
        const int want = typeOfTrapNumber(t.no);
        if (t.type != want)
            report_.fail(f, t.line,
                         "trap " + std::to_string(t.no) + " must be of type " + std::to_string(want));
        if (t.rank != t.no)
            report_.fail(f, t.line, "rank must equal the trap number so the list order matches");
        if (t.name.empty()) report_.fail(f, t.line, "name is empty");
        if (t.no == 1 && t.level != 1) report_.fail(f, t.line, "trap 1 must unlock at level 1");
        // Only trap 1 may unlock at level 1. For the others both 1 and 31 are reported.
        if (t.no != 1 && !inRange(t.level, 2, kLevelCount))
            report_.fail(f, t.line, "level must be 2-30 so that the level-up popup lists it");
        if (t.price < 0) report_.fail(f, t.line, "price is negative");
        if (slashParts(t.about) < 2) report_.fail(f, t.line, "about needs at least two \"/\" parts");
        // The rules below follow the type written in the row, even when it differs from the type
        // its number calls for.
        const int type = t.type;
        if ((type == 3 || type == 4 || type == 6) && t.angle != 0)
            report_.fail(f, t.line,
                         "angle must be 0 for types 3, 4 and 6 (body and sprite turn opposite ways)");
        // The range is tested inside a negation, so a NaN, for which comparisons are false, is
        // reported too. The same form is used for the other real values below. Here 0 is allowed
        // and 1 is not.
        if ((type <= 4 || type == 6) && !(t.reduceTime >= 0 && t.reduceTime < 1))
            report_.fail(f, t.line, "reduce_time must lie in [0, 1)");
        if (type == 7 && !(t.reduceTime >= 0 && t.reduceTime < 0.7))
            report_.fail(f, t.line, "reduce_time must lie in [0, 0.7) for type 7");
        if ((type <= 4 || type == 6 || type == 7) && !(t.areaX > 0 && t.areaY > 0))
            report_.fail(f, t.line, "area_x and area_y must be above 0");
        if (type <= 3 && !(t.scale >= 0.8 && t.scale <= 1.0))
            report_.fail(f, t.line, "scale should be 0.8-1.0 (the falling box)");
        if (!(t.restitution >= 0 && t.restitution <= 0.8))
            report_.fail(f, t.line, "restitution must be 0-0.8");
        if ((type <= 4 || type == 6) && !(t.weight > 0)) report_.fail(f, t.line, "weight must be above 0");
        if ((type <= 3 || type == 7 || type == 8) && !(t.startX >= 0 && t.startX <= 320))
            report_.fail(f, t.line, "start_x lies off the field");
        // The accepted band is 350 plus or minus 25, with both ends included.
        if (type == 8 && !(t.startY >= 325 && t.startY <= 375))
            report_.fail(f, t.line,
                         "start_y should be about 350 so the claw carries birds from the food level");
    }
    // Heavier traps must hold stronger birds, in distinct steps of the escape table.
    const auto ladder = [&](int first, int last) {
        std::set<int> bands;
        // Each trap is compared with the one before it, and equal weights are reported as well as
        // falling ones. A pair with a trap absent from the table is passed over.
        for (int no = first + 1; no <= last; ++no) {
            const auto* a = data_.trap(no - 1);
            const auto* b = data_.trap(no);
            if (a && b && !(b->weight > a->weight))
                report_.fail(f, b->line, "weight must rise from trap " + std::to_string(no - 1));
        }
        // Rising weights alone are not enough: 1.6, 1.7, 1.8 and 1.9 rise, yet all fall in band 1
        // and are reported.
        for (int no = first; no <= last; ++no)
            if (const auto* t = data_.trap(no)) bands.insert(weightBand(t->weight));
        // Traps are numbered from 1 without gaps, so when the last one exists the first does too
        // and can be dereferenced.
        if (data_.trap(last) && bands.size() < 3)
            report_.fail(f, data_.trap(first)->line,
                         "weights of traps " + std::to_string(first) + "-" + std::to_string(last) +
                             " fall in fewer than three escape bands (1.5 / 2.0 / 2.5 / 3.0)");
    };
    // By the type table these are the traps of type 1 and of type 3. Four traps may share one
    // band, but the three traps 7-9 each need a band of their own.
    ladder(1, 4);
    ladder(7, 9);
}

void CatalogueRules::checkLevels() {
    const char* f = MasterData::kLevels;
    if (data_.levels.size() != kLevelCount)
        report_.fail(f, 0, "holds " + std::to_string(data_.levels.size()) + " levels, the game needs 1-30");
    // Stays null for the first row, which has no neighbour to be compared with.
    const LevelRow* previous = nullptr;
    for (size_t i = 0; i < data_.levels.size(); ++i) {
        const auto& l = data_.levels[i];
        // The level must equal its place in the table. If level 5 is absent, level 6 stands fifth,
        // and the rows from there on are reported as out of place.
        if (l.level != static_cast<int>(i) + 1)
            report_.fail(
                f, l.line,
                "level " + std::to_string(l.level) + " out of place; expected " + std::to_string(i + 1));
        if (l.exp < 1) report_.fail(f, l.line, "exp must be at least 1 (the gauge divides by it)");
        if (l.doTrapSum < 1) report_.fail(f, l.line, "do_trap_sum must be at least 1");
        if (!inRange(l.gachaLevel, 1, 3)) report_.fail(f, l.line, "gacha_level must be 1-3");
        if (previous) {
            // Equal neighbours pass here. Above level 26 the stricter test below reports them, and
            // a decrease there gives two messages.
            if (l.doTrapSum < previous->doTrapSum) report_.fail(f, l.line, "do_trap_sum decreases");
            if (l.gachaLevel < previous->gachaLevel) report_.fail(f, l.line, "gacha_level decreases");
            // The map announces a larger placement limit for every level above 26.
            if (l.level > 26 && l.doTrapSum <= previous->doTrapSum)
                report_.fail(f, l.line,
                             "do_trap_sum must rise at this level: the level-up popup says it does");
        }
        previous = &l;
    }
}

void CatalogueRules::checkPrizes() {
    const char* f = MasterData::kPrizes;
    if (data_.prizes.size() < 35)
        report_.fail(f, 0,
                     "holds " + std::to_string(data_.prizes.size()) + " prizes, the game numbers up to 35");
    for (const auto& p : data_.prizes) {
        if (!inRange(p.level, 1, 3)) report_.fail(f, p.line, "level must be 1-3");
        if (!inRange(p.rank, 1, 5)) report_.fail(f, p.line, "rank must be 1-5");
        if (p.sum < 1) report_.fail(f, p.line, "prize_sum must be at least 1");
        if (p.about.empty()) report_.fail(f, p.line, "about is empty");
        // The category decides which table category_no must point into. Only a money row reaches
        // the last branch, where category_no is not looked at and the name is searched for the
        // digits of the sum.
        if (p.category == "trap") {
            if (!data_.trap(p.categoryNo)) report_.fail(f, p.line, "category_no names no trap");
        } else if (p.category == "food") {
            if (p.categoryNo < 1 || p.categoryNo > static_cast<int>(data_.foods.size()))
                report_.fail(f, p.line, "category_no names no food");
        } else if (p.category == "item") {
            if (!inRange(p.categoryNo, 1, kToolCount))
                report_.fail(f, p.line, "category_no names no tool (1-7)");
        } else if (p.category != "money") {
            report_.fail(f, p.line, "category \"" + p.category + "\" is not trap, food, item or money");
        } else if (p.name.find(std::to_string(p.sum)) == std::string::npos) {
            // Feathers are shown by name alone, so the name carries the amount.
            report_.fail(f, p.line, "a feather prize must name its amount " + std::to_string(p.sum));
        }
    }
    // Pictures and code refer to these prize numbers directly.
    struct Pin {
        // Counted from 1 by position among the kept rows, so a prize inserted in the middle of the
        // table breaks the pins after it.
        int no;
        const char* category;
        int categoryNo;
    };
    static const Pin pins[] = {{16, "trap", 10}, {17, "trap", 11}, {18, "trap", 12}, {19, "item", 1},
                               {21, "item", 3},  {22, "item", 4},  {25, "trap", 13}, {26, "trap", 14},
                               {27, "trap", 15}, {28, "trap", 16}, {29, "trap", 17}, {30, "trap", 18},
                               {34, "trap", 19}, {35, "trap", 20}};
    for (const auto& pin : pins) {
        // A table too short for a pin was already reported by the count rule above, since the
        // highest pin is 35.
        if (pin.no > static_cast<int>(data_.prizes.size())) continue;
        const auto& p = data_.prizes[pin.no - 1];
        if (p.category != pin.category || p.categoryNo != pin.categoryNo)
            report_.fail(f, p.line,
                         "prize " + std::to_string(pin.no) + " must be " + pin.category + " " +
                             std::to_string(pin.categoryNo));
    }
    for (const auto& t : data_.traps) {
        if (t.type != 4) continue;
        // One prize row naming the trap is enough, whatever its level and rank.
        const bool offered = std::any_of(data_.prizes.begin(), data_.prizes.end(), [&](const PrizeRow& p) {
            return p.category == "trap" && p.categoryNo == t.no;
        });
        if (!offered)
            report_.fail(f, 0, "trap " + std::to_string(t.no) + " is gacha-only but no prize gives it");
    }
}

// The pool keeps table order, which the tutorial rule depends on because it picks by index. The
// pointers refer into prizes, so that vector must outlive the pool and stay unchanged.
std::vector<const PrizeRow*> CatalogueRules::prizePool(const std::vector<PrizeRow>& prizes, int machineLevel,
                                                       int rank, int clearArea) {
    // Each further area lets more rows in: 19 at area 2, 27 and 28 at area 3, 25 and 26 at area 4,
    // 29-32 at area 5, and 33-35 from area 6 on.
    const auto leftOut = [clearArea](int no) {
        if (clearArea <= 1) return no == 19 || (no >= 25 && no <= 35);
        if (clearArea == 2) return no >= 25 && no <= 35;
        if (clearArea == 3) return no == 25 || no == 26 || (no >= 29 && no <= 35);
        if (clearArea == 4) return no >= 29 && no <= 35;
        if (clearArea == 5) return no >= 33 && no <= 35;
        return false;
    };
    std::vector<const PrizeRow*> pool;
    // A higher machine keeps the prizes of lower levels, but the rank must match exactly.
    for (const auto& p : prizes)
        if (p.level <= machineLevel && p.rank == rank && !leftOut(p.no)) pool.push_back(&p);
    return pool;
}

void CatalogueRules::checkPrizePools() {
    // A machine of level m gives egg kinds up to reach(m); every such pool must
    // hold prizes whatever areas are open.
    static const int reach[] = {0, 3, 4, 5};
    // Entry 0 of reach is filler, so that the machine level can be the index. That makes 3 + 4 + 5
    // = 12 pairs of machine and rank, each tried with areas 1-7.
    for (int machine = 1; machine <= 3; ++machine)
        for (int rank = 1; rank <= reach[machine]; ++rank)
            for (int area = 1; area <= 7; ++area)
                if (prizePool(data_.prizes, machine, rank, area).empty()) {
                    report_.fail(MasterData::kPrizes, 0,
                                 "machine level " + std::to_string(machine) + " has no prize of rank " +
                                     std::to_string(rank) + " while clearArea_no is " + std::to_string(area));
                    // Leaves only the area loop, so a pair of machine and rank is reported once,
                    // for the first area that leaves it empty.
                    break;
                }
}

void CatalogueRules::checkTutorialGifts() {
    // Tutorial pages hand out the prize at a fixed index of the level-1 pool.
    struct Gift {
        // The index counts from 0, and lastArea is included in the range.
        int page, rank, index, firstArea, lastArea;
        const char* category;
        int categoryNo;
    };
    // Pages 20 and 28 both take index 4 of rank 2. Prize 19, pinned to item 1, is left out in area
    // 1; once it enters at area 2, it is expected to take the place held by prize 21, pinned to
    // item 3. Changing the filter or the row order therefore shifts these gifts.
    static const Gift gifts[] = {{15, 1, 5, 1, 1, "item", 2},  {20, 2, 4, 1, 1, "item", 3},
                                 {28, 2, 4, 2, 7, "item", 1},  {46, 2, 9, 5, 5, "item", 5},
                                 {57, 2, 10, 6, 7, "item", 7}, {24, 1, 0, 1, 7, nullptr, 0}};
    for (const auto& g : gifts)
        for (int area = g.firstArea; area <= g.lastArea; ++area) {
            const auto pool = prizePool(data_.prizes, 1, g.rank, area);
            const std::string where =
                "tutorial page " + std::to_string(g.page) + " (clearArea_no " + std::to_string(area) + ")";
            // Index 5 needs a pool of at least six prizes. The continue below keeps a shorter pool
            // from being indexed past its end.
            if (static_cast<int>(pool.size()) <= g.index) {
                report_.fail(MasterData::kPrizes, 0,
                             where + " finds no prize at index " + std::to_string(g.index));
                continue;
            }
            const auto* p = pool[g.index];
            // A null category means that any prize at that index will do.
            if (g.category && (p->category != g.category || p->categoryNo != g.categoryNo))
                report_.fail(
                    MasterData::kPrizes, p->line,
                    where + " shows this row but gives " + g.category + " " + std::to_string(g.categoryNo));
        }
}

}  // namespace contentcheck
