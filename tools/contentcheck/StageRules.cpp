/*
 * Proves that the stage and obstacle rows can be played as written: goals within reach of one
 * trap, gates that earlier rows can open, and layouts that fit the screen. check() starts with the
 * row order and then takes each area, where checkArea sends gates to checkGate and other rows to
 * checkPlayable, which ends in checkClearTerms. The tutorial stages, haunted areas and obstacles
 * follow. The goal limits rest on shared estimates of which kinds come, how many birds are seated
 * and what feathers they bring. Broken rules go to the report and do not stop the later checks.
 */
#include "tools/contentcheck/StageRules.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "tools/contentcheck/Fields.h"

namespace contentcheck {
namespace {

// Must stay below 10, because checkHauntAreas writes the area as a single digit. The messages
// spell the range out as 1-6 and do not follow this constant.
constexpr int kAreas = 6;
constexpr int kMaxSeats = 8;   // doubled on event stages; arrivals stop at 20 live birds
// Caps what one trap is credited with: reachableFeathers adds up at most this many birds, and bird
// goals are held to the smaller of this and seats().
constexpr int kZoneBirds = 8;  // about as many birds as fit in one catch zone
constexpr int kPopupBirds = 4;
constexpr int kMaxObstacles = 4;

// These kinds are left out of catchableKinds, so a gate, star or clear goal that counts on them is
// reported as out of reach.
bool isEventBird(int kind) {
    return kind == 89 || kind == 90;
}

std::string at(const StageRow& s) {
    return "stage " + std::to_string(s.area) + "-" + std::to_string(s.stage);
}

}  // namespace

void StageRules::fail(const StageRow& s, const std::string& message) {
    report_.fail(MasterData::kStages, s.line, at(s) + ": " + message);
}

// Keeps the order of first appearance and drops repeats, because checkPlayable uses the size of
// the result as the upper limit of star_terms2_no.
std::vector<int> StageRules::catchableKinds(const StageRow& s) {
    std::vector<int> kinds;
    const auto add = [&](int k) {
        if (!isEventBird(k) && !fields::contains(kinds, k)) kinds.push_back(k);
    };
    for (int k : s.kinds) add(k);
    if (s.seatsTermKinds())
        for (int k : s.c2Kinds) add(k);
    return kinds;
}

// Adds the target birds that some clear modes seat on top of appear_birds_sum: one for modes 1 and
// 3, the first count of clear_terms3 for modes 2, 4 and 5. A sum of 5 in mode 2 with a count of 2
// gives 7 seats.
int StageRules::seats(const StageRow& s) {
    int n = s.sum;
    if (s.last == 1 || s.last == 3) n += 1;
    if ((s.last == 2 || s.last == 4 || s.last == 5) && !s.c3Counts.empty()) n += s.c3Counts[0];
    return n;
}

// Assumes that each listed kind takes one seat and that all the spare seats go to this kind. With
// kinds 1, 2, 3 and a sum of 6, kind 1 can fill 1 + (6 - 3) = 4 seats.
int StageRules::mostOfKind(const StageRow& s, int kind) {
    int n = 0;
    if (fields::contains(s.kinds, kind)) {
        std::set<int> distinct(s.kinds.begin(), s.kinds.end());
        n += 1 + std::max(0, s.sum - static_cast<int>(distinct.size()));
    }
    // Only the first kind of clear_terms2 gets the extra seats, in the same numbers that seats()
    // adds for the mode.
    if (s.seatsTermKinds() && !s.c2Kinds.empty() && s.c2Kinds[0] == kind)
        n += (s.last == 1 || s.last == 3) ? 1 : (s.c3Counts.empty() ? 0 : s.c3Counts[0]);
    return n;
}

// Takes the luckiest seating: one bird of each kind, then the most valuable kind on every spare
// seat. Two kinds worth 1 and 3 feathers with a sum of 4 give 1 + 3 + 3 + 3 = 10.
int StageRules::reachableFeathers(const StageRow& s) const {
    std::vector<int> values;
    int best = 0;
    const auto value = [&](int kind) {
        const auto* b = data_.bird(kind);
        // A kind without a bird row counts as 0 feathers here; checkPlayable reports it when the
        // stage lists it.
        return b ? b->silver : 0;
    };
    std::set<int> distinct(s.kinds.begin(), s.kinds.end());
    for (int k : distinct) {
        values.push_back(value(k));
        best = std::max(best, value(k));
    }
    for (int i = static_cast<int>(distinct.size()); i < s.sum; ++i) values.push_back(best);
    if (s.seatsTermKinds() && !s.c2Kinds.empty())
        for (int i = 0; i < mostOfKind(s, s.c2Kinds[0]) - (fields::contains(s.kinds, s.c2Kinds[0]) ? 1 : 0);
             ++i)
            values.push_back(value(s.c2Kinds[0]));
    // Highest values come first, so that cutting at kZoneBirds drops the cheapest birds and the
    // total stays an upper bound.
    std::sort(values.rbegin(), values.rend());
    int total = 0;
    for (size_t i = 0; i < values.size() && i < kZoneBirds; ++i) total += values[i];
    return total;
}

void StageRules::check() {
    checkOrder();
    for (int area = 1; area <= kAreas; ++area) checkArea(area, data_.area(area));
    checkTutorialStages();
    checkHauntAreas();
    checkBlocks();
}

void StageRules::checkOrder() {
    const StageRow* previous = nullptr;
    std::set<int> finished;
    for (const auto& s : data_.stages) {
        if (s.area < 1 || s.area > kAreas) fail(s, "area_no must be 1-6");
        // An area is finished once a row of another area follows it. For areas 1, 2, 1 the third
        // row finds 1 in the set and is reported, both for the split and for the descending order.
        if (previous && s.area != previous->area) {
            finished.insert(previous->area);
            if (finished.count(s.area)) fail(s, "rows of the area are not together");
            if (s.area < previous->area) fail(s, "areas are not in ascending order");
        }
        previous = &s;
    }
}

void StageRules::checkArea(int area, const std::vector<const StageRow*>& rows) {
    const char* f = MasterData::kStages;
    // The checks after the loop use rows.front() and rows.back(), which need at least one row.
    if (rows.empty()) {
        report_.fail(f, 0, "area " + std::to_string(area) + " has no stages");
        return;
    }
    // Gates count as neither playable nor ordinary; an ordinary stage is a playable one that is
    // not the last stage.
    int playable = 0, ordinary = 0, lasts = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& s = *rows[r];
        // Progress rows are matched by position and the next stage is stage + 1.
        if (s.stage != static_cast<int>(r) + 1)
            fail(s, "stage_no must be " + std::to_string(r + 1) + " (contiguous from 1, in order)");
        if (s.last < 0 || s.last > 5) fail(s, "isLastStage must be 0-5");
        if (s.lastStage()) {
            ++lasts;
            if (r + 1 != rows.size()) fail(s, "isLastStage 1 is not on the area's last row");
        }
        if (s.posX < 20 || s.posX > 620) fail(s, "pos_x must lie within 20-620 of the 640-wide map");
        if (s.posY < 150 || s.posY > 440) fail(s, "pos_y must lie within 150-440, clear of the bars");
        // A gate follows its own rules. The star and clear goals of checkPlayable would reject it,
        // for instance for naming no birds.
        if (s.gate()) {
            checkGate(rows, r);
            continue;
        }
        ++playable;
        if (!s.lastStage()) ++ordinary;
        checkPlayable(s);
    }
    if (lasts != 1)
        report_.fail(f, rows.back()->line,
                     "area " + std::to_string(area) + " needs exactly one row with isLastStage 1");
    // Separate from the count above: a single last-stage row in the middle of the area passes that
    // one but fails here.
    if (!rows.back()->lastStage())
        report_.fail(f, rows.back()->line, "area " + std::to_string(area) + " must end with its last stage");
    if (ordinary < 1)
        report_.fail(f, rows.front()->line,
                     "area " + std::to_string(area) + " needs an ordinary stage for events");
    // Gates do not help to reach this number: area 1 with eight rows, one of them a gate, has 7
    // playable stages and fails.
    const int wanted = area == 1 ? 8 : 3;
    if (playable < wanted)
        report_.fail(f, rows.front()->line,
                     "area " + std::to_string(area) + " has " + std::to_string(playable) +
                         " stages; at least " + std::to_string(wanted) + " make a journey");
}

