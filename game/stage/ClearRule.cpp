/*
 * Parses a stage's clear terms and tests a catch against them. The texts give keyword, kinds,
 * counts and mode in that order, and clearMet picks its test by keyword. Kinds and counts are
 * paired by position, so their order must be kept.
 */
#include "game/stage/ClearRule.h"

#include <algorithm>
#include <sstream>

#include "engine/svc/Log.h"
#include "game/data/Util.h"

namespace {

// Splits on any run of white space, so a blank text gives an empty list.
std::vector<int> numbers(const std::string& text) {
    std::vector<int> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(Util::toInt(word));
    return out;
}

bool named(const ClearTerms& t, int kind) {
    return std::find(t.kinds.begin(), t.kinds.end(), kind) != t.kinds.end();
}

int caughtOf(const CatchFacts& f, int kind) {
    auto found = f.caughtNow.find(kind);
    return found == f.caughtNow.end() ? 0 : found->second;
}

}  // namespace

ClearTerms ClearTerms::parse(const std::string terms[4]) {
    return ClearTerms{terms[0], numbers(terms[1]), numbers(terms[2]), terms[3]};
}

int ClearTerms::countAt(size_t k) const {
    if (k < counts.size()) return counts[k];
    // The log numbers entries from 1, hence k + 1.
    engine::logWarning("clear terms \"%s\": no count for entry %zu, counting 1", keyword.c_str(), k + 1);
    return 1;
}

// With kinds 3 and 8 and counts 2 and 1 in mode "1", two birds of kind 3 and one of kind 8 clear
// the stage.
bool clearMet(const ClearTerms& t, const CatchFacts& f) {
    if (t.keyword == "bird") {
        if (t.mode == "sum") {
            for (size_t k = 0; k < t.kinds.size(); ++k)
                if (!f.stageHistory || f.stageHistory(t.kinds[k]) < t.countAt(k)) return false;
            // Without named kinds the history test never clears.
            return !t.kinds.empty();
        }
        if (t.mode != "1") return false;
        if (t.kinds.empty()) return f.birdsNow >= t.countAt(0);
        for (size_t k = 0; k < t.kinds.size(); ++k)
            if (caughtOf(f, t.kinds[k]) < t.countAt(k)) return false;
        return true;
    }
    if (t.keyword == "not_bird") {
        for (int kind : t.kinds)
            if (caughtOf(f, kind) > 0) return false;
        // Once no excluded kind was caught, the first count is the total needed.
        return f.birdsNow >= t.countAt(0);
    }
    if (t.keyword == "point") return f.feathers >= t.countAt(0);
    if (t.keyword == "only_bird") {
        // Entries with a count of zero do not break the rule.
        for (const auto& [kind, n] : f.caughtNow)
            if (n > 0 && !named(t, kind)) return false;
        return f.birdsNow >= t.countAt(0);
    }
    return false;
}
