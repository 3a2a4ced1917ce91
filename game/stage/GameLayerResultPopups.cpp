// The popups a catch result shows after its rows: new kinds, the clear stamp, the level-up, and the
// stage-conditions popup of the head bar's mission button.
#include <cstdio>
#include <cstring>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/AreaStages.h"
#include "game/map/StagePopup.h"
#include "game/ranking/RankingLayer.h"
#include "game/stage/Birds.h"
#include "game/stage/ClearRule.h"
#include "game/stage/GameLayer.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/UiText.h"

namespace {

// These place the popup above the other children of the result layer: showClearPopup uses 40,
// where showNewKinds adds its panel at 20.
constexpr int kPopupZ = 40;
constexpr int kOkItemTag = 3401;
constexpr int kOkMenuTag = 3400;
// The level-up popup prints this number and its OK button pays the same constant, so what is
// promised and what is credited can't drift apart.
constexpr int kLevelUpEggs = 3;
constexpr float kNewKindsSeconds = 2.5f;
const engine::Color4B kRed(255, 0, 0, 255);

// Turns a gacha level of 1 to 3 into its letter. Any other level gives "?", so the "%s" in
// showLevelUp gets a real string whatever the level is.
const char* gachaRank(int level) {
    switch (level) {
        case 1:
            return "C";
        case 2:
            return "B";
        case 3:
            return "A";
        default:
            return "?";
    }
}

// Adds a centred-by-position line of text to a popup at z 5, the same layer as the pictures and
// one below the OK menu. The label is returned for callers that want to change it afterwards.
engine::Label* addText(engine::Node* parent, const std::string& text, float size, engine::Vec2 at,
                       const engine::Color4B& colour = engine::Color4B::BLACK) {
    auto* label = uiText(text, size, colour);
    label->setPosition(at);
    parent->addChild(label, 5);
    return label;
}

// Puts an OK button in a menu of its own, 30 above the bottom edge and halfway across the panel.
// The callback receives the pressed item as its sender, which the callers cast back to a MenuItem
// to animate or disable it. The fixed tags let the item and its menu be found again from the
// panel.
engine::Node* addOk(engine::Node* panel, engine::MenuItem::Callback onOk) {
    auto* ok = spriteButton("button_ok.png", std::move(onOk));
    ok->setTag(kOkItemTag);
    auto* menu = engine::Menu::create(ok);
    menu->setPosition(panel->getContentSize().width / 2, 30);
    panel->addChild(menu, 6, kOkMenuTag);
    return menu;
}

// The birds the condition names, or the feather / bird picture, with their counts and crosses.
void addTargets(engine::Node* panel, const ClearTerms& terms, float y) {
    // A condition without kinds still gets one picture, so the loop runs once with k = 0. That is
    // why kinds[k] below is read only after kinds has been tested for being non-empty.
    size_t count = terms.kinds.empty() ? 1 : terms.kinds.size();
    std::vector<float> offsets = StagePopup::rowOffsets(static_cast<int>(count), 90);
    float cx = panel->getContentSize().width / 2;
    for (size_t k = 0; k < count; ++k) {
        // "point" wins over the list of kinds: the feather is then drawn once for each kind, or
        // once if there are none. The plain bird stands for a condition that counts birds without
        // naming them.
        std::string picture = terms.keyword == "point" ? "pict_fether.png" : "pict_bird.png";
        if (!terms.kinds.empty() && terms.keyword != "point") {
            char name[32];
            std::snprintf(name, sizeof name, "bird%03d_1.png", terms.kinds[k]);
            picture = name;
        }
        auto* sprite = frameSprite(picture);
        sprite->setScale(0.5f);
        // The offsets are relative to the middle of the panel. The bounds test covers a row list
        // shorter than count; a picture without an offset lands on the centre.
        float x = cx + (k < offsets.size() ? offsets[k] : 0);
        sprite->setPosition(x, y);
        panel->addChild(sprite, 5);
        if (terms.keyword == "not_bird") addText(panel, "×", 24, {x, y}, kRed);
        addText(panel, "×" + std::to_string(terms.countAt(k)), 11, {x + 18, y - 18});
    }
}

}  // namespace

// Works through the children of the field and touches Birds only, so other nodes there keep
// running their actions while a popup is open. Each call that pauses needs a later one with false:
// the OK of the level-up popup and the closing of the share popup do this.
void GameLayer::pauseBirdSprites(bool paused) {
    for (engine::Node* child : field_->getChildren()) {
        if (!dynamic_cast<Birds*>(child)) continue;
        if (paused)
            child->pause();
        else
            child->resume();
    }
}