// The position rules together leave a gate the indexes 1 to rows.size() - 3. With 8 rows, index 5
// is the last one allowed, since index 6 stands directly before the last stage.
void StageRules::checkGate(const std::vector<const StageRow*>& rows, size_t r) {
    const auto& s = *rows[r];
    if (!s.kinds.empty()) fail(s, "a gate (appear_birds_sum 0) must name no birds");
    if (r == 0) fail(s, "a gate cannot be the first row");
    if (r + 1 >= rows.size()) fail(s, "a gate cannot be the last row");
    if (r + 2 == rows.size()) fail(s, "a gate cannot stand directly before the last stage");
    if (r > 0 && rows[r - 1]->gate()) fail(s, "two gates in a row; the path dots skip only one");
    // Compares the text of the field rather than its number, so only a plain "0" passes.
    if (s.lastText != "0") fail(s, "a gate's isLastStage must be 0");
    if (s.c1.empty()) fail(s, "a gate needs clear_terms1, or its popup never opens");
    if (s.star1 < 0) fail(s, "the gate's price (star_terms1_no) is negative");
    // Only what the rows before the gate offer can open it.
    std::set<int> before;
    int starsBefore = 0;
    // Each earlier playable row adds three stars and its catchable kinds. A gate in the fourth row
    // behind three stages may therefore ask for 1-9 stars, and for no kind that first appears
    // after it.
    for (size_t i = 0; i < r; ++i)
        if (!rows[i]->gate()) {
            starsBefore += 3;
            for (int k : catchableKinds(*rows[i])) before.insert(k);
        }
    if (s.c4 == "sum") {
        if (s.c2Kinds.empty() || s.c2Kinds.size() > 4) fail(s, "a sum gate names 1-4 kinds");
        if (s.c2Kinds.size() != s.c3Counts.size()) fail(s, "clear_terms2 and clear_terms3 differ in length");
        for (int k : s.c2Kinds)
            if (!before.count(k)) fail(s, "kind " + std::to_string(k) + " cannot be caught before this gate");
        for (int c : s.c3Counts)
            if (c < 1) fail(s, "counts must be at least 1");
    } else if (s.c4 == "star") {
        if (s.c3Counts.size() != 1)
            fail(s, "a star gate needs one star count in clear_terms3");
        else if (s.c3Counts[0] < 1 || s.c3Counts[0] > starsBefore)
            fail(s,
                 "star count must be 1-" + std::to_string(starsBefore) + " (stars of the stages before it)");
    } else {
        fail(s, "clear_terms4 must be \"sum\" or \"star\"; any other value opens the gate by itself");
    }
}

