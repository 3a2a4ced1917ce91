/*
 * Builds the popup that opens from a stage's icon and leads into the stage. create() refuses a
 * stage without a clear rule; init() flies a small panel from the icon to the middle of the screen
 * and adds buttons and contents on timers that follow this movement. One hidden detail panel
 * serves all three stars, and pushStar() refills it at each press. go() hands the area, the stage
 * and the icon's position to the stage screen through the settings. A gate stage gets only the
 * panel and the close button here, and the popGateView seam fills in the rest.
 */
#include "game/map/StagePopup.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapEffects.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/SceneSeams.h"

namespace {

// pushStar() finds the detail panel's labels again by these three tags to change their texts.
constexpr int kDetailStarLabel = 189;
constexpr int kDetailTextLabel = 190;
constexpr int kDetailRecordLabel = 191;
constexpr int kDetailTargetTag = 195;
// First of a run of tags, one per bird picture. pushStar() clears 300 to 399, so pictures past the
// hundredth would stay behind.
constexpr int kDetailBirdTag = 300;
// Compared with the picture's content size, not with the half size it is drawn at.
constexpr int kBigBirdHeight = 100;
const engine::Color4B kRed(255, 0, 0, 255);
const engine::Color4B kBlue(0, 0, 255, 255);

// Level with the ranking and close buttons in the top corners, between them.
float starRowY(const engine::Size& panel) {
    return panel.height - 30;
}

// Kind 7 gives bird007_1.png.
std::string birdPicture(int kind) {
    return map_fx::format("bird%03d_1.png", kind);
}

// Each button gets a menu of its own, so that it can be hidden, delayed or disabled alone by its
// tag. The menu sits at the parent's origin, which lets the item be placed in the parent's
// coordinates.
engine::Menu* menuOf(engine::Node* parent, engine::MenuItem* item, int menuTag, int z) {
    auto* menu = engine::Menu::create(item);
    menu->setPosition(0, 0);
    parent->addChild(menu, z, menuTag);
    return menu;
}

// Drops the empty pieces that doubled or outer spaces leave, so "3  5" gives "3" and "5". An empty
// text gives an empty list.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& w : Util::split(text, ' ')) {
        if (!w.empty()) out.push_back(w);
    }
    return out;
}

}  // namespace

StagePopup* StagePopup::create(MapLayer& map, const AreaStages& stages, int row, engine::Vec2 iconAt) {
    const AreaStages::Stage* stage = stages.at(row);
    // The constructor dereferences the row without a check of its own, so popups have to be made
    // through here.
    if (!stage || stage->clearTerms[0].empty()) return nullptr;
    return engine::makeAutoreleased<StagePopup>(map, stages, row, iconAt);
}

StagePopup::StagePopup(MapLayer& map, const AreaStages& stages, int row, engine::Vec2 iconAt)
    : map_(map),
      stage_(*stages.at(row)),
      area_(stages.area()),
      ordinal_(stages.ordinal(row)),
      iconAt_(iconAt) {}

// The terms are the kind of goal, the birds, the counts and the mode, in that order. For example
// "bird", no birds, "3" and "1" give 罠1回で3羽捕獲しよう, while "point" with a count of "50" gives
// ハネを50枚獲得しよう.
std::string StagePopup::clearSentence(const std::string terms[4]) {
    std::vector<std::string> counts = words(terms[2]);
    // A missing count counts as 1, as the clear test reads it.
    std::string first = counts.empty() ? "1" : counts[0];
    char text[160];
    if (terms[0] == "bird") {
        if (terms[3] == "sum") return "このステージで捕獲しよう";
        if (terms[3] != "1") return "";
        // With birds named, the sentence leaves out the numbers, because addTargets() shows a
        // count under each bird.
        if (!terms[1].empty()) return "罠1回で捕獲しよう";
        std::snprintf(text, sizeof text, "罠1回で%s羽捕獲しよう", first.c_str());
        return text;
    }
    if (terms[0] == "not_bird") return "罠1回で指定鳥以外を捕獲しよう";
    if (terms[0] == "point") {
        std::snprintf(text, sizeof text, "ハネを%s枚獲得しよう", first.c_str());
        return text;
    }
    if (terms[0] == "only_bird") return "罠1回で指定鳥だけ捕獲しよう";
    return "クリア条件を記載する箇所";
}

