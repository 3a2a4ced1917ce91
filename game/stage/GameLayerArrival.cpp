// Where the birds are: seating, live arrivals, the catch-up after an absence, places, scale and depth.
#include <algorithm>
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/svc/Log.h"
#include "game/data/RandomSource.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/BirdPlaces.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"

namespace {

// Callers use the result directly as an array index, as in kinds_[rnd(size)], so they count on a
// whole number from 0 to limit - 1.
int rnd(double limit) {
    return Util::retRandumNum(limit);
}

// A column the row does not have reads as 0, so a record without column 9, for instance, counts as
// having no added minutes.
int toInt(const TextRow& row, size_t column) {
    return column < row.size() ? Util::toInt(row[column]) : 0;
}

}  // namespace

bool GameLayer::usableKind(int kind) {
    return kindInfo(kind).known && Birds::hasFrames(kind);
}

// Loads the stage's stored birds and seats new ones when none are stored or the stored set no
// longer fits the stage. perchMap_ is emptied first because seating in area 6 fills it again
// through birdPosition.
void GameLayer::initStatusSet() {
    perchMap_.clear();
    birdTopLimit_ = 400;
    birdBottomLimit_ = 150;
    birdList_ = Util::getAllBirdData(area_, stage_);

    // Kinds without a master row or without pictures are never seated nor drawn.
    std::vector<int> usable;
    for (int kind : kinds_) {
        if (usableKind(kind))
            usable.push_back(kind);
        else
            engine::logWarning("stage %d-%d: bird kind %d skipped", area_, stage_, kind);
    }
    // The filtered list may be empty; seatBirds and birdComeUpdate both return early in that case,
    // as they pick a random entry from it.
    kinds_ = usable;

    int eventBirdType = 0;
    bool eventBirdMissing = false;
    IntRow event = Util::getEventBirdInfo();
    if (event.size() >= 3 && event[0] == area_ && event[1] == stage_) {
        eventBirdType = event[2];
        bool found = false;
        // Either event kind counts as present, whichever one seatBirds would choose for the
        // current event type.
        for (const TextRow& row : birdList_) {
            int type = toInt(row, 3);
            if (type == 89 || type == 90) found = true;
        }
        // An empty list is not counted as missing its event bird, since it is seated from scratch
        // below anyway.
        eventBirdMissing = !birdList_.empty() && !found;
    }

    TextRow eventRow = Util::getEventData(area_);
    bool eventStage = eventRow.size() >= 3 && !eventRow[0].empty() && Util::toInt(eventRow[0]) == stage_ &&
                      Util::pastTimeCheck(eventRow[2]) < 3600;

    int seatCount = eventStage ? birdSum_ * 2 : birdSum_;
    int listed = static_cast<int>(birdList_.size());
    // With birdSum_ at 6, an event stage holding 11 birds is reseated to reach 12. An ordinary
    // stage holding 8 is reseated too, while 7 are kept. With a trap set (trapNo_ not 0) a surplus
    // on an ordinary stage is left alone.
    bool reseat = (eventStage && listed < seatCount) ||
                  (!eventStage && trapNo_ == 0 && listed > birdSum_ + 1) || eventBirdMissing;
    if (reseat) {
        for (const TextRow& row : birdList_) Util::delBird(toInt(row, 0), 0);
        // The list has to be emptied along with the stored records, because the check that follows
        // seats birds only when it is empty.
        birdList_.clear();
    }
    if (birdList_.empty()) seatBirds(seatCount, eventBirdType);

    ownsRewind_ = readOwnsRewindHourglass();
}

// Only stores a record, with a body size from 1 to 5; the sprite is made later, when initBirdSet
// walks birdList_.
void GameLayer::seatBird(int kind, engine::Vec2 place) {
    int bodySize = rnd(5) + 1;
    Util::regData(Util::nowDateStr(), kind, area_, stage_, static_cast<int>(place.x),
                  static_cast<int>(place.y), bodySize);
}