// Checks the birds of the stage first, then the popup and food, and last the three star goals
// against the estimates. Every rule is tested even after an earlier one fails, so the helpers must
// cope with unknown kinds and empty lists.
void StageRules::checkPlayable(const StageRow& s) {
    if (s.kinds.empty()) fail(s, "appear_birds_kinds is empty");
    std::set<int> distinct(s.kinds.begin(), s.kinds.end());
    if (distinct.size() != s.kinds.size()) fail(s, "appear_birds_kinds repeats a kind");
    for (int k : s.kinds) {
        if (isEventBird(k))
            fail(s, "event kinds 89 and 90 come by events, not by appear_birds_kinds");
        else if (!data_.bird(k))
            fail(s, "kind " + std::to_string(k) + " does not exist");
    }
    if (s.sum < static_cast<int>(s.kinds.size())) fail(s, "appear_birds_sum is below the number of kinds");
    if (s.sum > kMaxSeats) fail(s, "appear_birds_sum above 8; event stages double it");
    if (s.limitBird != 0 && (!data_.bird(s.limitBird) || isEventBird(s.limitBird)))
        fail(s, "limitBird_no names no ordinary kind");
    if (s.helpTrap != 0 && !data_.trap(s.helpTrap)) fail(s, "help_trap_no names no trap");
    if (s.lastStage() && s.limitBird != 0)
        fail(s, "the last stage's target would be listed twice with a limited bird");
    // The stage popup has offsets for four birds.
    auto popup = s.kinds;
    // Kinds are not merged: three listed kinds, one seated target kind and a limited bird make 5
    // entries, one too many, even if two of them are the same.
    if (s.seatsTermKinds()) popup.insert(popup.end(), s.c2Kinds.begin(), s.c2Kinds.end());
    if (s.limitBird != 0) popup.push_back(s.limitBird);
    if (popup.size() > kPopupBirds) fail(s, "the stage popup would list more than 4 birds");
    // Birds must have a reason to prefer one food over another.
    if (distinct.size() >= 2) {
        // One food is enough if some but not all kinds like it. With three kinds, a food liked by
        // one or two of them counts; foods liked by none or by all three do not.
        bool divides = false;
        for (const auto& food : data_.foods) {
            int likers = 0;
            for (int k : distinct)
                if (const auto* b = data_.bird(k); b && fields::contains(b->foods, food.no)) ++likers;
            if (likers > 0 && likers < static_cast<int>(distinct.size())) divides = true;
        }
        if (!divides)
            fail(s, "every food is liked by all or none of its kinds; it needs likers and dislikers");
    }
    const auto kinds = catchableKinds(s);
    if (s.star1 < 1 || s.star1 > reachableFeathers(s))
        fail(s,
             "star_terms1_no must be 1-" + std::to_string(reachableFeathers(s)) + " feathers for one trap");
    if (s.star2 < 1 || s.star2 > static_cast<int>(kinds.size()))
        fail(s, "star_terms2_no must be 1-" + std::to_string(kinds.size()) + " (kinds that come)");
    // A sum of 6 in clear mode 1 seats 7 birds, so star_terms3_no may be 1-7; with 9 seats the
    // limit stays at 8.
    const int most = std::min(kZoneBirds, seats(s));
    if (s.star3 < 1 || s.star3 > most) fail(s, "star_terms3_no must be 1-" + std::to_string(most) + " birds");
    checkClearTerms(s);
}

