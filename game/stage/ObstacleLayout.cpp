/*
 * Turns a stage's master row into numbered obstacles. read splits the row's third, fourth and
 * fifth cells into kinds, x and y lists and pairs them by position; at then hands out the usable
 * ones.
 */
#include "game/stage/ObstacleLayout.h"

#include <algorithm>
#include <string>

#include "engine/svc/Log.h"
#include "game/data/Util.h"

namespace {

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& piece : Util::split(text, ' '))
        if (!piece.empty()) out.push_back(piece);
    return out;
}

}  // namespace

ObstacleLayout ObstacleLayout::read(int area, int stage) {
    ObstacleLayout layout;
    TextRow row = Util::getBlockAbout(area, stage);
    // A row too short for the three lists counts as no row, so hasRow stays false.
    if (row.size() < 5) return layout;
    layout.hasRow = true;
    std::vector<std::string> kinds = words(row[2]);
    std::vector<std::string> xs = words(row[3]);
    std::vector<std::string> ys = words(row[4]);
    // The span takes in each x, even of entries rejected below: 120 and 260 give 120 to 260, while
    // no x leaves 400 and 0.
    for (const std::string& x : xs) {
        layout.spanMin = std::min(layout.spanMin, Util::toInt(x));
        layout.spanMax = std::max(layout.spanMax, Util::toInt(x));
    }
    bool skipped = kinds.size() > kMaxObstacles;
    for (size_t i = 0; i < kinds.size() && i < kMaxObstacles; ++i) {
        Entry entry;
        int kind = Util::toInt(kinds[i]);
        if (i < xs.size() && i < ys.size() && kind >= kSmallStone && kind <= kGrass)
            entry = Entry{kind, Util::toInt(xs[i]), Util::toInt(ys[i])};
        else
            skipped = true;
        // A rejected entry still goes in with kind 0, so later obstacles keep their numbers.
        layout.entries.push_back(entry);
    }
    if (skipped)
        engine::logWarning(
            "stage: obstacles of %d-%d without a position, of an unknown kind or beyond the fourth "
            "are not drawn",
            area, stage);
    return layout;
}

const ObstacleLayout::Entry* ObstacleLayout::at(int index) const {
    if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
    const Entry& entry = entries[index];
    return entry.kind == 0 ? nullptr : &entry;
}