// Seats each kind once, then fills up with random kinds: 4 kinds and a seatCount of 6 give 4 fixed
// birds and 2 random ones. With more kinds than seats the fill-up loop does not run. Target,
// extra, limit and event birds come on top of seatCount.
void GameLayer::seatBirds(int seatCount, int eventBirdType) {
    if (kinds_.empty()) return;
    for (int kind : kinds_) seatBird(kind, birdPosition(1));
    int further = seatCount - static_cast<int>(kinds_.size());
    for (int i = 0; i < further; ++i) {
        int kind = kinds_[rnd(static_cast<double>(kinds_.size()))];
        seatBird(kind, birdPosition(1));
    }
    // The target bird gets a fixed place, except in area 6, where it has to take a perch so that
    // perchMap_ knows about it.
    if (clearMode_ == 1 && usableKind(targetKind_))
        seatBird(targetKind_, area_ == 6 ? birdPosition(1) : engine::Vec2(160, 300));
    if (clearMode_ == 2 && usableKind(extraKind_))
        for (int i = 0; i < extraCount_; ++i) seatBird(extraKind_, birdPosition(1));
    if (area_ < settings::clearArea_no.get() && limitBirdNo_ != 0 && usableKind(limitBirdNo_))
        seatBird(limitBirdNo_, birdPosition(1));
    if (eventBirdType != 0) {
        int kind = eventBirdType == 1 ? 90 : 89;
        if (usableKind(kind)) seatBird(kind, birdPosition(1));
    }
    // Read back from the store because makeBirdSprite and the position updates need the record
    // number in column 0.
    birdList_ = Util::getAllBirdData(area_, stage_);
}

// Outside area 6 two independent draws choose a place from the ground table. In area 6 a perch is
// drawn for the zone and reserved at once under its whole-number x, before the bird gets there, so
// that two birds do not pick the same free perch.
engine::Vec2 GameLayer::birdPosition(int zone) {
    if (area_ != 6) {
        int ix = RandomSource::pick(BirdPlaces::kTableSize);
        int iy = RandomSource::pick(BirdPlaces::kTableSize);
        return BirdPlaces::ground(zone, ix, iy);
    }
    int bound = 0;
    int offset = 0;
    BirdPlaces::perchDraw(zone, bound, offset);
    engine::Vec2 place;
    // The number of draws is bounded so that a crowded zone cannot loop forever; if no draw hits a
    // free perch, the last one drawn is returned although it is taken.
    for (int attempt = 0; attempt < BirdPlaces::kPerchCount; ++attempt) {
        place = BirdPlaces::perch(RandomSource::pick(bound) + offset);
        int key = static_cast<int>(place.x);
        if (perchMap_.count(key) == 0) {
            perchMap_[key] = 1;
            return place;
        }
    }
    return place;
}

int GameLayer::retTreeYPosNum(int tag) const {
    Birds* b = bird(tag);
    return b ? BirdPlaces::treeLevel(b->getPositionY()) : 0;
}

// Works out depth and scale from the bird's height, with later cases building on earlier ones: a
// jumping bird bound for the raised food gets 64 + 200 = 264 and 0.68. The scale is applied here,
// but the drawing order only when birdZorderAdjust runs.
void GameLayer::birdScaleAdjust(int tag) {
    Birds* b = bird(tag);
    if (!b) return;
    BirdPlaces::Depth depth = BirdPlaces::depth(b->getPositionY());
    if (b->jumping) depth = {64, 0.67f};
    // Heading for the raised food or standing on it: drawn with the food, which is lifted by 200.
    if (b->toRaisedFood) depth = {depth.zorder + 200, 0.68f};
    if (b->inTree) BirdPlaces::treeDepth(BirdPlaces::treeLevel(b->getPositionY()), depth);
    b->zorder = depth.zorder;
    b->scale = depth.scale;
    b->setScale(depth.scale);
}

void GameLayer::birdZorderAdjust(int tag) {
    Birds* b = bird(tag);
    if (b && b->getLocalZOrder() != b->zorder) b->getParent()->reorderChild(b, b->zorder);
}

// The tag is the list index plus one, which ties each sprite to its entry in birdList_. Returns
// null for an unusable kind, leaving that tag without a bird. The sprite starts fully transparent,
// and the caller decides when it appears.
Birds* GameLayer::makeBirdSprite(int index, const TextRow& record) {
    int tag = index + 1;
    int kind = toInt(record, 3);
    if (!usableKind(kind)) return nullptr;
    Birds* b = Birds::create(kind);
    if (!b) return nullptr;
    b->recordNo = toInt(record, 0);
    b->setAnchorPoint(engine::Vec2(0.5f, 0));
    b->setPosition(static_cast<float>(toInt(record, 5)), static_cast<float>(toInt(record, 6)));
    b->changeBirdImage(0, tag, kind);
    b->setOpacity(0);
    // The sprite has to be on the field under its tag before birdScaleAdjust, which looks the bird
    // up by that tag.
    field_->addChild(b, 1, tag);
    birdScaleAdjust(tag);
    return b;
}

