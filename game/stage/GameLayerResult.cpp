// What a sprung trap settles into: birds and ground objects paid out, level, records, stars, the clear
// test and the upload, shown on the result panel.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "common/TextFormat.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/AreaStages.h"
#include "game/map/Progression.h"
#include "game/map/StagePopup.h"
#include "game/net/RecordUpload.h"
#include "game/stage/Birds.h"
#include "game/stage/ClearRule.h"
#include "game/stage/GameLayer.h"
#include "game/ui/CounterBar.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/UiText.h"

namespace {

// Settles one release of the traps and shows the outcome. trapResultView is the gate: it lets the
// lesson and the hourglass go first, clears the traps and then calls settleCatch once. settleCatch
// works out catch, level, records and clear in one go, while the display, the payment, the
// follow-up popups and the upload are spread over time with resultLater. The run ends in
// finishResultIfDone, which needs both the upload and the move-on question.
constexpr int kReleaseModalTag = 1290;
constexpr int kEventKinds[] = {89, 90};
constexpr float kRowStep = 0.1f;
constexpr uint8_t kUploadCoverOpacity = 120;
// The star buttons (items 1..3) and the text a tap on one shows, on the result panel.
constexpr int kStarMenuTag = 3700;
constexpr int kStarTextTag = 3710;

bool isEventKind(int kind) {
    return std::find(std::begin(kEventKinds), std::end(kEventKinds), kind) != std::end(kEventKinds);
}

}  // namespace

// Charges the price only if the balance covers it; a negative price or a short balance returns
// false and changes nothing. Exactly enough is accepted: 500 for a price of 500 leaves 0.
bool GameLayer::spendFeathers(int price, float delay) {
    int feathers = settings::silverCoin.get();
    if (price < 0 || feathers < price) return false;
    pointChange(feathers - price, settings::goldCoin.get(), true, delay);
    return true;
}

// Each balance stops at zero: 3 feathers with a change of -5 become 0.
void GameLayer::addToBalance(int feathers, int eggs, float delay) {
    pointChange(std::max(0, settings::silverCoin.get() + feathers),
                std::max(0, settings::goldCoin.get() + eggs), true, delay);
}

// Makes ready for the next release. While resultBegun_ stays set, trapResultView returns at once.
// Steps already scheduled with resultLater are not cancelled here.
void GameLayer::resetResultRun() {
    resultBegun_ = false;
    lessonShown_ = false;
    hourglassOffered_ = false;
    placementCleared_ = false;
    uploadDone_ = false;
    moveOnShown_ = false;
    levelUpPaid_ = false;
    followUps_.clear();
}

// Each call gets a key of its own (result1, result2 and so on), so several steps can wait side by
// side.
void GameLayer::resultLater(float seconds, std::function<void()> step) {
    scheduleOnce([step = std::move(step)](float) { step(); }, seconds,
                 "result" + std::to_string(++laterKey_));
}

void GameLayer::statusMusic(float) {
    GameSound::playEffect("button70.mp3");
}

void GameLayer::trapResultView() {
    // One settlement per release: a second call (a late timer) does nothing; the lesson and the
    // hourglass hand back here once.
    if (!trapSprung_ || resultBegun_) return;
    bool held = false;
    // Bird tags start at 1, so list index 0 is the bird with tag 1.
    for (size_t i = 0; i < birdList_.size(); ++i)
        if (Birds* b = bird(static_cast<int>(i) + 1); b && b->held) held = true;
    // Shown once ever, when nothing is held and at least two failures have been counted. Both
    // flags are set before the page opens, so the next call goes past this point.
    if (!settings::isTreeFailView.get() && !lessonShown_ && !held && settings::failCount.get() > 1) {
        lessonShown_ = true;
        settings::isTreeFailView.store(true);
        showTutorialPage(19);
        return;
    }
    ownsRewind_ = readOwnsRewindHourglass();
    if (ownsRewind_ && !hourglassOffered_) {
        // Set before the popup opens; otherwise coming back from it would offer the hourglass
        // again.
        hourglassOffered_ = true;
        popMagicSelect();
        return;
    }
    if (!placementCleared_) {
        placementCleared_ = true;
        delTraps();
    }
    // Set before settling, so a further call can't pay the same catch twice.
    resultBegun_ = true;
    settleCatch();
}

