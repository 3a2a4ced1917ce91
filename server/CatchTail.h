#pragma once

#include <cstdint>
#include <map>
#include <tuple>

// The catches logged after the last fold, summed per stage best and per weekly total: what folding
// them adds to stage_bests and weekly_totals. Pure bookkeeping; the caller locks.
class CatchTail {
public:
    // Ordered by stage first, so one stage's owners lie together.
    struct StageKey {
        int area;
        int stage;
        int owner;
        auto operator<=>(const StageKey&) const = default;
    };
    struct StageChange {
        int64_t bestPoint = 0;
        int64_t bestShipment = 0;
        int trailingFailures = 0;  // failed catches since the last catch in the tail (or its start)
        bool caught = false;       // a catch in the tail ended the folded run of failures
    };
    struct WeekKey {
        long week;
        int owner;
        auto operator<=>(const WeekKey&) const = default;
    };
    struct WeekChange {
        int64_t points = 0;
        int64_t shipments = 0;
    };
    struct Catch {
        int owner;
        int area;
        int stage;
        long week;
        int64_t point;
        int64_t shipment;
        int64_t pointRecord;
        int64_t shipmentRecord;
    };

    // A shipment of 0 is a failed catch: it extends the run of failures, anything else ends it.
    const StageChange& add(const Catch& c);
    // The run of failures once the tail is folded onto a stored run of `foldedFailures`.
    static int failuresAfter(int foldedFailures, const StageChange& change) {
        return change.caught ? change.trailingFailures : foldedFailures + change.trailingFailures;
    }

    const StageChange* stage(int area, int stage, int owner) const;
    // The changes of one stage or one week, owner by owner.
    std::map<int, StageChange> stageOwners(int area, int stage) const;
    std::map<int, WeekChange> weekOwners(long week) const;

    const std::map<StageKey, StageChange>& stages() const { return stages_; }
    const std::map<WeekKey, WeekChange>& weeks() const { return weeks_; }
    long catches() const { return catches_; }
    void clear();

private:
    std::map<StageKey, StageChange> stages_;
    std::map<WeekKey, WeekChange> weeks_;
    long catches_ = 0;
};