// The removal loop runs over a copy of the child list, because removeFromParent changes the list
// itself.
void GameLayer::initBirdSet() {
    // A re-arm seats the stage anew: the old sprites go with their actions and delayed calls.
    for (engine::Node* child : std::vector<engine::Node*>(field_->getChildren()))
        if (dynamic_cast<Birds*>(child)) child->removeFromParent();
    for (size_t i = 0; i < birdList_.size(); ++i) {
        int tag = static_cast<int>(i) + 1;
        Birds* b = makeBirdSprite(static_cast<int>(i), birdList_[i]);
        if (!b) continue;
        b->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeIn::create(0.3f)));
        // Low birds on a stage with food start with a look-up count that already passes the "more
        // than 1" test in birdChangeStart, so they may leave without having eaten first.
        if (foodNo_ != 0 && b->getPositionY() <= 180) b->lookUpCount = 5;
        birdZorderAdjust(tag);
        // Birds in area 6 start standing on a perch, which is marked so that birdPosition does not
        // hand it to another bird.
        if (area_ == 6) {
            b->inTree = true;
            birdStatusChange(tag, Birds::kStop);
            markPerch(b);
        }
    }
}

// One chance for a new bird: 1 in 50, or certain while peletOn_ is set. The live timer passes a
// positive dt and gets a sprite as well; catchUpArrivals passes 0 and gets only the stored record.
void GameLayer::birdComeUpdate(float dt) {
    if (frozen_ || foodNo_ == 0 || trapSprung_) return;
    bool arrives = rnd(50) == 0;
    if (!arrives && !peletOn_) return;
    // The limit is checked against the store and not birdList_, because arrivals during a catch-up
    // are stored without being added to the list.
    if (Util::getAllBirdData(area_, stage_).size() >= static_cast<size_t>(kMaxLiveBirds)) return;
    if (kinds_.empty()) return;
    int kind = kinds_[rnd(static_cast<double>(kinds_.size()))];
    engine::Vec2 place = birdPosition(1);
    int x = static_cast<int>(place.x);
    int y = static_cast<int>(place.y);
    int bodySize = rnd(5) + 1;
    Util::regData(Util::nowDateStr(), kind, area_, stage_, x, y, bodySize);
    if (dt <= 0) return;

    TextRows rows = Util::getAllBirdData(area_, stage_);
    if (rows.empty()) return;
    int index = static_cast<int>(birdList_.size());
    // Takes the last row as the bird just stored, so it relies on the store returning the newest
    // record at the end.
    birdList_.push_back(rows.back());
    Birds* b = makeBirdSprite(index, birdList_.back());
    if (!b) return;
    int tag = index + 1;
    birdZorderAdjust(tag);
    b->dislikesFood = !kindInfo(kind).likes(foodNo_);
    // The newcomer is sent flying off while still transparent and is shown after 2.5 seconds.
    // oneBirdWarnaway lifts takingOff after 3 seconds, and from then on birdReturn may bring it in
    // like any other flying bird.
    oneBirdWarnaway(tag);
    b->runAction(engine::Sequence::create(engine::DelayTime::create(2.5f),
                                          engine::CallFunc::create([b] { b->setOpacity(255); })));
}

// The date of the first record stands for the whole stage, so birdList_ must not be empty;
// catchUpBirds checks that before calling. Part minutes are dropped: 605 seconds give 10.
int GameLayer::elapsedMinutes(double& elapsed) const {
    elapsed = Util::pastTimeCheck2Days(birdList_[0][1], Util::nowDateStr());
    // A clock set back or a date that does not read gives nothing to catch up, never a negative span.
    if (!(elapsed >= 0)) elapsed = 0;
    // The cap also bounds the work of catchUpArrivals, which loops once per minute.
    elapsed = std::min(elapsed, kMaxAbsenceSeconds);
    return static_cast<int>(elapsed / 60);
}