// The first half checks the form of the goal, the second half whether one trap can meet it. The
// second half treats each kind of goal in its own branch and returns, so the order of the branches
// matters.
void StageRules::checkClearTerms(const StageRow& s) {
    const auto& c1 = s.c1;
    if (c1 != "bird" && c1 != "not_bird" && c1 != "point" && c1 != "only_bird") {
        fail(s, "clear_terms1 must be bird, not_bird, point or only_bird");
        return;
    }
    if (s.c2Kinds.size() > 4) fail(s, "clear_terms2 names more than 4 kinds");
    if (!s.c2Kinds.empty() && s.c2Kinds.size() != s.c3Counts.size())
        fail(s, "clear_terms3 needs one count per kind of clear_terms2");
    if (s.c2Kinds.empty() && s.c3Counts.size() != 1) fail(s, "clear_terms3 needs one count");
    for (int c : s.c3Counts)
        if (c < 1) fail(s, "counts in clear_terms3 must be at least 1");
    if (c1 == "bird" && s.c4 != "sum" && s.c4 != "1") fail(s, "\"bird\" needs clear_terms4 \"sum\" or \"1\"");
    if (c1 == "point" && !s.c2Kinds.empty()) fail(s, "\"point\" names no kinds");
    if ((c1 == "not_bird" || c1 == "only_bird") && s.c2Kinds.empty()) fail(s, c1 + " names no kinds");
    if (s.lastStage() && (c1 != "bird" || s.c2Kinds.size() != 1))
        fail(s, "the last stage needs \"bird\" with one target kind in clear_terms2");
    // seats() and mostOfKind() read only the first kind and the first count for these modes, so
    // further entries would get no seats.
    if (s.last >= 2 && s.last <= 5 && (s.c2Kinds.size() != 1 || s.c3Counts.size() != 1))
        fail(s, "clear mode " + s.lastText + " needs one kind and one count");
    const auto kinds = catchableKinds(s);
    for (int k : s.c2Kinds)
        if (!fields::contains(kinds, k))
            fail(s, "kind " + std::to_string(k) + " of clear_terms2 does not come here");
    // Everything below reads the first count. An empty list has been reported above.
    if (s.c3Counts.empty()) return;
    const int seated = std::min(kZoneBirds, seats(s));
    const int first = s.c3Counts[0];
    if (c1 == "point") {
        if (first > reachableFeathers(s))
            fail(s, "the feather goal is above what one trap can bring (" +
                        std::to_string(reachableFeathers(s)) + ")");
        return;
    }
    // These counts are held only to kZoneBirds each, not to the birds seated on the stage, and
    // their total is not limited.
    if (c1 == "bird" && s.c4 == "sum") {
        for (int c : s.c3Counts)
            if (c > kZoneBirds) fail(s, "counts above 8 are a long grind");
        return;
    }
    // Every kind that "not_bird" names takes at least one seat. With 6 birds seated and 2 kinds
    // named, at most 4 fitting birds remain.
    if (s.c2Kinds.empty() || c1 == "not_bird") {
        const int fitting = seated - (c1 == "not_bird" ? static_cast<int>(s.c2Kinds.size()) : 0);
        if (first > fitting) fail(s, "one trap cannot hold " + std::to_string(first) + " fitting birds here");
        return;
    }
    // The spare seats are counted anew for each named kind, so the sum can exceed the seats. With
    // kinds 1, 2, 3 and a sum of 5, kinds 1 and 2 can each reach 3, which makes 6, and the cap
    // brings it back to 5.
    if (c1 == "only_bird") {
        int available = 0;
        for (int k : s.c2Kinds) available += mostOfKind(s, k);
        if (first > std::min(available, seated))
            fail(s, "at most " + std::to_string(std::min(available, seated)) +
                        " birds of the named kinds fit one trap");
        return;
    }
    // Each count may fit by itself while the total does not: in a stage with 5 seats and three
    // kinds, counts of 3 and 3 pass one by one, but their total of 6 fails.
    int total = 0;
    // Both lengths bound the loop, because a mismatch has only been reported above.
    for (size_t i = 0; i < s.c2Kinds.size() && i < s.c3Counts.size(); ++i) {
        total += s.c3Counts[i];
        if (s.c3Counts[i] > mostOfKind(s, s.c2Kinds[i]))
            fail(s, "at most " + std::to_string(mostOfKind(s, s.c2Kinds[i])) + " birds of kind " +
                        std::to_string(s.c2Kinds[i]) + " are seated");
    }
    if (total > seated) fail(s, "one trap cannot hold all the birds the goal needs");
}