// Lifts the held birds and the value labels to the result's global z, or puts them back to 0.
// Global z is used because the birds and labels stay children of the field and so can't be ordered
// against the result layer by local z alone.
void GameLayer::raiseResultBirds(bool raised) {
    float z = raised ? kResultBirdsZ : 0;
    // heldTags_ can name a bird that is no longer on the field; bird() then gives null and the tag
    // is skipped.
    for (int tag : heldTags_)
        if (Birds* b = bird(tag)) b->setGlobalZOrder(z);
    for (engine::Node* child : field_->getChildren())
        if (child->getTag() == kResultValueTag) child->setGlobalZOrder(z);
}

// Runs the next queued popup step, one for each call; a popup calls it again when its OK has been
// handled. With an empty queue it does nothing, so the last popup can call it too.
void GameLayer::nextFollowUp() {
    if (followUps_.empty()) return;
    // The step is taken out and erased before it runs, because it can come back here itself:
    // showClearPopup calls nextFollowUp at once when the result layer is gone. Erasing afterwards
    // would run the same step again or remove the wrong one.
    auto step = followUps_.front();
    followUps_.erase(followUps_.begin());
    step();
}

void GameLayer::openStageRanking() {
    RankingLayer::open(*this, area_, stage_);
}

// Shows the newly caught kinds in a row near the top of the screen. The panel has no button and
// doesn't call nextFollowUp, so the queue of follow-ups advances independently of it.
void GameLayer::showNewKinds(const std::vector<int>& kinds) {
    // The life token tells whether the result layer still exists; resultLayer_ must not be used
    // once it has expired.
    if (resultLayerLife_.expired()) return;
    auto* panel = frameSprite("popupA.png");
    engine::Size visible = engine::Director::instance().getVisibleSize();
    panel->setPosition(visible.width / 2, visible.height - 130);
    panel->setScale(0.8f);
    panel->setGlobalZOrder(kResultPopupZ);
    resultLayer_->addChild(panel, 20);
    engine::Size size = panel->getContentSize();
    auto* badge = frameSprite("mission_new.png");
    badge->setPosition(30, size.height - 20);
    panel->addChild(badge, 5);
    addText(panel, "新種を捕獲しました！", 13, {size.width / 2, size.height - 30});
    std::vector<float> offsets = StagePopup::rowOffsets(static_cast<int>(kinds.size()), 90);
    for (size_t k = 0; k < kinds.size(); ++k) {
        char name[32];
        // Kinds are padded to three digits to match the picture names: kind 7 gives
        // "bird007_1.png".
        std::snprintf(name, sizeof name, "bird%03d_1.png", kinds[k]);
        auto* picture = frameSprite(name);
        picture->setScale(0.5f);
        picture->setPosition(size.width / 2 + (k < offsets.size() ? offsets[k] : 0), size.height / 2 - 10);
        panel->addChild(picture, 5);
    }
    // It covers the stars of the panel: it goes once it has been seen.
    panel->runAction(
        engine::Sequence::create(engine::DelayTime::create(kNewKindsSeconds), engine::RemoveSelf::create()));
}

// Shows the stage's clear condition under a stamp and waits for OK. If the result layer has
// already gone, the popup is skipped but the turn is passed on, since otherwise the remaining
// follow-ups would never run.
void GameLayer::showClearPopup(const std::array<std::string, 4>& terms, bool lastStage) {
    if (resultLayerLife_.expired()) return nextFollowUp();
    GameSound::playEffect("one16.mp3");
    auto* panel = frameSprite("popupA.png");
    panel->setPosition(field_->getPosition());
    panel->setGlobalZOrder(kResultPopupZ);
    resultLayer_->addChild(panel, kPopupZ);
    engine::Size size = panel->getContentSize();
    auto* stamp = frameSprite("stamp_clear.png");
    stamp->setPosition(40, size.height - 30);
    panel->addChild(stamp, 6);
    addText(panel, "[クリア条件]", 12, {size.width / 2, size.height - 30});
    // clearSentence and ClearTerms::parse are given a plain array, as popClearTerms does with the
    // stage's own terms, so the four strings are copied out first. Both read the same copy, which
    // keeps the sentence and the pictures in agreement.
    std::string texts[4] = {terms[0], terms[1], terms[2], terms[3]};
    addText(panel, StagePopup::clearSentence(texts), 12, {size.width / 2, size.height - 50});
    addTargets(panel, ClearTerms::parse(texts), size.height / 2);
    // The work is done in the callback of pressButton, not in the click itself. The order there
    // matters: the panel goes first, then the flags are stored, and only then does the next
    // follow-up open.
    addOk(panel, [this, panel, lastStage](engine::Ref* sender) {
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        GameSound::playEffect(GameSound::kButton);
        pressButton(item, [this, panel, lastStage] {
            panel->removeFromParent();
            // The flag is stored before the page opens, so page 16 appears after the first cleared
            // stage and not again.
            if (!settings::isCatchBird.get()) {
                settings::isCatchBird.store(true);
                showTutorialPage(16);
            }
            // The area's clear flag is stored when OK is pressed, ahead of nextFollowUp, so a
            // follow-up that reads it finds it set.
            if (lastStage) settings::clear_(area_).store(true);
            nextFollowUp();
        });
    });
}

