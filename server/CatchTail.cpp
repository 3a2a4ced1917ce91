/*
 * Keeps running sums over a stretch of logged catches, by stage and owner and by week and owner.
 * add() takes one catch into the sums and offers the owner's best to the stage's ranked set;
 * remove() subtracts an older stretch summed in a second object and drops entries that reach zero
 * catches. Catches have to be added in log order, because the run of failures depends on it. The
 * lookups return pointers into the maps, good until remove() or clear() erases the entry.
 */
#include "server/CatchTail.h"

#include <algorithm>
#include <iterator>

// order_ and members_ hold the same owners and must change together: members_ supplies the old
// best, which is part of the key needed to erase an entry from order_.
void CatchTail::TopBests::offer(int owner, int64_t best) {
    // Offers of one owner only rise, so one behind the last kept is no member's new best either.
    if (order_.size() >= kKept && !Ahead()({best, owner}, *std::prev(order_.end()))) return;
    auto member = members_.find(owner);
    if (member != members_.end()) {
        if (best <= member->second) return;
        order_.erase({member->second, owner});
        order_.insert({best, owner});
        member->second = best;
        return;
    }
    // A newcomer that got past the first check is ahead of the last one kept, which makes room for
    // it.
    if (order_.size() >= kKept) {
        auto worst = std::prev(order_.end());
        members_.erase(worst->owner);
        order_.erase(worst);
    }
    order_.insert({best, owner});
    members_.emplace(owner, best);
}

const CatchTail::StageChange& CatchTail::add(const Catch& c, int64_t recordNo) {
    ++catches_;
    StageOwners& stage = stages_[StageId{c.area, c.stage}];
    auto [at, fresh] = stage.owners.try_emplace(c.owner);
    StageChange& s = at->second;
    // An owner's first catch sets the bests as they are, so the zero defaults do not count as a
    // record.
    s.bestPoint = fresh ? c.pointRecord : std::max(s.bestPoint, c.pointRecord);
    s.bestShipment = fresh ? c.shipmentRecord : std::max(s.bestShipment, c.shipmentRecord);
    stage.top.offer(c.owner, s.bestPoint);
    ++s.catches;
    if (c.shipment == 0) {
        ++s.trailingFailures;
    } else {
        s.trailingFailures = 0;
        s.caught = true;
        s.lastCaughtNo = recordNo;
    }
    WeekChange& w = weeks_[c.week][c.owner];
    w.points += c.point;
    w.shipments += c.shipment;
    ++w.catches;
    return s;
}

// `older` must be another object, since entries are erased here while its maps are walked.
void CatchTail::remove(const CatchTail& older, int64_t olderEnd) {
    catches_ -= older.catches_;
    for (const auto& [id, gone] : older.stages_) {
        auto mine = stages_.find(id);
        if (mine == stages_.end()) continue;
        auto& owners = mine->second.owners;
        for (const auto& [owner, change] : gone.owners) {
            auto it = owners.find(owner);
            if (it == owners.end()) continue;
            StageChange& s = it->second;
            s.catches -= change.catches;
            if (s.catches <= 0) {
                owners.erase(it);
                continue;
            }
            // Unless the last catch is among the newer ones, the failures that remain are the newer ones
            // alone, and nothing newer ended the folded run.
            if (!s.caught || s.lastCaughtNo <= olderEnd) {
                // Example: older holds a catch and then 2 failures, newer 1 failure. 3 - 2 leaves
                // 1, and failuresAfter() adds it to the folded 2, giving 3 again.
                s.trailingFailures -= change.trailingFailures;
                s.caught = false;
            }
        }
        if (owners.empty()) stages_.erase(mine);
    }
    for (const auto& [week, gone] : older.weeks_) {
        auto mine = weeks_.find(week);
        if (mine == weeks_.end()) continue;
        for (const auto& [owner, change] : gone) {
            auto it = mine->second.find(owner);
            if (it == mine->second.end()) continue;
            it->second.points -= change.points;
            it->second.shipments -= change.shipments;
            it->second.catches -= change.catches;
            if (it->second.catches <= 0) mine->second.erase(it);
        }
        if (mine->second.empty()) weeks_.erase(mine);
    }
}

const CatchTail::StageChange* CatchTail::stage(int area, int stage, int owner) const {
    const StageOwners* owners = stageOwners(area, stage);
    if (!owners) return nullptr;
    auto it = owners->owners.find(owner);
    return it == owners->owners.end() ? nullptr : &it->second;
}

const CatchTail::StageOwners* CatchTail::stageOwners(int area, int stage) const {
    auto it = stages_.find(StageId{area, stage});
    return it == stages_.end() ? nullptr : &it->second;
}

const CatchTail::WeekOwners* CatchTail::weekOwners(long week) const {
    auto it = weeks_.find(week);
    return it == weeks_.end() ? nullptr : &it->second;
}

void CatchTail::clear() {
    stages_.clear();
    weeks_.clear();
    catches_ = 0;
}
