#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// Units of one food or trap kind as the database holds them.
struct UnitCount {
    int stock = 0;
    int placed = 0;
    bool operator==(const UnitCount& o) const { return stock == o.stock && placed == o.placed; }
};
// By (item type, kind): 1 = trap, 2 = food.
using Units = std::map<std::pair<int, int>, UnitCount>;

// Units bought and used up, per kind, booked from the robot's readings of the database: a kind whose
// units grew was bought (or given), one whose units shrank used some up. Units are conserved when
// bought = in stock + placed + used up for every kind in a database read later, e.g. by a restarted game.
class UnitLedger {
public:
    void saw(const Units& now);
    std::vector<std::string> check(const Units& now) const;

    // "TYPE:KIND:STOCK:PLACED ..." as the robot reports a reading and the controller reads it back.
    static std::string text(const Units& units);
    static Units parse(const std::string& text);

private:
    struct Booked {
        int bought = 0;
        int usedUp = 0;
    };
    std::map<std::pair<int, int>, Booked> booked_;
};