// Reads the old state, records the birds and only then compares the two, so the order of the steps
// matters. Data is mostly written at once, but the feathers and eggs reach the balance only when
// their timer fires.
void GameLayer::settleCatch() {
    ++resultsSettled_;
    AreaStages stages = AreaStages::load(area_);
    int row = stages.rowOf(stage_);
    // A stage without a row is settled with an empty Stage.
    AreaStages::Stage master = row >= 0 ? *stages.at(row) : AreaStages::Stage{};
    // Has to be read before the loop below hands the birds to delBird: newKinds are the kinds of
    // this catch missing from this list.
    IntRow everCaught = Util::getBirdAllSuccessType(0, 0);

    resultLayer_ = getChildByTag(kReleaseModalTag);
    if (!resultLayer_) {
        resultLayer_ = ModalLayer::create();
        addChild(resultLayer_, kReleaseModalTag, kReleaseModalTag);
    }
    // showMoveOn tests this token before it touches the panel, which is a child of this layer.
    resultLayerLife_ = resultLayer_->lifeToken();
    auto* panel = frameSprite("popupC.png");
    panel->setPosition(field_->getPosition());
    resultLayer_->addChild(panel, 1, kResultPanelTag);

    std::map<int, int> caughtNow;
    int caught = 0;
    int birdFeathers = 0;
    int eventValue = 0;
    heldTags_.clear();
    float half = field_->getContentSize().height / 2;
    for (size_t i = 0; i < birdList_.size(); ++i) {
        int tag = static_cast<int>(i) + 1;
        Birds* b = bird(tag);
        bool isHeld = b && b->held;
        int recordNo = Util::toInt(birdList_[i][0]);
        // Every bird on the list is passed on, with 1 if caught and 0 if not; only the caught ones
        // go on to be counted and shown.
        Util::delBird(recordNo, isHeld ? 1 : 0);
        if (!isHeld) continue;
        int value = Util::toInt(Util::getAbout(b->kind)[2]);
        ++caughtNow[b->kind];
        if (isEventKind(b->kind)) eventValue += value;
        birdFeathers += value;
        int n = caught++;
        heldTags_.push_back(tag);
        b->stopAllActions();
        b->setFlippedX(false);
        b->setGlobalZOrder(kResultBirdsZ);
        // Six birds to a row, 36 apart, with the second row 36 lower: bird 7 lands at x 106, y
        // half + 14.
        engine::Vec2 to(70.0f + 36.0f * static_cast<float>(n % 6), half + 50 - (n >= 6 ? 36.0f : 0));
        // From bird 12 on, the second row simply grows to the right: bird 11 stands at x 250 and
        // bird 12 at 286.
        if (n >= 12) to.x = 70.0f + 36.0f * static_cast<float>(n - 6);
        float flight = 0.5f + 0.1f * static_cast<float>(n);
        b->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveTo::create(flight, to), engine::ScaleTo::create(flight, 0.7f)),
            engine::ScaleTo::create(0.15f, 0.4f)));
        auto* valueLabel = uiText(std::to_string(value), 10);
        valueLabel->setPosition(to.x, to.y - 16);
        valueLabel->setVisible(false);
        valueLabel->setGlobalZOrder(kResultBirdsZ);
        field_->addChild(valueLabel, 1, kResultValueTag);
        // Matches the bird's flight of 0.5 + 0.1n plus the 0.15 shrink, so the value appears as
        // the bird comes to rest.
        valueLabel->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.65f + 0.1f * n), engine::Show::create()));
    }
    birdList_.clear();

    // Start time for what follows the birds: three caught give 2.45 s. With none there is no
    // flight to wait for, and it drops to 1.0 s.
    float t = 2.15f + 0.1f * static_cast<float>(caught);
    if (caught == 0) {
        t = 1.0f;
        resultLater(0.8f, [this, panel] {
            auto* failed = uiText("捕獲失敗!!", 26);
            failed->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height - 40);
            panel->addChild(failed, 5);
        });
        if (!settings::isFirstFailView.get()) {
            settings::isFirstFailView.store(true);
            resultLater(1.0f, [this] { showTutorialPage(18); });
        }
        // The count stops at 4; trapResultView reads it to decide on the lesson.
        if (settings::failCount.get() < 4) settings::failCount.store(settings::failCount.get() + 1);
    }

    // Objects picked up leave the list at once, so no later result can pay them again.
    int feathersPicked = 0;
    int eggsPicked = 0;
    // Only visible objects are counted, by the same test as the loop that takes them off the list,
    // and this also happens when no bird was caught.
    for (const auto& [rowNo, object] : groundObjects_)
        if (object.sprite && object.sprite->isVisible())
            (object.type == 1 ? feathersPicked : eggsPicked) += 1;
    engine::Size visible = engine::Director::instance().getVisibleSize();
    for (auto it = groundObjects_.begin(); it != groundObjects_.end();) {
        engine::Sprite* sprite = it->second.sprite;
        if (!sprite || !sprite->isVisible()) {
            // Hidden objects stay on the list for a later result.
            ++it;
            continue;
        }
        bool egg = it->second.type == 2;
        Util::delObj(it->first);
        engine::Vec2 target =
            field_->convertToNodeSpace(engine::Vec2(egg ? visible.width / 2 : 60, visible.height - 20));
        // Eggs fly a second after the feathers when there are both: with t at 2.45, feathers leave
        // at 2.15 s and eggs at 3.15 s.
        float at = std::max(0.0f, t - 0.3f) + (egg && feathersPicked > 0 ? 1.0f : 0.0f);
        sprite->runAction(engine::Sequence::create(engine::DelayTime::create(at),
                                                   engine::MoveTo::create(0.5f, target),
                                                   engine::RemoveSelf::create()));
        // erase returns the next entry, so the loop goes on without touching the removed one.
        it = groundObjects_.erase(it);
    }

    int feathers = birdFeathers + feathersPicked;
    lastCaught_ = caught;
    lastFeathers_ = feathers;
    showResultRows(panel, caught, birdFeathers, feathers, eggsPicked, t);

    // Level: one step at most per result.
    int level = settings::level_no.get();
    std::optional<LevelRise> rise;
    if (caught > 0 && level < Progression::kMaxLevel) {
        Progression::Level standing = Progression::at(level, Util::retSuccessSum(0));
        // A need of zero never counts as reached, so it can't cause a level-up.
        if (standing.need > 0 && standing.within >= standing.need) {
            LevelRise r;
            r.level = level + 1;
            IntRows levels = Util::getLevelData(r.level);
            for (const IntRow& l : levels) {
                // Rows with fewer than four columns are skipped, since columns 2 and 3 are read
                // below.
                if (l.size() < 4) continue;
                if (l[0] == level) r.oldLimit = l[2], r.oldGacha = l[3];
                if (l[0] == r.level) r.newLimit = l[2], r.newGacha = l[3];
            }
            bool described = std::any_of(levels.begin(), levels.end(),
                                         [&](const IntRow& l) { return !l.empty() && l[0] == r.level; });
            // Without a row for the new level, the stored level stays as it is and no popup is
            // queued.
            if (described) {
                settings::level_no.store(r.level);
                for (const TextRow& trap : Util::getAllTrapAbout())
                    if (trap.size() > 4 && Util::toInt(trap[4]) == r.level)
                        r.traps += (r.traps.empty() ? "" : "、") + trap[1];
                rise = r;
            } else {
                engine::logWarning("level %d has no row: no level-up", r.level);
            }
        }
    }

    std::vector<int> newKinds;
    for (const auto& [kind, n] : caughtNow)
        if (std::find(everCaught.begin(), everCaught.end(), kind) == everCaught.end())
            newKinds.push_back(kind);

    if (eventValue > 0) settings::isCatchEventBird.store(true);
    // Event birds are paid but don't count towards the record: birds worth 50, an event bird worth
    // 100 and 2 feathers picked up pay 152, while money is 52.
    int money = feathers - eventValue;
    int sum = caught - (std::any_of(caughtNow.begin(), caughtNow.end(),
                                    [](const auto& k) { return isEventKind(k.first); })
                            ? 1
                            : 0);
    // Asked after the birds were recorded, unlike everCaught above.
    int kindsHere = static_cast<int>(Util::getBirdAllSuccessType(area_, stage_).size());
    int oldRecords[3] = {master.records[0], master.records[1], master.records[2]};
    // Records can only rise: a best of 80 stays 80 after a result of 60. The old values are kept
    // because showStars needs both.
    int newRecords[3] = {std::max(oldRecords[0], money), std::max(oldRecords[1], kindsHere),
                         std::max(oldRecords[2], sum)};
    Util::updateStageRecord(area_, stage_, newRecords[0], newRecords[1], newRecords[2]);
    showStars(panel, oldRecords, newRecords, master.starTerms);

    // Status stays 0 when the stage was already cleared, becomes 1 when this catch clears it and 2
    // when the terms were tested but not met.
    int status = 0;
    bool clearedNow = false;
    // stageCleared_ is tested as well as the loaded row, so a clear made on this screen isn't
    // repeated.
    if (!master.cleared && !stageCleared_) {
        CatchFacts facts{caughtNow, caught, money,
                         [this](int kind) { return Util::retStageBirdSuccess(kind, area_, stage_); }};
        clearedNow = clearMet(ClearTerms::parse(master.clearTerms), facts);
        status = clearedNow ? 1 : 2;
    }
    if (clearedNow) {
        stageCleared_ = true;
        Util::clearStage(area_, stage_);
        if (area_ == 1 && stage_ == 3) {
            Util::regEventData(1, 6, 1);
            settings::isManyBirdTutorialView.store(true);
        }
    }

    // With t at 2.45, the payment comes at 3.65 s, the follow-ups at 3.95 s, and the move-on
    // question at 4.15 s, or at 4.65 s after a clear.
    float rowsEnd = t + 1.2f;
    resultLater(rowsEnd, [this, feathers, eggsPicked] { addToBalance(feathers, eggsPicked, 0.3f); });
    if (caught > 0 && counters_) {
        Progression::Level standing = headStanding();
        counters_->levelChange(standing.level, standing.within, standing.need, rowsEnd + 0.3f);
    }
    if (!newKinds.empty()) resultLater(rowsEnd, [this, newKinds] { showNewKinds(newKinds); });
    // Popups wait in a queue, the clear before the level-up. Their data is captured by value,
    // because the locals are gone by the time they open.
    followUps_.clear();
    if (clearedNow) {
        std::array<std::string, 4> terms{master.clearTerms[0], master.clearTerms[1], master.clearTerms[2],
                                         master.clearTerms[3]};
        bool last = master.lastText == "1";
        followUps_.push_back([this, terms, last] { showClearPopup(terms, last); });
    }
    if (rise) followUps_.push_back([this, r = *rise] { showLevelUp(r); });
    if (!followUps_.empty()) resultLater(rowsEnd + 0.3f, [this] { nextFollowUp(); });

    // The upload takes its values by position: this result's money and catch, the best money, the
    // best count, then the status.
    std::array<int, 5> values{money, caught, newRecords[0], newRecords[2], status};
    resultLater(rowsEnd + (clearedNow ? 1.0f : 0.5f), [this, panel, values] {
        // The question goes up before the upload starts, so moveOnShown_ is normally set when the
        // upload reports back.
        showMoveOn(panel);
        startUpload(values);
    });
}