std::vector<int> StagePopup::birdList(const AreaStages::Stage& stage, int area) {
    std::string list = stage.birdKinds;
    // Only a lastText of exactly one character from 1 to 5 adds the birds of the clear terms; an
    // empty or longer text adds none.
    if (stage.lastText.size() == 1 && stage.lastText[0] >= '1' && stage.lastText[0] <= '5') {
        list += " " + stage.clearTerms[1];
    }
    // "0" stands for no limit bird. A stage of area 3 lists its limit bird once clearArea_no is 4,
    // not while it is still 3.
    if (stage.limitBird != "0" && area < settings::clearArea_no.get()) list += " " + stage.limitBird;
    std::vector<int> kinds;
    for (const std::string& w : words(list)) kinds.push_back(Util::toInt(w));
    return kinds;
}

// Offsets from the centre, left to right and symmetrical. One to three items keep fixed steps of
// 60 and ignore spread4; from four on they fill the width from -spread4 to spread4.
std::vector<float> StagePopup::rowOffsets(int count, float spread4) {
    switch (count) {
        case 1:
            return {0};
        case 2:
            return {-30, 30};
        case 3:
            return {-60, 0, 60};
        case 4:
            return {-spread4, -spread4 / 3, spread4 / 3, spread4};
        default:
            break;
    }
    std::vector<float> offsets;
    // Five items at a spread of 90 give -90, -45, 0, 45 and 90. A count of 0 also gets here, but
    // the loop does not run, so the division by count - 1 is not made and the result is empty.
    for (int i = 0; i < count; ++i) offsets.push_back(-spread4 + 2 * spread4 * i / (count - 1));
    return offsets;
}

bool StagePopup::init() {
    if (!ModalLayer::init()) return false;
    setLocalZOrder(kTag);
    engine::Size win = engine::Director::instance().getVisibleSize();
    engine::Vec2 centre(win.width / 2, win.height / 2);
    panel_ = frameSprite("popupB.png");
    // An icon position of exactly (0, 0) is taken as none given, and the panel then grows in place
    // at the centre.
    panel_->setPosition(iconAt_ == engine::Vec2() ? centre : iconAt_);
    panel_->setScale(0.1f);
    panel_->setOpacity(0);
    // Lets the buttons and contents fade in with the panel instead of standing opaque over it.
    panel_->setCascadeOpacityEnabled(true);
    addChild(panel_, 1, kPanelTag);
    // After a wait of 0.2 s the fade, the move and the three scale steps run side by side. The
    // panel reaches the centre at 0.4 s and settles at full size at 0.6 s.
    panel_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f),
        engine::Spawn::create(engine::FadeIn::create(0.05f), engine::MoveTo::create(0.2f, centre),
                              engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.05f),
                                                       engine::ScaleTo::create(0.1f, 0.95f),
                                                       engine::ScaleTo::create(0.1f, 1.0f)))));
    addButtons();
    if (!stage_.gate) fill();
    return true;
}

void StagePopup::addButtons() {
    engine::Size size = panel_->getContentSize();
    // The delays count from the same start as the panel's animation: 0.2 s is when the panel
    // begins to show, 0.4 s when it arrives at the centre.
    auto appear = [](engine::Node* menu, float delay) {
        menu->setVisible(false);
        menu->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create()));
    };
    auto* closeButton = spriteButton("button_close.png", [this](engine::Ref* sender) {
        map_fx::playEffect("button12.mp3");
        map_fx::pressPulse(dynamic_cast<engine::Node*>(sender));
        close();
    });
    closeButton->setTag(kCloseMenu + 1);
    engine::Size c = closeButton->getContentSize();
    // The position is that of the button's middle, so half its size is added to keep its edges 10
    // inside the panel's corner.
    closeButton->setPosition(size.width - 10 - c.width / 2, size.height - 10 - c.height / 2);
    appear(menuOf(panel_, closeButton, kCloseMenu, 40), 0.2f);
    if (stage_.gate) return;

    auto* ranking = spriteButton("button_ranking.png", [this](engine::Ref* sender) {
        map_fx::playEffect("button55.mp3");
        map_fx::pressPulse(dynamic_cast<engine::Node*>(sender));
        map_fx::after(this, map_fx::kPressDelay, [this] {
            // Looked up at the press, so an opener installed after the popup was built still
            // works.
            if (auto& open = MapSeams::instance().openStageRanking) {
                open(map_, area_, stage_.stageNo);
            } else {
                engine::logWarning("map: no stage ranking yet");
            }
        });
    });
    ranking->setTag(kRankingMenu + 1);
    engine::Size r = ranking->getContentSize();
    ranking->setPosition(10 + r.width / 2, size.height - 10 - r.height / 2);
    appear(menuOf(panel_, ranking, kRankingMenu, 40), 0.2f);

    auto* goButton = spriteButton("button_go.png", [this](engine::Ref* sender) {
        map_fx::playEffect("button35.mp3");
        map_fx::pressPulse(dynamic_cast<engine::Node*>(sender));
        // go() changes the scene only after a delay, so the menu is switched off at the first
        // press to keep a second one from starting the change twice.
        map_fx::setMenuEnabled(panel_->getChildByTag(kGoMenu), false);
        go();
    });
    goButton->setTag(kGoMenu + 1);
    goButton->setPosition(size.width / 2, 20);
    engine::Menu* goMenu = menuOf(panel_, goButton, kGoMenu, 40);
    goMenu->setDefaultItem(goButton);
    appear(goMenu, 0.4f);
}

