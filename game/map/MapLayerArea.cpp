// The area view: stage icons with their states, stars, foods and the event stage; scrolling.
#include <algorithm>
#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapEffects.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/map/StagePopup.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/ReturnButton.h"

namespace {

constexpr int kFoodItemType = 2;
constexpr int kFirstStartPages[] = {36, 38, 42, 54};  // areas 3..6
const engine::Color3B kOrdinalColour(84, 56, 71);
const engine::Color4B kRed(255, 0, 0, 255);

engine::Label* label(const std::string& text, const char* font, float size, const engine::Color4B& colour) {
    auto* l = engine::Label::createWithSystemFont(text, font, size);
    l->setTextColor(colour);
    return l;
}

// Drawn behind the plate's own content, a quarter of the way up; a particle file that gives no
// system is passed over.
void addParticle(engine::Node* plate, const char* plist) {
    auto* particle = engine::ParticleSystem::create(plist);
    if (!particle) return;
    engine::Size size = plate->getContentSize();
    particle->setPosition(size.width / 2, size.height / 4);
    plate->addChild(particle, -1);
}

// Time since the food was put out, skipped minutes included; a clock moved back reads as none.
double foodElapsed(const std::string& date, int skipMinutes) {
    // Food put out 7200 s ago with 30 skipped minutes counts as 7200 + 1800 = 9000 s.
    return std::max(0.0, Util::pastTimeCheck(date) + 60.0 * skipMinutes);
}

}  // namespace

// Null when no background is up or the stage has no menu in it, as on the area map, where the
// background has no stage menus.
engine::Node* MapLayer::stageMenu(int stage) const {
    engine::Node* bg = background();
    return bg ? bg->getChildByTag(stage + kMenuOffset) : nullptr;
}

// The icon sits inside its menu, not directly on the background, so the lookup takes two steps:
// stage 12 is child 12 of menu 812.
engine::Node* MapLayer::stageIcon(int stage) const {
    engine::Node* menu = stageMenu(stage);
    return menu ? menu->getChildByTag(stage) : nullptr;
}

// Builds the view from stored data, then starts whatever is due on it: a clear, a medal, the share
// invitation. The previous background must already be gone, since the new one takes the same tag
// and lookups go by that tag.
void MapLayer::areaView(int area) {
    execFoodClean(area);
    foodTimers_.clear();
    skipMinutes_.clear();
    achievedStars_ = 0;
    bool startPage = false;
    if (settings::step_no.get() == 1) showTutorialPage(7);
    // The newest area shows its start page once; area 5 takes entry 5 - 3 = 2, page 42. The
    // many-birds page waits for a later visit when both are due, and a start page also holds back
    // the share invitation below.
    if (settings::clearArea_no.get() == area && area >= 3 && area <= 6 && !settings::viewStart_(area).get()) {
        settings::viewStart_(area).store(true);
        showTutorialPage(kFirstStartPages[area - 3]);
        startPage = true;
    } else if (!settings::isManyBirdTutorialView.get() && settings::cACtion(1, 3).get()) {
        settings::isManyBirdTutorialView.store(true);
        showTutorialPage(51);
    }

    engine::Size win = engine::Director::instance().getVisibleSize();
    auto* bg = frameSprite(map_fx::format("bg_stageselect%02d.png", area));
    // On a 320-wide screen this is x = 320, the right-hand limit of the scroll range, which shows
    // the left end of the area.
    bg->setPosition(win.width / 2 + 160, tallScreen_ ? win.height / 2 : win.height / 2 - 44);
    addChild(bg, -100, kBackgroundTag);
    scrollOffset_ = 0;
    auto* plate = frameSprite("title_stage.png");
    plate->setPosition(win.width / 2, win.height - 60);
    addChild(plate, 1200, kTitlePlateTag);
    auto* name = label(Util::getStageName(area), "Helvetica", 15, engine::Color4B::BLACK);
    name->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(name);

    // Fields 3, 4 and 5 are area, stage and skipped minutes. This must be filled before the first
    // changeTimerLabel call, which adds the minutes to the elapsed time.
    for (const IntRow& unit : Util::getItemData(kFoodItemType)) {
        if (unit.size() >= 6 && unit[3] == area) skipMinutes_[unit[4]] = unit[5];
    }
    stages_ = AreaStages::load(area);
    IntRow eventBird = Util::getEventBirdInfo();
    // 0 means that no stage here holds the event bird.
    int eventBirdStage = eventBird.size() >= 3 && eventBird[0] == area ? eventBird[1] : 0;
    int eventStageNo = eventStage(stages_, eventBirdStage);
    for (int r = 0; r < stages_.size(); ++r) addStageIcon(bg, r, eventStageNo, eventBird);
    // Rows must go in ascending order: a closed gate darkens the dots that the row before it has
    // already added.
    for (int r = 0; r < stages_.size(); ++r) addPathDots(bg, r);
    achievedStars_ = stages_.achievedStars();

    if (!foodTimers_.empty()) {
        // Replaces the placeholder text at once; the schedule alone would leave it up for the
        // first minute.
        changeTimerLabel(0);
        schedule([this](float dt) { changeTimerLabel(dt); }, 60.0f, "changeTimerLabel");
    }
    scrollToStage(area);
    int pending = stages_.pendingClear();
    if (pending != 0) execStageClear(area, pending);
    int ordinary = stages_.ordinaryCount();
    // Three stars for each ordinary stage: 18 stars over 10 stages give 18 / 30 = 0.6 and reach
    // the popup, 12 give 0.4 and do not. An area without ordinary stages counts as 0, which avoids
    // dividing by zero. A stored level of 1 stops the popup.
    float ratio = ordinary > 0 ? static_cast<float>(achievedStars_) / (3.0f * ordinary) : 0.0f;
    if (ratio >= 0.5f && settings::area_star_level(area).get() != 1) starCompPop(area, ratio);
    int stage = settings::stage_no.get();
    // The invitation waits while a clear is being played or a start page is up. In area 1 it needs
    // a stage above 3, and a lastShareDate still ahead of the clock, which reads as negative
    // elapsed time, holds it back.
    if (pending == 0 && !startPage && stage != 0) {
        std::string until = settings::lastShareDate.get();
        bool eligible = settings::area_no.get() != 1 || stage > 3;
        bool waiting = !until.empty() && Util::pastTimeCheck(until) < 0;
        if (eligible && !waiting) {
            if (auto& share = MapSeams::instance().setSharePop) {
                share(*this);
            } else {
                engine::logWarning("map: no share invitation yet");
            }
        }
    }
    addBackButton();
}