// Stops the birds and builds the level-up popup on its own modal layer. A section for the trap
// limit, the new traps and the gacha is added only if that part has grown. The birds run again
// from the OK handler, once no follow-up is left.
void GameLayer::showLevelUp(const LevelRise& rise) {
    pauseBirdSprites(true);
    auto* layer = ModalLayer::create();
    layer->setGlobalZOrder(kResultPopupZ);
    // The one constant serves both as local z and as tag.
    addChild(layer, kLevelUpTag, kLevelUpTag);
    auto* panel = frameSprite("popupB.png");
    engine::Size visible = engine::Director::instance().getVisibleSize();
    panel->setPosition(visible.width / 2, visible.height / 2);
    layer->addChild(panel, 1, kResultPanelTag);
    engine::Size size = panel->getContentSize();
    float top = size.height;
    auto* ribbon = frameSprite("ribbon_levelup.png");
    ribbon->setPosition(size.width / 2, top - 10);
    panel->addChild(ribbon, 5);
    auto* navigator = frameSprite("navigator3.png");
    navigator->setPosition(40, top - 60);
    panel->addChild(navigator, 5);
    char text[64];
    std::snprintf(text, sizeof text, "レベル%d", rise.level);
    addText(panel, text, 16, {size.width / 2 + 20, top - 50});
    // y is the top of the next section. Each section that is shown uses 50 and moves y down, so no
    // gap is left for a missing one: with a new limit and a new gacha level but no new traps, they
    // start at top - 90 and top - 140.
    float y = top - 90;
    if (rise.newLimit > rise.oldLimit) {
        addText(panel, "罠の設置可能数が増えました！", 11, {size.width / 2, y});
        addText(panel, "[罠の同時設置数]", 11, {size.width / 2, y - 16});
        // The buffer can be reused from section to section because addText takes a std::string,
        // which copies the text at the call.
        std::snprintf(text, sizeof text, "%d→%d", rise.oldLimit, rise.newLimit);
        addText(panel, text, 12, {size.width / 2, y - 32}, kRed);
        y -= 50;
        // Page 35 explains the higher limit once. The flag is stored right away although the page
        // follows half a second later, so a second level-up can't queue it again.
        if (!settings::isFirstTrapsUPView.get()) {
            settings::isFirstTrapsUPView.store(true);
            resultLater(0.5f, [this] { showTutorialPage(35); });
        }
    }
    if (!rise.traps.empty()) {
        addText(panel, "新しい罠が解禁されました！", 11, {size.width / 2, y});
        addText(panel, "[解禁されたもの]", 11, {size.width / 2, y - 16});
        addText(panel, rise.traps, 12, {size.width / 2, y - 32}, kRed);
        y -= 50;
    }
    // The levels are printed as letters: a rise from 1 to 2 reads "C→B".
    if (rise.newGacha > rise.oldGacha) {
        addText(panel, "ガチャが進化しました！", 11, {size.width / 2, y});
        addText(panel, "[ガチャレベル]", 11, {size.width / 2, y - 16});
        std::snprintf(text, sizeof text, "%s→%s", gachaRank(rise.oldGacha), gachaRank(rise.newGacha));
        addText(panel, text, 12, {size.width / 2, y - 32}, kRed);
        y -= 50;
    }
    // The reward sits at fixed heights above the bottom edge and doesn't depend on y, so it stays
    // put however many sections are shown.
    addText(panel, "[レベルアップ報酬]", 11, {size.width / 2, 80});
    auto* egg = frameSprite("egg.png");
    egg->setScale(0.44f);
    egg->setRotation(-24);
    egg->setPosition(size.width / 2 - 16, 60);
    panel->addChild(egg, 5);
    addText(panel, "×" + std::to_string(kLevelUpEggs), 12, {size.width / 2 + 16, 60}, kRed);
    addOk(panel, [this, layer](engine::Ref* sender) {
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        // The layer stays on screen for 0.45 seconds after the press. levelUpPaid_ and the
        // disabled item keep a second tap in that time from paying the eggs again.
        if (!item || levelUpPaid_) return;
        levelUpPaid_ = true;
        GameSound::playEffect(GameSound::kButton);
        item->setEnabled(false);
        addToBalance(0, kLevelUpEggs, 0.2f);
        layer->runAction(engine::Sequence::create(engine::DelayTime::create(0.45f),
                                                  engine::CallFunc::create([this] {
                                                      // The queue is tested before nextFollowUp takes a
                                                      // step from it. If a step remains, another popup is
                                                      // about to open and the birds stay paused; tested
                                                      // afterwards, the last step would already look like
                                                      // an empty queue and the birds would move behind its
                                                      // popup.
                                                      if (followUps_.empty()) pauseBirdSprites(false);
                                                      nextFollowUp();
                                                  }),
                                                  engine::RemoveSelf::create()));
    });
}

