#include "server/CatchTail.h"

#include <algorithm>
#include <climits>

const CatchTail::StageChange& CatchTail::add(const Catch& c) {
    ++catches_;
    auto [at, fresh] = stages_.try_emplace(StageKey{c.area, c.stage, c.owner});
    StageChange& s = at->second;
    s.bestPoint = fresh ? c.pointRecord : std::max(s.bestPoint, c.pointRecord);
    s.bestShipment = fresh ? c.shipmentRecord : std::max(s.bestShipment, c.shipmentRecord);
    if (c.shipment == 0) {
        ++s.trailingFailures;
    } else {
        s.trailingFailures = 0;
        s.caught = true;
    }
    WeekChange& w = weeks_[WeekKey{c.week, c.owner}];
    w.points += c.point;
    w.shipments += c.shipment;
    return s;
}

const CatchTail::StageChange* CatchTail::stage(int area, int stage, int owner) const {
    auto it = stages_.find(StageKey{area, stage, owner});
    return it == stages_.end() ? nullptr : &it->second;
}

std::map<int, CatchTail::StageChange> CatchTail::stageOwners(int area, int stage) const {
    std::map<int, StageChange> owners;
    for (auto it = stages_.lower_bound(StageKey{area, stage, INT_MIN});
         it != stages_.end() && it->first.area == area && it->first.stage == stage; ++it)
        owners.emplace(it->first.owner, it->second);
    return owners;
}

std::map<int, CatchTail::WeekChange> CatchTail::weekOwners(long week) const {
    std::map<int, WeekChange> owners;
    for (auto it = weeks_.lower_bound(WeekKey{week, INT_MIN}); it != weeks_.end() && it->first.week == week;
         ++it)
        owners.emplace(it->first.owner, it->second);
    return owners;
}

void CatchTail::clear() {
    stages_.clear();
    weeks_.clear();
    catches_ = 0;
}