// `row` must be a valid row of stages_, as the result of at() is used unchecked. The nodes of one
// stage are told apart by offsets on its number: for stage 12 the menu is 812, the base 312 and
// the food mark 462. Icon and timer both use plain 12 without a clash, because one is a child of
// the menu and the other a child of the icon.
void MapLayer::addStageIcon(engine::Node* bg, int row, int eventStageNo, const std::vector<int>& eventBird) {
    const AreaStages::Stage& s = *stages_.at(row);
    int n = s.stageNo;
    int state = stages_.state(row);
    auto* icon = spriteButton(AreaStages::iconPicture(stages_.iconIndex(row)),
                              [this](engine::Ref* sender) { pushAreaBtn(sender); });
    icon->setTag(n);
    icon->setPosition(s.posX, s.posY);
    auto* menu = engine::Menu::create(icon);
    menu->setPosition(0, 0);
    bg->addChild(menu, 5, n + kMenuOffset);
    engine::Size iconSize = icon->getContentSize();

    auto* base = frameSprite("stageicon_base.png");
    base->setPosition(s.posX, s.posY - (s.last ? 20 : 17));
    if (s.last) base->setScale(1.3f);
    bg->addChild(base, 3, n + kBaseOffset);
    if (stages_.area() == 6 && s.last && settings::clearArea_no.get() == 7) {
        auto* next = frameSprite("nextarea.png");
        next->setAnchorPoint({1, 0});
        next->setPosition(s.posX - 18, s.posY - 5);
        bg->addChild(next, 30);
    }
    if (s.gate) {
        base->setVisible(false);
        // An open gate keeps its nodes but can be neither seen nor tapped.
        if (state == 2) {
            menu->setEnabled(false);
            menu->setVisible(false);
        }
    }
    if (!s.gate && !s.last) {
        auto* ordinal = label(map_fx::format("%d", stages_.ordinal(row)), "Helvetica-Bold", 14,
                              engine::Color4B(kOrdinalColour, 255));
        ordinal->setPosition(iconSize.width / 2, iconSize.height / 2 - 12);
        icon->addChild(ordinal, 1);
    }
    // State 0 is a closed stage: grey, not tappable and without stars. Gates in other states get
    // no stars either.
    if (state == 0) {
        menu->setEnabled(false);
        icon->setColor(engine::Color3B::GRAY);
        base->setColor(engine::Color3B::GRAY);
    } else if (!s.gate) {
        for (int j = 0; j < 3; ++j) {
            auto* star =
                frameSprite(map_fx::format("stageicon_star%d.png", stages_.starAchieved(row, j) ? 1 : 2));
            star->setPosition(iconSize.width / 2 - 20 + 20 * j, iconSize.height / 2 - 28);
            icon->addChild(star, 20, kStarTag + j);
        }
    }
    // A trap puts a mark on the icon, and the food decides its picture; the timer and the wobble
    // come with food alone.
    if (s.trapNo != 0) {
        auto* mark = frameSprite(s.foodNo != 0 ? "stageicon_food.png" : "stageicon_nofood.png");
        mark->setAnchorPoint({0.5f, 0});
        mark->setPosition(iconSize.width / 2, iconSize.height - 4);
        icon->addChild(mark, 2, n + kFoodMarkOffset);
        if (s.foodNo != 0) {
            auto* timer = label("20:20", "Helvetica", 10, kRed);
            timer->setPosition(iconSize.width / 2, iconSize.height + 9);
            icon->addChild(timer, 3, n);
            foodTimers_[n] = s.foodSetDate;
            auto* wobble = engine::RepeatForever::create(engine::Sequence::create(
                engine::RotateTo::create(0.1f, 5), engine::RotateTo::create(0.1f, -5),
                engine::RotateTo::create(0.1f, 0), engine::ScaleTo::create(0.1f, 1, 1.1f),
                engine::ScaleTo::create(0.1f, 1, 0.9f), engine::ScaleTo::create(0.1f, 1, 1),
                engine::DelayTime::create(1.5f)));
            // The tag lets expireFood stop this one action and leave others on the icon running.
            wobble->setTag(kWobbleAction);
            icon->runAction(wobble);
        }
    }
    // The two sparkles are independent, so one base can carry both.
    if (n == eventStageNo) addParticle(base, "tairyou2.plist");
    if (eventBird.size() >= 3 && eventBird[0] == stages_.area() && eventBird[1] == n) {
        addParticle(base, eventBird[2] == 1 ? "gold.plist" : "silver.plist");
    }
}