// Lays out the three rows at zero and rolls the numbers up. The feather row counts the birds first
// and then goes on to the total with the picked-up ones; the eggs start when that is done.
void GameLayer::showResultRows(engine::Node* panel, int caught, int birdFeathers, int feathers, int eggs,
                               float t) {
    engine::Size size = panel->getContentSize();
    struct Row {
        const char* name;
        const char* unit;
        int tag;
    };
    const Row rows[] = {
        {"捕獲", "羽", kCaughtNumberTag}, {"ハネ", "枚", kFeatherNumberTag}, {"タマゴ", "個", kEggNumberTag}};
    engine::Label* numbers[3] = {};
    for (int k = 0; k < 3; ++k) {
        float y = size.height / 2 - 20 - 22.0f * static_cast<float>(k);
        auto* name = uiText(rows[k].name, 13, engine::Color4B::BLACK, {0, 0.5f});
        name->setPosition(40, y);
        panel->addChild(name, 5);
        numbers[k] = uiText("0", 13, engine::Color4B::BLACK, {1, 0.5f});
        numbers[k]->setPosition(size.width - 70, y);
        panel->addChild(numbers[k], 5, rows[k].tag);
        auto* unit = uiText(rows[k].unit, 13, engine::Color4B::BLACK, {0, 0.5f});
        unit->setPosition(size.width - 64, y);
        panel->addChild(unit, 5);
    }
    rollRow(numbers[0], 0, caught, 0.8f);
    // A failed catch starts at t = 1.0 s; with birds, t is larger and 2.15 s applies.
    float after = rollRow(numbers[1], 0, birdFeathers, std::min(2.15f, t));
    after = rollRow(numbers[1], birdFeathers, feathers, after);
    rollRow(numbers[2], 0, eggs, after);
}

