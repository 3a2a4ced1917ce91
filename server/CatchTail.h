#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>

// The catches logged after the last fold, summed per stage best and per weekly total: what folding
// them adds to stage_bests and weekly_totals. Pure bookkeeping; the caller locks. Hashed, because an
// upload looks its stage up in a tail of up to hundreds of thousands of catches.
class CatchTail {
public:
    struct StageChange {
        int64_t bestPoint = 0;
        int64_t bestShipment = 0;
        int trailingFailures = 0;  // failed catches since the last catch in the tail (or its start)
        bool caught = false;       // a catch in the tail ended the folded run of failures
        int64_t lastCaughtNo = 0;  // the log row of that catch
        long catches = 0;
    };
    struct WeekChange {
        int64_t points = 0;
        int64_t shipments = 0;
        long catches = 0;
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
    // Owners in ranking order: the higher score first, the lower owner number on a tie.
    struct Ranked {
        int64_t score;
        int owner;
    };
    struct Ahead {
        bool operator()(const Ranked& a, const Ranked& b) const {
            return a.score != b.score ? a.score > b.score : a.owner < b.owner;
        }
    };
    using Order = std::set<Ranked, Ahead>;
    // A stage's best few owners in the sums, so a ranking reads only the owners that can enter it.
    // Owners an older fold took out may stay: their folded best is at least as high, so they neither
    // change a ranking nor hide an owner that would enter it.
    class TopBests {
    public:
        static constexpr size_t kKept = 1000;  // the longest ranking there is
        void offer(int owner, int64_t best);
        const Order& order() const { return order_; }

    private:
        Order order_;
        std::unordered_map<int, int64_t> members_;
    };
    struct StageOwners {
        std::unordered_map<int, StageChange> owners;
        TopBests top;
    };
    using WeekOwners = std::unordered_map<int, WeekChange>;
    struct StageId {
        int area;
        int stage;
        bool operator==(const StageId&) const = default;
    };
    struct StageIdHash {
        size_t operator()(const StageId& s) const {
            return std::hash<int64_t>()((int64_t{s.area} << 32) ^ static_cast<uint32_t>(s.stage));
        }
    };

    // A shipment of 0 is a failed catch: it extends the run of failures, anything else ends it.
    const StageChange& add(const Catch& c, int64_t recordNo);
    // The run of failures once the tail is folded onto a stored run of `foldedFailures`.
    static int failuresAfter(int foldedFailures, const StageChange& change) {
        return change.caught ? change.trailingFailures : foldedFailures + change.trailingFailures;
    }
    // Takes out the oldest part of the tail, summed in `older` and ending at log row `olderEnd`, once it
    // is folded. Bests keep the older catches: folded, they are in the table's best too.
    void remove(const CatchTail& older, int64_t olderEnd);

    const StageChange* stage(int area, int stage, int owner) const;
    // The changes of one stage or one week, owner by owner; nothing when there are none.
    const StageOwners* stageOwners(int area, int stage) const;
    const WeekOwners* weekOwners(long week) const;

    const std::unordered_map<StageId, StageOwners, StageIdHash>& stages() const { return stages_; }
    const std::unordered_map<long, WeekOwners>& weeks() const { return weeks_; }
    long catches() const { return catches_; }
    void clear();

private:
    std::unordered_map<StageId, StageOwners, StageIdHash> stages_;
    std::unordered_map<long, WeekOwners> weeks_;
    long catches_ = 0;
};