void MapLayer::addPathDots(engine::Node* bg, int row) {
    const AreaStages::Stage& s = *stages_.at(row);
    if (s.gate) {
        // A closed gate keeps the way past it dark, whatever lies before it.
        if (stages_.state(row) != 2) {
            // The dots of row r have tags 1000 + 10 * r + j, so a gate in row 4 recolours 1030 to
            // 1032. Row 0 has nothing before it.
            for (int j = 0; j < 3; ++j) {
                auto* dot = dynamic_cast<engine::Sprite*>(bg->getChildByTag(kDotTag + 10 * (row - 1) + j));
                if (row > 0 && dot) dot->setSpriteFrame("stage_step1.png");
            }
        }
        return;
    }
    if (s.last) return;
    const AreaStages::Stage* target = stages_.at(stages_.dotTarget(row));
    // Without a target the path ends here and no dots are drawn.
    if (!target) return;
    int dx = target->posX - s.posX;
    int dy = target->posY - s.posY;
    // Dots at one third, one half and two thirds of the way, in whole numbers: dx = 100 gives 33,
    // 50 and 66.
    const engine::Vec2 offsets[] = {{static_cast<float>(dx / 3), static_cast<float>(dy / 3)},
                                    {static_cast<float>(dx / 2), static_cast<float>(dy / 2)},
                                    {static_cast<float>(2 * (dx / 3)), static_cast<float>(2 * (dy / 3))}};
    // The way onward is lit only once this stage is in state 2.
    const char* picture = stages_.state(row) == 2 ? "stage_step2.png" : "stage_step1.png";
    for (int j = 0; j < 3; ++j) {
        auto* dot = frameSprite(picture);
        dot->setPosition(s.posX + offsets[j].x, s.posY + s.adjustY - 17 + offsets[j].y);
        bg->addChild(dot, 4, kDotTag + 10 * row + j);
    }
}

void MapLayer::addBackButton() {
    addReturnButton(*this, 1, [this] {
        // The area background goes first because mapView adds its own under the same tag. The
        // return menu goes last, after the work of the callback that its button started.
        removeChildByTag(kBackgroundTag);
        int page = settings::lastView_map.get();
        mapView(page >= 1 && page <= kMapPageCount ? page : 1);
        removeChildByTag(kReturnMenuTag);
    });
}

void MapLayer::scrollToStage(int area) {
    engine::Node* bg = background();
    // stage_no belongs to area_no, so in another area it would point at an unrelated stage.
    if (!bg || settings::area_no.get() != area) return;
    const AreaStages::Stage* s = stages_.at(stages_.rowOf(settings::stage_no.get()));
    if (!s) return;
    // A stage at posX 300 gives 160 - 300 = -140, so x = 180. At 100 the result is held to 0 and x
    // stays 320; at 600 it is held to -320 and x becomes 0, the far end.
    bg->setPositionX(static_cast<float>(std::clamp(160 - s->posX, -320, 0) + 320));
    scrollOffset_ = bg->getPositionX() - 160;
}

