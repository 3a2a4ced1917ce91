// Each invariant of the soak player fails on a small fixture that breaks it and holds on one that keeps it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "tests/soak/CoinLedger.h"
#include "tests/soak/FrameWatch.h"
#include "tests/soak/SoakChecks.h"
#include "tests/soak/UnitLedger.h"
#include "tests/support/TempDir.h"

namespace {

// False for an empty list, so a rule that reports nothing fails the cases that expect a message.
bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

struct CoinCase {
    const char* name;
    Coins opening;
    // Balances seen on screen, in order; each difference from the one before is booked as a credit
    // or a charge.
    std::vector<Coins> sightings;
    Coins stored;
    // When false, `bar` is ignored and the check is given a null pointer, as when no counter bar
    // is on screen.
    bool barShown;
    Coins bar;
    // Part of the message expected. Other lines may be found too, since the test looks for this
    // text in any of them.
    const char* broken;  // nullptr: every rule holds
};

// In the first case 2000 feathers rise to 2300 and fall to 2100 while eggs go from 0 to 3, which
// matches what is stored. In the third, 1700 are stored but no sighting explains the missing 300.
// In the fifth the bar and the sightings agree on 2500, so only the comparison with the stored
// 2000 can find the fault.
TEST(CoinLedger, BalanceIsTheOpeningPlusWhatTheScreensShowedCreditedAndCharged) {
    const CoinCase cases[] = {
        {"credit and charge rolled on the bar",
         {2000, 0},
         {{2300, 0}, {2100, 3}},
         {2100, 3},
         true,
         {2100, 3},
         nullptr},
        {"balance unchanged, bar off screen", {2000, 5}, {}, {2000, 5}, false, {}, nullptr},
        {"feathers spent where no bar showed it", {2000, 0}, {}, {1700, 0}, false, {}, "no counter bar"},
        {"eggs granted where no bar showed it",
         {2000, 0},
         {{2000, 0}},
         {2000, 3},
         false,
         {},
         "no counter bar"},
        {"bar shows a balance that is not stored",
         {2000, 0},
         {{2500, 0}},
         {2000, 0},
         true,
         {2500, 0},
         "counter bar shows 2500 feathers but 2000"},
        {"negative eggs", {0, 0}, {{0, -1}}, {0, -1}, true, {0, -1}, "eggs are negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoinLedger ledger(c.opening);
        for (const Coins& seen : c.sightings) ledger.saw(seen);
        // The bar is seen before the check, just as a last sighting would be, so the balance
        // already includes it.
        if (c.barShown) ledger.saw(c.bar);
        const auto found = ledger.check(c.stored, c.barShown ? &c.bar : nullptr);
        if (c.broken)
            EXPECT_TRUE(anyContains(found, c.broken)) << (found.empty() ? "nothing found" : found.front());
        else
            EXPECT_TRUE(found.empty()) << found.front();
    }
}

// Feathers go 2000, 2300, 2100: 300 credited and 200 charged, not a net 100. Eggs go 0, 2, 1: 2
// credited and 1 charged. The last line sends the balance through its text form and back, the form
// in which the controller reads it from a log.
TEST(CoinLedger, BooksCreditsAndChargesApartAndReadsItsOwnText) {
    CoinLedger ledger({2000, 0});
    ledger.saw({2300, 2});
    ledger.saw({2100, 1});
    EXPECT_EQ(ledger.credited(), (Coins{300, 2}));
    EXPECT_EQ(ledger.charged(), (Coins{200, 1}));
    EXPECT_EQ(CoinLedger::parse(CoinLedger::text(ledger.balance())), (Coins{2100, 1}));
}

struct UnitCase {
    const char* name;
    std::vector<Units> readings;
    // What the database holds after the last reading, as a restarted game would find it.
    Units later;
    const char* broken;
};

// A unit is keyed by type and number, with type 1 a trap and 2 a food, and holds how many are in
// stock and how many are placed. Moving from stock to stage keeps the total. Vanishing between two
// readings counts as used up, but vanishing between the last reading and the check is a loss, and
// a unit already used up may not return.
TEST(UnitLedger, BoughtIsInStockPlusPlacedPlusUsedUp) {
    const Units none;
    const Units oneFoodInStock{{{2, 3}, {1, 0}}};
    const Units oneFoodPlaced{{{2, 3}, {0, 1}}};
    const Units trapAndFood{{{1, 5}, {1, 0}}, {{2, 3}, {0, 1}}};
    const UnitCase cases[] = {
        {"bought, placed, used up", {none, oneFoodInStock, oneFoodPlaced, none}, none, nullptr},
        {"a restarted game finds what was last read", {oneFoodInStock, trapAndFood}, trapAndFood, nullptr},
        {"a unit lost across a restart", {trapAndFood}, oneFoodPlaced, "trap 5 not conserved"},
        {"a unit back from the dead", {oneFoodInStock, none}, oneFoodInStock, "food 3 not conserved"},
        {"a kind that was never bought", {oneFoodInStock}, trapAndFood, "trap 5 never bought"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnitLedger ledger;
        // Each reading passes through its text form first, so a mistake in writing or parsing it,
        // the empty reading included, shows up here too.
        for (const Units& reading : c.readings) ledger.saw(UnitLedger::parse(UnitLedger::text(reading)));
        const auto found = ledger.check(c.later);
        if (c.broken)
            EXPECT_TRUE(anyContains(found, c.broken)) << (found.empty() ? "nothing found" : found.front());
        else
            EXPECT_TRUE(found.empty()) << found.front();
    }
}

struct FrameCase {
    const char* name;
    // Real seconds of each frame and the network wait before it; a negative wait marks the robot's
    // own work before the frame.
    std::vector<std::pair<double, double>> frames;
    bool stalls;
};

// The third case lasts limit + 1 seconds but waited limit seconds for the network, which leaves 1
// second of its own. The fourth has a far longer gap that belongs to the robot, not to a frame.
TEST(FrameWatch, AGapBeyondTheLongestAnimationIsAStallUnlessTheDriverWaitedForTheNetwork) {
    const double limit = FrameWatch::kLongestAnimationSeconds;
    const FrameCase cases[] = {
        {"steady frames", {{0.02, 0}, {0.02, 0}, {0.3, 0}}, false},
        {"one frame longer than the longest animation", {{0.02, 0}, {limit + 1, 0}}, true},
        {"a long frame that waited for an answer", {{0.02, 0}, {limit + 1, limit}}, false},
        {"the robot's own work between frames", {{0.02, 0}, {limit + 20, -1}, {0.02, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameWatch watch;
        // Running totals since the start, not per-frame values; the watch works out each gap from
        // the totals it was given before.
        double now = 0, waited = 0;
        watch.restart(now, waited);
        for (const auto& [seconds, wait] : c.frames) {
            now += seconds;
            if (wait < 0) {
                // Starts measuring afresh from this moment, so the robot's own time is not charged
                // to the next frame.
                watch.restart(now, waited);
                continue;
            }
            waited += wait;
            watch.frame(now, waited);
        }
        EXPECT_EQ(!watch.takeStalls().empty(), c.stalls);
        // Taking the stalls also clears them, so one stall is not reported twice.
        EXPECT_TRUE(watch.takeStalls().empty());
    }
}

// ASSERT_EQ works only in a function returning void, and leaves just this helper: the calling test
// goes on. SQLite allocates the error text, so it is freed with sqlite3_free, which accepts null.
void run(const std::string& dbPath, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The limit is per stage and per type: a trap and a food may share a stage, and the same trap may
// stand on two stages. Two units of one type on a stage break it whether their numbers differ, as
// with traps 5 and 6, or are equal, as with food 3 twice.
TEST(SoakChecks, AStageHoldsOneTrapUnitAndOneFoodUnitAtMost) {
    const struct {
        const char* name;
        // Rows to insert, each as item type, item number, area and stage; area 0 with stage 0
        // means in stock.
        const char* units;
        bool broken;
    } cases[] = {
        {"one of each placed, more in stock",
         "(1, 5, 1, 2), (2, 3, 1, 2), (1, 5, 0, 0), (1, 5, 0, 0), (2, 3, 0, 0)", false},
        {"the same trap on two stages", "(1, 5, 1, 2), (1, 5, 1, 3)", false},
        {"two traps on one stage", "(1, 5, 1, 2), (1, 6, 1, 2)", true},
        {"two food units on one stage", "(2, 3, 1, 2), (2, 3, 1, 2)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so CREATE TABLE does not meet the tables of the case before.
        TempDir dir("birds-soak-units");
        run(dir.file("Birds.db"),
            (std::string("CREATE TABLE bird_data (isAlive INTEGER, isSuccess INTEGER);"
                         "CREATE TABLE item_data (no INTEGER PRIMARY KEY AUTOINCREMENT, item_type INTEGER,"
                         " item_no INTEGER, area_no INTEGER, stage_no INTEGER);"
                         "INSERT INTO item_data (item_type, item_no, area_no, stage_no) VALUES ") +
             c.units)
                .c_str());
        EXPECT_EQ(anyContains(databaseViolations(dir.path()), "two trap or two food"), c.broken);
        int held = 0;
        for (const auto& [kind, count] : databaseUnits(dir.path())) held += count.stock + count.placed;
        // databaseViolations() also finds nothing when there is no database at its path. Units
        // read back from the same folder show that the file was really found, so an unbroken case
        // cannot pass by looking in the wrong place.
        EXPECT_GT(held, 0);
    }
}

}  // namespace