void StageRules::checkTutorialStages() {
    // Reports a missing stage with row 0, as there is no row to point at, and returns null so that
    // the caller skips its other checks.
    const auto need = [&](int area, int stage) -> const StageRow* {
        const auto* s = data_.stage(area, stage);
        if (!s)
            report_.fail(
                MasterData::kStages, 0,
                "stage " + std::to_string(area) + "-" + std::to_string(stage) + " is needed by the tutorial");
        return s;
    };
    const auto likes = [&](int kind, int food) {
        const auto* b = data_.bird(kind);
        return b && fields::contains(b->foods, food);
    };
    if (const auto* s = need(1, 1)) {
        if (s->gate()) fail(*s, "the first stage cannot be a gate");
        // One bird that eats food 1 is enough. An empty list of kinds is reported too, since
        // none_of is true for it.
        if (std::none_of(s->kinds.begin(), s->kinds.end(), [&](int k) { return likes(k, 1); }))
            fail(*s, "the first lesson lays food 1, which none of its birds eats");
        // Allows x 45-65 and y 179-209.
        if (std::abs(s->posX - 55) > 10 || std::abs(s->posY - 194) > 15)
            fail(*s, "stage 1 must sit near (55, 194) where the tutorial pointer shows");
    }
    if (const auto* s = need(1, 3)) {
        if (s->gate() || s->lastStage()) fail(*s, "the dislike lesson needs an ordinary stage");
        // Stricter than the first lesson: each kind of the stage must fit, not just one.
        for (int k : s->kinds)
            if (!likes(k, 3) || likes(k, 1))
                fail(*s, "kind " + std::to_string(k) +
                             " must like food 3 and dislike food 1 for the dislike lesson");
    }
    if (const auto* s = need(1, 6))
        if (s->gate() || s->lastStage()) fail(*s, "the first event stage must be an ordinary stage");
    for (const auto& [area, what] :
         {std::pair{5, "a small stone (hammer lesson)"}, std::pair{6, "grass (sickle lesson)"}}) {
        const auto* s = need(area, 1);
        const auto* b = data_.block(area, 1);
        // Obstacle kind 1 is the small stone and kind 3 the grass. The obstacle row may hold other
        // kinds as well, as long as this one is among them.
        const int kind = area == 5 ? 1 : 3;
        if (s && (!b || !fields::contains(b->kinds, kind)))
            fail(*s, std::string("needs ") + what + " in block.csv");
    }
}

void StageRules::checkHauntAreas() {
    // Completing an area announces the kinds haunting it; they should be the
    // limited birds that the completion lets in.
    for (int area = 1; area <= kAreas; ++area) {
        std::set<int> limited, haunting;
        for (const auto* s : data_.area(area))
            if (s->limitBird != 0) limited.insert(s->limitBird);
        // haunt is searched as text, one character per area, so "13" names areas 1 and 3.
        const char digit = static_cast<char>('0' + area);
        for (const auto& b : data_.birds)
            if (b.haunt.find(digit) != std::string::npos) haunting.insert(b.no);
        for (int k : haunting)
            if (!limited.count(k))
                report_.fail(MasterData::kBirds, data_.bird(k)->line,
                             "haunt_area names area " + std::to_string(area) +
                                 " but no stage there limits kind " + std::to_string(k));
        // An unknown limited kind has no bird row to report against, so it is passed over here;
        // checkPlayable reports it for playable stages.
        for (int k : limited)
            if (!haunting.count(k) && data_.bird(k))
                report_.fail(MasterData::kBirds, data_.bird(k)->line,
                             "kind " + std::to_string(k) + " is a limited bird of area " +
                                 std::to_string(area) + " but its haunt_area does not say so");
    }
}