// Schedules one label change with a sound for each value and returns the time at which the roll
// ends, so calls can be chained. Equal ends schedule nothing and return the start time unchanged.
float GameLayer::rollRow(engine::Label* label, int from, int to, float at) {
    std::vector<long> values = from == to ? std::vector<long>{} : CounterBar::rollValues(from, to);
    // A roll takes at most a second: 5 values run 0.1 s apart, 20 values 0.05 s apart.
    float step = values.empty() ? 0 : std::min(kRowStep, 1.0f / static_cast<float>(values.size()));
    for (size_t k = 0; k < values.size(); ++k) {
        label->runAction(
            engine::Sequence::create(engine::DelayTime::create(at + step * static_cast<float>(k)),
                                     engine::CallFunc::create([this, label, v = values[k]] {
                                         label->setString(std::to_string(v));
                                         statusMusic(0);
                                     })));
    }
    return at + step * static_cast<float>(values.size());
}

// Draws each star as it stood before this result and lights it afterwards if the new record
// reaches its term: with a term of 100, going from 80 to 120 lights it, while 100 to 120 shows it
// lit from the start.
void GameLayer::showStars(engine::Node* panel, const int oldRecords[3], const int newRecords[3],
                          const int terms[3]) {
    engine::Size size = panel->getContentSize();
    auto* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    panel->addChild(menu, 5, kStarMenuTag);
    for (int k = 0; k < 3; ++k) {
        bool before = oldRecords[k] >= terms[k];
        bool now = newRecords[k] >= terms[k];
        std::string text =
            StagePopup::starText(k + 1, terms[k]) + "\n[あなたの記録] " + std::to_string(newRecords[k]);
        auto* star = spriteButton(
            common::formatText("mission_star%d_%d.png", k + 1, before ? 1 : 2), [panel, text](engine::Ref*) {
                GameSound::playEffect(GameSound::kButton);
                // Removes the text of the star tapped before, so only one is shown at a time.
                panel->removeChildByTag(kStarTextTag);
                auto* shown = uiText(text, 10);
                shown->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height - 128);
                panel->addChild(shown, 6, kStarTextTag);
            });
        star->setTag(k + 1);
        star->setPosition(size.width / 2 + 50.0f * static_cast<float>(k - 1), size.height - 80);
        menu->addChild(star);
        auto* threshold = uiText(std::to_string(terms[k]), 10);
        threshold->setPosition(star->getPosition().x, star->getPosition().y - 22);
        panel->addChild(threshold, 5);
        if (now && !before) {
            auto* picture = dynamic_cast<engine::Sprite*>(star->getNormalImage());
            std::string held = common::formatText("mission_star%d_1.png", k + 1);
            // New stars light one after another, at 1.5, 1.8 and 2.1 s.
            star->runAction(engine::Sequence::create(
                engine::DelayTime::create(1.5f + 0.3f * k), engine::CallFunc::create([picture, held] {
                    if (picture) picture->setSpriteFrame(held);
                    GameSound::playEffect("button26.mp3");
                }),
                engine::ScaleTo::create(0.1f, 1.3f), engine::ScaleTo::create(0.1f, 1.0f)));
        }
    }
}

