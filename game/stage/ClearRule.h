#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// A stage's clear condition, read off its four clear-terms texts, and the test a catch result runs
// against it. Pure: the stage history comes in as a function.
struct ClearTerms {
    std::string keyword;      // "bird", "not_bird", "point", "only_bird"; anything else never clears
    std::vector<int> kinds;   // the named kinds
    std::vector<int> counts;  // one per named kind; the first is the amount when no kinds are named
    std::string mode;         // for "bird": "sum" over the stage's catches or "1" for one trap

    static ClearTerms parse(const std::string terms[4]);
    // The count of named kind k (or the amount for k 0 without kinds). A missing count counts as 1,
    // with one log line, as the seating reads it.
    int countAt(size_t k) const;
    bool overStageHistory() const { return keyword == "bird" && mode == "sum"; }
};

struct CatchFacts {
    std::map<int, int> caughtNow;  // kind -> birds of that kind caught by this trap
    int birdsNow = 0;
    int feathers = 0;  // feathers of this catch with the event bird's value taken off
    // Birds of a kind ever caught on this stage, this catch included.
    std::function<int(int kind)> stageHistory;
};

bool clearMet(const ClearTerms& terms, const CatchFacts& facts);