void StageRules::checkBlocks() {
    std::set<std::pair<int, int>> seen;
    for (const auto& b : data_.blocks) {
        // insert() gives false for an area and stage already seen. The repeated row is still
        // checked like the others.
        if (!seen.insert({b.area, b.stage}).second)
            report_.fail(MasterData::kBlocks, b.line, "a second row for the stage is never read");
        checkBlock(b);
    }
}

void StageRules::checkBlock(const BlockRow& b) {
    const char* f = MasterData::kBlocks;
    const auto* s = data_.stage(b.area, b.stage);
    if (!s || s->gate()) report_.fail(f, b.line, "names no playable stage");
    const size_t n = b.kinds.size();
    if (n < 1 || n > kMaxObstacles) report_.fail(f, b.line, "needs 1-4 obstacles");
    if (b.xs.size() != n || b.ys.size() != n)
        report_.fail(f, b.line, "block_x_arr and block_y_arr need one entry per obstacle");
    for (int kind : b.kinds) {
        if (kind < 1 || kind > 3) report_.fail(f, b.line, "obstacle kind must be 1, 2 or 3");
        if (b.area == 6 && kind != 3)
            report_.fail(f, b.line, "area 6 shows the grass popup, so it takes grass (3) only");
        if (b.area != 6 && kind == 3) report_.fail(f, b.line, "grass (3) belongs to area 6 only");
    }
    // A single obstacle keeps the whole field as its one group; only several obstacles split it at
    // "/".
    std::vector<std::string> groups =
        n > 1 ? fields::split(b.ngTrap, '/') : std::vector<std::string>{b.ngTrap};
    // A trailing "/" means an empty last group, so "1 2/" stands for two obstacles of which the
    // second names no trap.
    if (n > 1 && !b.ngTrap.empty() && b.ngTrap.back() == '/') groups.push_back("");
    if (groups.size() != n) report_.fail(f, b.line, "ng_trap needs exactly one \"/\" group per obstacle");
    // Collects the trap numbers of all groups without repeats, because the obstacles together must
    // leave a trap to use.
    std::set<int> blocked;
    for (const auto& group : groups) {
        const auto traps = fields::intList(group);
        if (!traps) {
            report_.fail(f, b.line, "ng_trap group \"" + group + "\" is not a list of trap numbers");
            continue;
        }
        for (int t : *traps) {
            if (!data_.trap(t))
                report_.fail(f, b.line, "ng_trap names trap " + std::to_string(t) + ", which does not exist");
            blocked.insert(t);
        }
    }
    // Without the first test an empty trap table would make every row fail, as 0 >= 0 holds.
    if (!data_.traps.empty() && blocked.size() >= data_.traps.size())
        report_.fail(f, b.line, "the obstacles block every trap");
    // The start values pass the grass check below, so a row without coordinates is reported for
    // its list lengths and not for its place as well.
    int lowest = 400, highest = 0;
    for (size_t i = 0; i < n && i < b.xs.size() && i < b.ys.size(); ++i) {
        const int x = b.xs[i], y = b.ys[i];
        if (y < 150 || y > 260) report_.fail(f, b.line, "obstacle y must lie on the ground band 150-260");
        if (x < 20 || x > 300) report_.fail(f, b.line, "obstacle x must lie within 20-300");
        // Keeps 60 free on either side of the food and 50 in y: (120, 199) is too close, (120,
        // 200) is not.
        if (x >= 100 && x <= 220 && y < 200)
            report_.fail(f, b.line, "obstacle too close to the food at (160, 150)");
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    // The sickle lies 40 left of the grass and is dragged 90 past its right end.
    if (b.area == 6 && n > 0 && (lowest < 60 || highest + 90 >= 320))
        report_.fail(f, b.line, "grass must lie within x 60-229 so the sickle starts and ends on screen");
}

}  // namespace contentcheck