void StagePopup::fill() {
    engine::Size size = panel_->getContentSize();
    auto* contents = engine::Node::create();
    contents->setVisible(false);
    // Appears together with the go button, once the panel has arrived.
    contents->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::Show::create()));
    panel_->addChild(contents, 10);

    std::vector<engine::MenuItem*> stars;
    for (int j = 0; j < 3; ++j) {
        // A star is lit only on an unlocked stage whose record reaches the term. With a term of
        // 10, a record of 12 lights it and 12 is written below; a record of 8 leaves it dark and
        // shows the 10 to reach.
        bool achieved = stage_.unlocked && stage_.records[j] >= stage_.starTerms[j];
        char picture[40];
        std::snprintf(picture, sizeof picture, "mission_star%d_%d.png", j + 1, achieved ? 1 : 0);
        auto* star = spriteButton(picture, [this, j](engine::Ref* sender) {
            auto* item = dynamic_cast<engine::MenuItem*>(sender);
            // Off for the length of the press, which holds back a double press while pushStar()
            // waits for the same delay; then on again, since the star can be looked at repeatedly.
            item->setEnabled(false);
            map_fx::pressPulse(item);
            map_fx::after(item, map_fx::kPressDelay, [item] { item->setEnabled(true); });
            pushStar(j + 1);
        });
        star->setTag(j + 1);
        star->setPosition(size.width / 2 + 47 * (j - 1), starRowY(size));
        stars.push_back(star);
        map_fx::text(contents, map_fx::format("%d", achieved ? stage_.records[j] : stage_.starTerms[j]), 12,
                     {size.width / 2 + 47 * (j - 1), starRowY(size) - 28});
    }
    auto* starMenu = engine::Menu::createWithArray(stars);
    starMenu->setPosition(0, 0);
    contents->addChild(starMenu, 10, kStarMenu);

    // The number after the area's name is the ordinal, not the stage number that the settings and
    // rankings use.
    map_fx::text(contents, Util::getStageName(area_) + map_fx::format("%d", ordinal_), 16,
                 {size.width / 2, starRowY(size) - 60});
    map_fx::text(contents, clearSentence(stage_.clearTerms), 13, {size.width / 2, starRowY(size) - 85});
    addTargets(contents);
    if (stage_.cleared) {
        auto* stamp = frameSprite("stamp_clear.png");
        stamp->setPosition(16, size.height - 90);
        // Drawn above the target pictures at 5 and the star menu at 10.
        contents->addChild(stamp, 20);
    }
    map_fx::text(contents, "[状況]", 12, {size.width / 2, 110});
    // 0 means that no trap, or no food, has been put out.
    bool trap = stage_.trapNo != 0;
    bool food = stage_.foodNo != 0;
    map_fx::text(contents, trap ? "罠を仕掛けてあります" : "罠を仕掛けてません", 12, {size.width / 2, 90},
                 trap ? kBlue : engine::Color4B::BLACK);
    map_fx::text(contents, food ? "エサがあります" : "エサがありません", 12, {size.width / 2, 70},
                 food ? kBlue : engine::Color4B::BLACK);
    addDetailPanel();
}