// One catch-up pass over the stage's birds: each record's minutes away (with the minutes a time skip
// added) and its drift go to `place`, which moves the bird; moved birds are stored, then the dropped
// feathers and eggs, the time-skip notice and the arrivals of the time away follow.
void GameLayer::catchUpBirds(const Placement& place) {
    birdList_ = Util::getAllBirdData(area_, stage_);
    if (birdList_.empty()) return;
    double elapsed = 0;
    int minutes = elapsedMinutes(elapsed);
    bool skipped = false;
    int driftTotal = 0;
    for (const TextRow& record : birdList_) {
        const BirdKind& kind = kindInfo(toInt(record, 3));
        int x = toInt(record, 5);
        int y = toInt(record, 6);
        int m = minutes;
        int added = toInt(record, 9);
        if (added > 0) {
            m += added;
            skipped = true;
        }
        // The drift varies by a factor of 0.8 to 1.2 per bird: 60 minutes at a driftRate of 1 give
        // between 48 and 72.
        int d = static_cast<int>(m * ((rnd(5) + 8) * 0.1) * kind.driftRate());
        driftTotal += d;
        place(kind, m, d, skipped, x, y);
        if (trapNo_ >= 13 && trapNo_ <= 16) x = static_cast<int>(retPosTrap(x, y).x);
        // Under a minute away with nothing added, the stored place stays as it was, even though a
        // new one has been worked out.
        if (m > 0) Util::updateBirdPosition(toInt(record, 0), x, y);
    }
    calBirdObj(static_cast<int>(birdList_.size()), driftTotal);
    if (skipped) {
        Util::timeTravel(area_, stage_, 0);
        viewTimeTraveled();
    }
    // Arrivals follow the minutes away alone; minutes added to single records move those birds but
    // bring no newcomers.
    catchUpArrivals(minutes);
}

void GameLayer::calBirdPosition() {
    catchUpBirds([this](const BirdKind& kind, int m, int d, bool, int& x, int& y) {
        groundPlacement(kind, m, d, x, y);
    });
}

// A bird within the view keeps its height and gets a new x; one outside gets a new height, and a
// new x as well after 5 minutes. The drift then lowers it toward the food, and a bird that does
// not like the food is lifted back up.
void GameLayer::groundPlacement(const BirdKind& kind, int m, int d, int& x, int& y) {
    if (x >= -50 && x <= 350 && y <= 400) {
        x = static_cast<int>(birdPosition(2).x);
    } else {
        engine::Vec2 p = birdPosition(2);
        if (m >= 5) {
            x = static_cast<int>(p.x);
        } else if (x > 350) {
            // Gives 320, 350 or 380, so a bird that was off to the right a short while ago is
            // still near that edge; the left side gives 0, -30 or -60.
            x = rnd(3) * 30 + 320;
        } else if (x < -50) {
            x = rnd(3) * -30;
        }
        y = static_cast<int>(p.y);
    }

    if (y > 200) y -= d;
    // A bird that has come down this far is spread over zones 2 and 3, and one in four is put 100
    // higher.
    if (y <= 180) {
        y = static_cast<int>(birdPosition(rnd(2) + 2).y);
        if (rnd(4) == 0) y += 100;
    }

    if (!kind.likes(foodNo_)) {
        bool drawn = false;
        if (d > 200) {
            y = static_cast<int>(birdPosition(1).y);
            drawn = true;
        } else {
            // Undoes the drift: a bird at 260 with a drift of 60 went down to 200 and returns to
            // 260. One that still ends below 250 is drawn anew.
            y += d;
            if (y < 250) {
                y = static_cast<int>(birdPosition(1).y);
                drawn = true;
            }
        }
        if (drawn && y < 220) y += 70;
    } else {
        if (clearMode_ == 1 && kind.bNo == targetKind_ && y > 290) y = static_cast<int>(birdPosition(2).y);
        // After ten minutes half of the birds that like the food gather at the middle, at a height
        // of 210 to 309. That is above the 199 limit in retPosTrap, which therefore leaves them
        // there.
        if (m > 9 && (trapNo_ == 13 || trapNo_ == 14) && rnd(2) == 0) {
            x = 160;
            y = rnd(100) + 210;
        }
    }
}

void GameLayer::catchUpArrivals(int minutes) {
    for (int i = 0; i < minutes; ++i) birdComeUpdate(0);
}

// Tries the given level and then lower numbers down to 6, so level 8 tries 8, 7 and 6. An x of 0
// counts as no place, and if no level gives one the bird stays put.
bool GameLayer::placeAtLevel(int level, int& x, int& y) {
    if (level < 6) return false;
    // The bird's own x is blocked during the search so that it is not drawn again. The mark is
    // taken back only if it was set here, and under the old key, since x may have changed by then.
    bool marked = perchMap_.count(x) == 0;
    if (marked) perchMap_[x] = 1;
    int key = x;
    for (int l = level; l >= 6; --l) {
        engine::Vec2 p = birdPosition(l);
        if (static_cast<int>(p.x) != 0) {
            x = static_cast<int>(p.x);
            y = static_cast<int>(p.y);
            break;
        }
    }
    if (marked) perchMap_.erase(key);
    return true;
}