// Adds the question and the buttons below it. If the result layer has gone, it returns with
// moveOnShown_ still false.
void GameLayer::showMoveOn(engine::Node* panel) {
    if (resultLayerLife_.expired()) return;
    moveOnShown_ = true;
    engine::Size size = panel->getContentSize();
    auto* question = uiText("他のステージに移動しますか？", 12);
    question->setPosition(size.width / 2, 70);
    panel->addChild(question, 31);
    // Both buttons share this handler and differ by their tags, 1 and 2.
    auto answer = [this](engine::Ref* s) { pushIsContinueBtn(s); };
    auto* yes = spriteButton("button_yes.png", answer);
    yes->setTag(1);
    auto* once = spriteButton("button_once.png", answer);
    once->setTag(2);
    auto* menu = engine::Menu::create(yes, once);
    menu->alignItemsHorizontallyWithPadding(10);
    menu->setPosition(size.width / 2, 40);
    panel->addChild(menu, 31, kMoveOnTag);

    auto* ranking = spriteButton("button_ranking.png", [this](engine::Ref*) {
        GameSound::playEffect(GameSound::kButton);
        raiseResultBirds(false);
        openStageRanking();
    });
    auto* share = spriteButton("button_share.png", [this](engine::Ref*) {
        GameSound::playEffect(GameSound::kButton);
        raiseResultBirds(false);
        viewShagePop();
    });
    auto* below = engine::Menu::create(ranking, share);
    below->alignItemsHorizontallyWithPadding(20);
    below->setPosition(size.width / 2, -24);
    below->setOpacity(0);
    below->runAction(engine::FadeIn::create(0.3f));
    panel->addChild(below, 31);
}

// Covers the screen while the record is sent. Sending starts half a second later through
// resultLater.
void GameLayer::startUpload(const std::array<int, 5>& values) {
    auto* cover = LoadingLayer::create();
    cover->setOpacity(kUploadCoverOpacity);
    addChild(cover, kUploadLoadingTag, kUploadLoadingTag);
    cover->viewPopup();
    std::weak_ptr<void> coverLife = cover->lifeToken();
    resultLater(0.5f, [this, values, cover, coverLife] {
        RecordUpload::send(this, area_, stage_, values, [this, cover, coverLife] {
            // The cover may have gone before the answer comes, so its token is tested first;
            // uploadDone_ is set either way.
            if (!coverLife.expired()) cover->removeFromParent();
            uploadDone_ = true;
            finishResultIfDone();
        });
    });
}

// Ends the run only when both flags are set; an upload that finishes without the question on the
// panel doesn't reach resultFinished.
void GameLayer::finishResultIfDone() {
    if (uploadDone_ && moveOnShown_) resultFinished();
}