// Draws one target per count, pairing counts and birds by position: birds "12 15" with counts "2
// 1" give bird012_1.png with ×2 and bird015_1.png with ×1. The pictures are made before any is
// placed, because the height of the whole row depends on the tallest of them.
void StagePopup::addTargets(engine::Node* contents) {
    engine::Size size = panel_->getContentSize();
    const std::string& kind = stage_.clearTerms[0];
    std::vector<std::string> birds = words(stage_.clearTerms[1]);
    std::vector<std::string> counts = words(stage_.clearTerms[2]);
    bool sum = stage_.clearTerms[3] == "sum";
    bool crossed = kind == "not_bird" || kind == "only_bird";
    struct Target {
        std::string picture;
        int bird;
        int count;
    };
    std::vector<Target> targets;
    for (size_t k = 0; k < counts.size(); ++k) {
        // Bird 0 with the generic picture remains when the terms name no bird, as in "catch any
        // three".
        Target t{"pict_bird.png", 0, Util::toInt(counts[k])};
        if (kind == "point") {
            t.picture = "pict_fether.png";
        } else if (!birds.empty()) {
            // More counts than birds: the row ends at the last named bird and keeps the targets
            // gathered so far.
            if (k >= birds.size()) {
                engine::logWarning("stage %d of area %d lists %zu counts for %zu birds", stage_.stageNo,
                                   area_, counts.size(), birds.size());
                break;
            }
            t.bird = Util::toInt(birds[k]);
            t.picture = birdPicture(t.bird);
        }
        targets.push_back(t);
    }
    std::vector<engine::Sprite*> pictures;
    bool lowered = false;
    for (const Target& t : targets) {
        auto* picture = frameSprite(t.picture);
        if (t.bird != 0) {
            picture->setScale(0.5f);
            // A single tall bird is enough to lower the whole row by 10, so that the targets stay
            // in line.
            lowered = lowered || picture->getContentSize().height >= kBigBirdHeight;
        }
        pictures.push_back(picture);
    }
    std::vector<float> offsets = rowOffsets(static_cast<int>(targets.size()), 75);
    float y = size.height / 2 + 5 - (lowered ? 10 : 0);
    for (size_t k = 0; k < targets.size(); ++k) {
        // A crossed target moves 30 left and its crossed-out generic bird stands 60 to the right
        // of it, so a single pair sits at -30 and +30 around the centre.
        float x = size.width / 2 + offsets[k] - (crossed ? 30 : 0);
        pictures[k]->setPosition(x, y);
        contents->addChild(pictures[k], 5);
        // In this mode the catches add up, so the label sets the number so far against the goal,
        // such as [2/5], instead of ×5.
        if (sum) {
            char progress[48];
            std::snprintf(progress, sizeof progress, "[%d/%d]",
                          Util::retStageBirdSuccess(targets[k].bird, area_, stage_.stageNo),
                          targets[k].count);
            map_fx::text(contents, progress, 12, {x, y - 32}, kRed);
        } else {
            map_fx::text(contents, map_fx::format("×%d", targets[k].count), 12, {x, y - 32});
        }
        if (crossed) {
            auto* generic = frameSprite("pict_bird.png");
            generic->setPosition(x + 60, y);
            contents->addChild(generic, 5);
            auto* cross = map_fx::text(contents, "×", 80, {x + 60, y}, kRed);
            // One above the pictures at 5, so the cross lies over the bird.
            cross->setLocalZOrder(6);
        }
    }
}

// The panel is a child of the popup rather than of the contents, and its z of 50 puts it over the
// main panel at 1. It is built once and hidden; the texts given to the tagged labels are replaced
// by pushStar() before it is shown.
void StagePopup::addDetailPanel() {
    engine::Size win = engine::Director::instance().getVisibleSize();
    auto* detail = frameSprite("popupA.png");
    detail->setPosition(win.width / 2, win.height / 2 - 8);
    detail->setVisible(false);
    addChild(detail, 50, kDetailTag);
    engine::Size size = detail->getContentSize();
    map_fx::text(detail, "[星1の獲得条件]", 10, {size.width / 2, size.height - 25}, engine::Color4B::BLACK,
                 kDetailStarLabel);
    map_fx::text(detail, "星獲得条件", 12, {size.width / 2, size.height - 45}, kBlue, kDetailTextLabel);
    map_fx::text(detail, "[あなたの記録]", 10, {size.width / 2, 60});
    map_fx::text(detail, "0", 14, {size.width / 2, 40}, engine::Color4B::BLACK, kDetailRecordLabel);
    auto* closeButton = spriteButton("button_close.png", [detail](engine::Ref* sender) {
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        map_fx::playEffect("button12.mp3");
        map_fx::pressPulse(item);
        // Switched on again after hiding, because the same panel and button serve the next star.
        item->setEnabled(false);
        map_fx::after(detail, map_fx::kPressDelay, [detail, item] {
            detail->setVisible(false);
            item->setEnabled(true);
        });
    });
    engine::Size c = closeButton->getContentSize();
    closeButton->setPosition(size.width - 10 - c.width / 2, size.height - 10 - c.height / 2);
    menuOf(detail, closeButton, kCloseMenu, 40);
}