// A stored stage less than an hour old is returned as it is, which keeps the event in place
// between visits. One that is older or has no date is deleted before a new one is chosen. Until
// cACtion(1, 3) is set the result is 0, and from then until cACtion(1, 6) is set the choice is
// fixed at stage 6.
int MapLayer::eventStage(const AreaStages& stages, int eventBirdStage) {
    int area = stages.area();
    TextRow stored = Util::getEventData(area);
    if (!stored.empty() && !stored[0].empty()) {
        if (stored.size() >= 3 && Util::pastTimeCheck(stored[2]) < kEventSeconds)
            return Util::toInt(stored[0]);
        Util::delEventData(area);
    }
    if (!settings::cACtion(1, 3).get()) return 0;
    int chosen = 0;
    if (!settings::cACtion(1, 6).get()) {
        chosen = 6;
    } else {
        std::vector<int> candidates;
        for (const AreaStages::Stage& s : stages.stages()) {
            // Gates, last stages and the event bird's stage are left out of the draw; if nothing
            // remains there is no event.
            if (!s.gate && !s.last && s.stageNo != eventBirdStage) candidates.push_back(s.stageNo);
        }
        if (candidates.empty()) return 0;
        chosen = candidates[Util::retRandumNum(static_cast<double>(candidates.size()))];
    }
    Util::regEventData(area, chosen, 1);
    return chosen;
}

void MapLayer::changeTimerLabel(float) {
    std::vector<int> expired;
    for (const auto& [stage, date] : foodTimers_) {
        engine::Node* icon = stageIcon(stage);
        auto* timer = icon ? dynamic_cast<engine::Label*>(icon->getChildByTag(stage)) : nullptr;
        // An expired stage has lost its label but stays in foodTimers_ for ten more seconds; a
        // tick in that time passes over it here.
        if (!timer) continue;
        auto skip = skipMinutes_.find(stage);
        double elapsed = foodElapsed(date, skip == skipMinutes_.end() ? 0 : skip->second);
        if (elapsed >= kFoodSeconds) {
            expired.push_back(stage);
            continue;
        }
        // Shows the time elapsed, not the time left: 18300 s are 305 minutes, shown as 05:05. Full
        // days never get here, so 23:59 is the highest value.
        int minutes = static_cast<int>(elapsed) / 60;
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
        timer->setString(text);
    }
    for (int stage : expired) expireFood(stage);
}

// Turns the icon to its no-food look in place, without rebuilding the view. Removing the timer
// label also keeps later ticks from expiring the stage again.
void MapLayer::expireFood(int stage) {
    engine::Node* icon = stageIcon(stage);
    if (!icon) return;
    icon->stopActionByTag(kWobbleAction);
    if (auto* mark = dynamic_cast<engine::Sprite*>(icon->getChildByTag(stage + kFoodMarkOffset))) {
        mark->setSpriteFrame("stageicon_nofood.png");
    }
    icon->removeChildByTag(stage);
    // Runs on the icon, so leaving the view cancels it; areaView empties foodTimers_ itself.
    map_fx::after(icon, 10.0f, [this, stage] {
        foodTimers_.erase(stage);
        if (foodTimers_.empty()) unschedule("changeTimerLabel");
    });
    // The skip minutes held are this area's; area_no may already name the next area.
    execFoodClean(stages_.area());
}

// Rows with fewer than six fields or no food are skipped. A stage without a skip entry needs the
// full 86400 s, while one with 120 skipped minutes expires after 22 hours (79200 + 7200).
void MapLayer::execFoodClean(int area) {
    for (const TextRow& row : Util::getStageData(area)) {
        if (row.size() < 6 || Util::toInt(row[3]) == 0) continue;
        int stage = Util::toInt(row[1]);
        auto skip = skipMinutes_.find(stage);
        if (foodElapsed(row[5], skip == skipMinutes_.end() ? 0 : skip->second) >= kFoodSeconds) {
            Util::updateStageData(area, stage, 0, 2);
        }
    }
}

void MapLayer::pushAreaBtn(engine::Ref* sender) {
    auto* icon = dynamic_cast<engine::Node*>(sender);
    if (!icon) return;
    map_fx::playEffect("button55.mp3");
    if (settings::step_no.get() == 1) showTutorialPage(8);
    // The icons belong to the area on show; a completed area has already pointed area_no at the next.
    AreaStages stages = AreaStages::load(stages_.area());
    // The icon's position is relative to its menu on the scrolled background; the popup is added
    // to the layer, so it gets the point in world coordinates.
    engine::Vec2 at =
        icon->getParent() ? icon->getParent()->convertToWorldSpace(icon->getPosition()) : engine::Vec2();
    StagePopup* popup = StagePopup::create(*this, stages, stages.rowOf(icon->getTag()), at);
    if (!popup) return;
    map_fx::pressPulse(icon);
    addChild(popup, kStagePopupTag, kStagePopupTag);
    // A gate's popup is filled separately, once it is on the layer; the icon's tag is the gate's
    // stage number.
    if (popup->isGate()) popGateView(*popup, icon->getTag());
}
