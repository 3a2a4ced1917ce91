/*
 * Keeps a running account of units per kind and compares later database readings with it. Each
 * reading passed to saw() brings bought minus used up level with the units held, so check() on
 * that same reading finds nothing; text() and parse() carry readings between processes as a line
 * of text.
 */
#include "tests/soak/UnitLedger.h"

#include <cstdio>
#include <sstream>

void UnitLedger::saw(const Units& now) {
    for (auto& [kind, booked] : booked_) {
        auto it = now.find(kind);
        const int held = it == now.end() ? 0 : it->second.stock + it->second.placed;
        // Only the net change since the last reading is booked, and a unit moving from stock to
        // placed changes nothing. With 5 bought and none used up, a reading of 2 in stock and 1
        // placed books 2 as used up.
        const int before = booked.bought - booked.usedUp;
        if (held > before) booked.bought += held - before;
        if (held < before) booked.usedUp += before - held;
    }
    for (const auto& [kind, count] : now)
        if (!booked_.count(kind)) booked_[kind].bought = count.stock + count.placed;
}

std::vector<std::string> UnitLedger::check(const Units& now) const {
    std::vector<std::string> found;
    auto kindName = [](const std::pair<int, int>& kind) {
        return std::string(kind.first == 1   ? "trap "
                           : kind.first == 2 ? "food "
                                             : "item ") +
               std::to_string(kind.second);
    };
    for (const auto& [kind, booked] : booked_) {
        // A kind gone from the reading counts as zero units, so it breaks the rule unless all its
        // units were booked as used up.
        auto it = now.find(kind);
        const UnitCount count = it == now.end() ? UnitCount{} : it->second;
        if (booked.bought != count.stock + count.placed + booked.usedUp)
            found.push_back("units of " + kindName(kind) + " not conserved: bought " +
                            std::to_string(booked.bought) + ", in stock " + std::to_string(count.stock) +
                            ", placed " + std::to_string(count.placed) + ", used up " +
                            std::to_string(booked.usedUp));
    }
    for (const auto& [kind, count] : now)
        if (!booked_.count(kind))
            found.push_back("units of " + kindName(kind) + " never bought: in stock " +
                            std::to_string(count.stock) + ", placed " + std::to_string(count.placed));
    return found;
}

std::string UnitLedger::text(const Units& units) {
    std::string out;
    for (const auto& [kind, count] : units)
        out += (out.empty() ? "" : " ") + std::to_string(kind.first) + ":" + std::to_string(kind.second) +
               ":" + std::to_string(count.stock) + ":" + std::to_string(count.placed);
    return out;
}

Units UnitLedger::parse(const std::string& text) {
    Units units;
    std::stringstream in(text);
    for (std::string item; in >> item;) {
        int type = 0, kind = 0;
        UnitCount count;
        // Items without four numbers are skipped; "1:3:2:1" becomes type 1, kind 3, 2 in stock, 1
        // placed.
        if (std::sscanf(item.c_str(), "%d:%d:%d:%d", &type, &kind, &count.stock, &count.placed) == 4)
            units[{type, kind}] = count;
    }
    return units;
}