// Star 1 asks for feathers in one trap, star 2 for different kinds of birds, and any other value
// is worded as star 3, birds in one trap.
std::string StagePopup::starText(int star, int target) {
    return star == 1   ? map_fx::format("罠1回でハネ%d枚以上獲得する", target)
           : star == 2 ? map_fx::format("鳥を%d種類以上揃える", target)
                       : map_fx::format("罠1回で鳥%d羽以上捕獲する", target);
}

void StagePopup::pushStar(int star) {
    map_fx::playEffect("button55.mp3");
    // star runs from 1 to 3 and is not checked; star - 1 indexes both the terms and the records.
    int target = stage_.starTerms[star - 1];
    std::string condition = starText(star, target);
    map_fx::after(this, map_fx::kPressDelay, [this, star, target, condition] {
        auto* detail = getChildByTag(kDetailTag);
        if (!detail) return;
        engine::Size size = detail->getContentSize();
        if (auto* l = dynamic_cast<engine::Label*>(detail->getChildByTag(kDetailStarLabel))) {
            l->setString(map_fx::format("[星%dの獲得条件]", star));
        }
        if (auto* l = dynamic_cast<engine::Label*>(detail->getChildByTag(kDetailTextLabel)))
            l->setString(condition);
        if (auto* l = dynamic_cast<engine::Label*>(detail->getChildByTag(kDetailRecordLabel))) {
            l->setString(map_fx::format("%d", stage_.records[star - 1]));
        }
        // Pictures of an earlier press go first.
        std::vector<engine::Node*> earlier;
        // Gathered first and removed in a second loop, since removing a child here would change
        // the list being walked.
        for (engine::Node* child : detail->getChildren()) {
            int tag = child->getTag();
            if (tag == kDetailTargetTag || (tag >= kDetailBirdTag && tag < kDetailBirdTag + 100))
                earlier.push_back(child);
        }
        for (engine::Node* child : earlier) child->removeFromParent();
        float y = size.height / 2 + 10;
        if (star == 2) {
            std::vector<int> kinds = birdList(stage_, area_);
            IntRow caught = Util::getBirdAllSuccessType(area_, stage_.stageNo);
            std::vector<float> offsets = rowOffsets(static_cast<int>(kinds.size()), 90);
            for (size_t k = 0; k < kinds.size(); ++k) {
                auto* bird = frameSprite(birdPicture(kinds[k]));
                bird->setScale(0.5f);
                bird->setPosition(size.width / 2 + offsets[k], y);
                // A bird not yet caught on this stage appears as a black, half-transparent
                // silhouette.
                if (std::find(caught.begin(), caught.end(), kinds[k]) == caught.end()) {
                    bird->setColor(engine::Color3B::BLACK);
                    bird->setOpacity(130);
                }
                detail->addChild(bird, 5, kDetailBirdTag + static_cast<int>(k));
            }
        } else {
            // Picture and count share one parent node, so removing its single tag clears both at
            // the next press.
            auto* marker = engine::Node::create();
            auto* picture = frameSprite(star == 1 ? "pict_fether.png" : "pict_bird.png");
            picture->setPosition(size.width / 2, y);
            marker->addChild(picture);
            map_fx::text(marker, map_fx::format("×%d", target), 12, {size.width / 2, y - 30});
            detail->addChild(marker, 5, kDetailTargetTag);
        }
        // Shown last, when texts and pictures already belong to the pressed star.
        detail->setVisible(true);
    });
}

void StagePopup::close() {
    // The delay lets the press pulse show and keeps the popup from being removed inside its own
    // button's callback.
    map_fx::after(this, map_fx::kPressDelay, [this] { removeFromParent(); });
}

void StagePopup::go() {
    settings::area_no.set(area_);
    settings::stage_no.set(stage_.stageNo);
    // The cast drops the fraction: an icon at 153.7 is stored as 153.
    settings::area_x_pos.set(static_cast<int>(iconAt_.x));
    settings::area_y_pos.set(static_cast<int>(iconAt_.y));
    settings::flush();
    // The settings are flushed before the wait begins, and the callback captures nothing, so it
    // does not depend on the popup's members when it runs.
    map_fx::after(this, 0.2f, [] {
        settings::isMusicDo.store(true);
        scene_seams::replace(scene_seams::Screen::Stage, engine::TransitionKind::FadeTiles, 1.0f);
    });
}

engine::Node* StagePopup::closeMenu() const {
    // Null while there is no panel, so callers have to check the result.
    return panel_ ? panel_->getChildByTag(kCloseMenu) : nullptr;
}