// Shows the clear condition in an upper panel and the three star conditions in a lower one, both
// on one modal layer. A stage that isn't in the area's list ends the method before anything has
// been changed or opened.
void GameLayer::popClearTerms() {
    AreaStages stages = AreaStages::load(area_);
    int row = stages.rowOf(stage_);
    if (row < 0) return;
    const AreaStages::Stage& s = *stages.at(row);
    if (auto* button = getChildByTag(kMissionMenuTag)) {
        if (auto* menu = dynamic_cast<engine::Menu*>(button)) menu->setEnabled(true);
    }
    pauseBirds(false);
    auto* layer = ModalLayer::create();
    addChild(layer, kModalTag, kModalTag);
    engine::Size visible = engine::Director::instance().getVisibleSize();
    auto* terms = frameSprite("popupE.png");
    terms->setPosition(visible.width / 2, visible.height / 2 + 90);
    layer->addChild(terms, 1);
    engine::Size size = terms->getContentSize();
    addText(terms, "[ステージクリア条件]", 12, {size.width / 2, size.height - 24});
    addText(terms, StagePopup::clearSentence(s.clearTerms), 12, {size.width / 2, size.height - 44});
    ClearTerms parsed = ClearTerms::parse(s.clearTerms);
    addTargets(terms, parsed, size.height / 2 - 10);
    // Conditions counted over the stage's history also show how far the player has come, one line
    // for each kind, stacked upwards by 14 from a height of 20. With 2 of 5 birds caught the line
    // reads "[2/5]".
    if (parsed.overStageHistory()) {
        for (size_t k = 0; k < parsed.kinds.size(); ++k) {
            char progress[32];
            std::snprintf(progress, sizeof progress, "[%d/%d]",
                          Util::retStageBirdSuccess(parsed.kinds[k], area_, stage_), parsed.countAt(k));
            addText(terms, progress, 11, {size.width / 2, 20.0f + 14.0f * static_cast<float>(k)});
        }
    }
    auto* stars = frameSprite("popupA.png");
    stars->setPosition(visible.width / 2, visible.height / 2 - 90);
    layer->addChild(stars, 1);
    engine::Size ssize = stars->getContentSize();
    addText(stars, "星獲得条件", 13, {ssize.width / 2, ssize.height - 20});
    for (int k = 0; k < 3; ++k) {
        char line[96];
        const std::string term = StagePopup::starText(k + 1, s.starTerms[k]);
        std::snprintf(line, sizeof line, "%s", term.c_str());
        // The three rows stand 44, 66 and 88 below the top of the panel.
        float y = ssize.height - 44 - 22.0f * static_cast<float>(k);
        // The record is appended behind the condition in the same buffer, and the size passed is
        // what is left of it. After a term of 60 bytes, 36 remain, terminator included; a longer
        // text is cut off and never written past the end.
        std::snprintf(line + std::strlen(line), sizeof line - std::strlen(line), " [あなたの記録] %d",
                      s.records[k]);
        char name[40];
        // The files count stars from 1 and end in 1 for an achieved star, 2 for an open one: the
        // first star, achieved, is "mission_star1_1.png".
        std::snprintf(name, sizeof name, "mission_star%d_%d.png", k + 1, stages.starAchieved(row, k) ? 1 : 2);
        auto* star = frameSprite(name);
        star->setScale(0.5f);
        star->setPosition(20, y);
        stars->addChild(star, 5);
        addText(stars, line, 10, {ssize.width / 2 + 10, y});
    }
    // The button belongs to the lower panel, but removing the layer takes both panels away. The
    // head bar's buttons are refreshed only after that.
    addOk(stars, [this, layer](engine::Ref* sender) {
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        GameSound::playEffect(GameSound::kClose);
        pressButton(item, [this, layer] {
            layer->removeFromParent();
            refreshMenuBtn();
        });
    });
}