// Turns the old height into a level and raises it with the time away, less for wary kinds. At 300
// the level is 6; 15 minutes with a caution of 5 make it 7, and the bird is placed there. From
// level 8 on, a random draw decides.
void GameLayer::nightForestPlacement(const BirdKind& kind, int m, bool skipped, int& x, int& y) {
    int level;
    if (y >= 351 && y <= 390)
        level = 7;
    else if (y == 0)
        level = 10;
    else if (y > 410)
        level = 5;
    else if (y >= 320 && y <= 350)
        level = 8;
    else
        level = 6;
    if (x < -50 || x > 350 || y > 440) level = 1;

    if (!kind.likes(foodNo_)) return;
    bool choose = false;
    if (skipped || (m >= 10 && m <= 29)) {
        level += kind.caution < 4 ? 2 : 1;
    } else if (m > 29) {
        level += kind.caution < 4 ? 3 : 2;
    } else {
        if (level <= 7) return;
        choose = true;
    }
    if (!choose && level < 8) {
        placeAtLevel(level, x, y);
        return;
    }
    switch (rnd(5)) {
        case 1:
            placeAtLevel(7, x, y);
            break;
        case 2:
            placeAtLevel(8, x, y);
            break;
        case 4:
            placeAtLevel(6, x, y);
            break;
        case 3:
            if (trapNo_ == 13 || trapNo_ == 14) {
                if (m > 9 && rnd(2) == 0) {
                    x = 160;
                    y = rnd(100) + 210;
                }
            } else {
                const int offsets[5] = {-90, -50, 0, 50, 90};
                x = 160 + offsets[rnd(5)];
                y = 150 + (rnd(2) == 0 ? 10 : 15);
            }
            break;
        // A draw of 0 ends here and leaves the bird where it was.
        default:
            break;
    }
}

void GameLayer::calBirdPosition2() {
    catchUpBirds([this](const BirdKind& kind, int m, int, bool skipped, int& x, int& y) {
        nightForestPlacement(kind, m, skipped, x, y);
    });
}

// Leaves one pass of possible drops per 300 of average drift: a drift of 2000 over 5 birds
// averages 400 and gives one pass. In a pass each bird has a 1 in 50 chance.
void GameLayer::calBirdObj(int count, int drift) {
    if (count <= 0) return;
    int passes = (drift / count) / 300;
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < count; ++i) {
            int x = rnd(300) + 10;
            int y = rnd(110) + 150;
            BirdPlaces::Depth depth = BirdPlaces::depth(static_cast<float>(y));
            int flipped = rnd(2);
            if (rnd(50) != 0) continue;
            int type = rnd(100) == 0 ? 2 : 1;
            Util::insertObjData(type, area_, stage_, x, y, depth.zorder - 2, depth.scale, flipped);
        }
    }
}

void GameLayer::makeBirdObj(int tag, int type) {
    Birds* b = bird(tag);
    if (!b || rnd(50) != 0) return;
    if (rnd(100) == 0) type = 2;
    int flipped = rnd(2);
    int x = static_cast<int>(b->getPositionX());
    int y = static_cast<int>(b->getPositionY());
    // Counted before the new object is stored, so the index does not include it.
    int index = groundObjectCount(type);
    Util::insertObjData(type, area_, stage_, x, y, b->zorder - 2, b->scale, flipped);
    TextRows rows = Util::getObjData(area_, stage_);
    int rowNo = 0;
    // The highest row number is taken as that of the object just stored.
    for (const TextRow& row : rows) rowNo = std::max(rowNo, toInt(row, 0));
    makeObjSprite(type, x, y, b->zorder - 2, b->scale, flipped, index, rowNo);
}

// Moves a place inside the trap body out to one side, keeping its height. The escape values all
// lie outside 81 to 239: with trap 13, (160, 180) may become (40, 180).
engine::Vec2 GameLayer::retPosTrap(int x, int y) {
    const int escapes[5] = {20, 40, 60, 260, 280};
    bool inBody = false;
    if (trapNo_ == 15 || trapNo_ == 16) inBody = y >= 171 && y <= 249 && x >= 81 && x <= 239;
    if (trapNo_ == 13 || trapNo_ == 14) inBody = y <= 199 && x >= 81 && x <= 239;
    if (inBody) x = escapes[rnd(5)];
    return {static_cast<float>(x), static_cast<float>(y)};
}
