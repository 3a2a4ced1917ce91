// The stage's items: the time skip, the secret pellet and the rewind hourglass.
#include <functional>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Audio.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/data/ItemUnits.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/AppPlatform.h"
#include "game/stage/GameLayer.h"
#include "game/stage/ItemPopup.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/MyErrorLayer.h"
#include "game/ui/UiText.h"

namespace {

// Runs the stage's item popups: a time skip, a pellet for the food and an hourglass offered before
// the trap result. A popup opens with the birds held or at the result stage, its button handlers
// disable the menu, and a delayed step then takes a stored unit or spends feathers. The time skip
// and the rewind write their changes to saved data first and then rebuild the whole scene, while
// the pellet acts on the running stage. pauseBirds(false) holds the birds and pauseBirds(true)
// lets them go, so each way out of a popup that held them must release them or reload.
constexpr int kToolItemType = 3;
constexpr int kPelletItem = 1;
constexpr int kSandHourglassItem = 2;
constexpr int kRewindHourglassItem = 3;
constexpr int kPelletPrice = 500;
constexpr int kSkipPrice = 300;
constexpr int kSkipMinutes = 5;
constexpr int kVideoButton = 1;
constexpr int kHourglassButton = 2;
constexpr int kRewindTag = 1390;
constexpr int kNoticeZ = 100;
// Above the rewind popup, whose z order is its tag, 1390.
constexpr int kErrorZ = 3000;
constexpr int kHintTag = 555;
constexpr int kPelletOnFoodTag = 521;
constexpr int kShortToBuy = 2;
constexpr int kShortToUse = 5;
const engine::Color4B kRed(255, 0, 0, 255);

using item_units::Units;

// Reads the item data afresh on each call. The count drives the labels and choices, and first is
// what deleteItemData takes to remove one unit.
Units unitsOf(int itemNo) {
    return item_units::unitsOf(Util::getItemData(kToolItemType), itemNo);
}

// Gives the popup its starting point on screen. If the menu or its item is absent, the window
// centre is used, so callers need no check.
engine::Vec2 buttonOnScreen(engine::Node& screen, int menuTag, int itemTag) {
    engine::Node* menu = screen.getChildByTag(menuTag);
    engine::Node* item = menu ? menu->getChildByTag(itemTag) : nullptr;
    if (!item) {
        engine::Size win = engine::Director::instance().getWinSize();
        return engine::Vec2(win.width / 2, win.height / 2);
    }
    return item->convertToWorldSpaceAR(engine::Vec2());
}

void reloadStage() {
    engine::Director::instance().replaceScene(GameLayer::createScene(), engine::TransitionKind::FadeTiles, 1);
}

}  // namespace

// Looks at the stored items at the moment of the call, unlike ownsRewind_, which the No answer in
// popMagicSelect clears.
bool GameLayer::readOwnsRewindHourglass() {
    return unitsOf(kRewindHourglassItem).count > 0;
}

void GameLayer::showItemError(int code) {
    auto* error = MyErrorLayer::create();
    addChild(error, kErrorZ);
    error->viewPopup(code, false);
}

void GameLayer::popTimeTravel() {
    // One modal at a time: a second tap on the clock finds the tag and does nothing, so the birds
    // are not held twice.
    if (getChildByTag(kModalTag)) return;
    Units hourglasses = unitsOf(kSandHourglassItem);
    pauseBirds(false);
    // Kept in a member because pushTimeTravel, a separate method, has to close it and count it
    // down.
    timePopup_ = ItemPopup::open(*this, "popupB.png", buttonOnScreen(*this, kClockMenuTag, kClockItemTag),
                                 kModalTag, ModalLayer::kZOrder);
    engine::Node* contents = timePopup_.contents();
    engine::Size size = timePopup_.panel()->getContentSize();
    itemText(contents, "時間を経過させる", 14, {size.width / 2, size.height * 0.85f});
    itemText(contents, "５分時間を進めることができます", 12, {size.width / 2, size.height * 0.73f});

    // Both buttons share this handler, and their tags tell it which was pressed.
    auto push = [this](engine::Ref* sender) { pushTimeTravel(sender); };
    auto* video = spriteButton("button_select.png", push);
    video->setTag(kVideoButton);
    engine::Size b = video->getContentSize();
    video->setPosition(size.width / 2, size.height * 0.52f);
    auto* movieIcon = frameSprite("icon_movie.png");
    movieIcon->setPosition(b.width * 0.18f, b.height / 2);
    video->addChild(movieIcon, 1);
    itemText(video, "動画を見る", 12, {b.width * 0.58f, b.height / 2});
    if (!AppPlatform::isThereMovie()) {
        video->setEnabled(false);
        video->setColor(engine::Color3B(128, 128, 128));
    }
    auto* hourglass = spriteButton("button_select.png", push);
    hourglass->setTag(kHourglassButton);
    // One button height plus a gap of 10 lower: with a height of 40 it sits 50 below the video
    // button.
    hourglass->setPosition(size.width / 2, size.height * 0.52f - b.height - 10);
    auto* glassIcon = frameSprite("icon_item01.png");
    glassIcon->setPosition(b.width * 0.18f, b.height / 2);
    hourglass->addChild(glassIcon, 1);
    itemText(hourglass, "砂時計を使う", 12, {b.width * 0.5f, b.height * 0.65f});
    // With no hourglass in stock the same button shows the feather price instead of the owned
    // count; pushTimeTravel makes the matching choice again when it acts.
    if (hourglasses.count == 0) {
        auto* feather = featherIcon();
        feather->setPosition(b.width * 0.5f, b.height * 0.3f);
        hourglass->addChild(feather, 1);
        itemText(hourglass, std::to_string(kSkipPrice), 12, {b.width * 0.65f, b.height * 0.3f});
    } else {
        itemText(hourglass, "（所持数：", 11, {b.width * 0.45f, b.height * 0.3f});
        itemText(hourglass, std::to_string(hourglasses.count), 11, {b.width * 0.62f, b.height * 0.3f}, kRed);
        itemText(hourglass, "）", 11, {b.width * 0.7f, b.height * 0.3f});
    }
    auto* close = spriteButton("button_close2.png", [this](engine::Ref* sender) {
        playEffect("button12.mp3");
        if (auto* menu = senderMenu(sender)) menu->setEnabled(false);
        timePopup_.close(0, [this] { pauseBirds(true); });
    });
    close->setPosition(size.width / 2, 30);
    auto* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2());
    menu->addChild(video);
    menu->addChild(hourglass);
    menu->addChild(close);
    contents->addChild(menu, 4, 1);

    // Until a button in this popup has been pressed once, step 14 swaps the pointer for an arrow.
    if (!settings::isFirstTravelView.get() && settings::step_no.get() == 14) {
        removeChildByTag(kPointerTag);
        arrowView(115);
    }
}

void GameLayer::pushTimeTravel(engine::Ref* sender) {
    if (!timePopup_.isOpen()) return;
    auto* item = dynamic_cast<engine::Node*>(sender);
    int tag = item ? item->getTag() : 0;
    if (tag != kVideoButton && tag != kHourglassButton) return;
    playEffect("button35.mp3");
    settings::isFirstTravelView.store(true);
    engine::Menu* menu = senderMenu(sender);
    // Blocks further taps, Close included, during the half second before the action runs, so one
    // press cannot spend twice.
    if (menu) menu->setEnabled(false);
    afterSeconds(*this, 0.5f, [this, tag, menu] {
        if (tag == kVideoButton) {
            // The frame tick asks whether the video ended only while the birds run.
            engine::AudioEngine::instance().pauseBackgroundMusic();
            AppPlatform::showMovie();
            startVideoWindow();
            timePopup_.close(0, [this] { pauseBirds(true); });
            return;
        }
        // Counted when it is used: a unit or a balance that changed during the press counts.
        Units hourglasses = unitsOf(kSandHourglassItem);
        if (hourglasses.count > 0) {
            Util::deleteItemData(hourglasses.first);
            timePopup_.countDown();
        } else if (!spendFeathers(kSkipPrice, 0)) {
            // Nothing has been taken at this point. The menu belongs to the popup, so it is
            // enabled again only while that is still open.
            showItemError(kShortToBuy);
            if (timePopup_.isOpen() && menu) menu->setEnabled(true);
            return;
        }
        // Both the stage time and the food are moved by the same five minutes, and before the
        // reload, so the new scene starts from the advanced state. The menu stays disabled
        // meanwhile, and the birds need no release because the scene is replaced.
        Util::timeTravel(area_, stage_, kSkipMinutes);
        Util::updateFoodTravel(area_, stage_, kSkipMinutes);
        afterSeconds(*this, 1.0f, reloadStage);
    });
}

void GameLayer::viewTimeTraveled() {
    ItemPopup notice = ItemPopup::centred(*this, "popupA.png", kModalTag, kNoticeZ);
    pauseBirds(false);
    engine::Size size = notice.panel()->getContentSize();
    itemText(notice.contents(), "時間が５分進みました", 14, {size.width / 2, size.height / 2 + 10});
    // The handler holds its own copy of notice, since the local variable is gone by the time OK is
    // pressed.
    engine::Menu* menu = notice.offerOk([this, notice](engine::Ref* sender) {
        playEffect("button55.mp3");
        if (auto* own = senderMenu(sender)) own->setEnabled(false);
        notice.close(0.3f, [this] {
            pauseBirds(true);
            if (!settings::isFirstTraveledView.get()) {
                if (settings::step_no.get() == 14) showTutorialPage(15);
                // Stored at the first OK even outside step 14, after which page 15 is no longer
                // shown from here.
                settings::isFirstTraveledView.store(true);
            }
            if (settings::step_no.get() == 14) {
                if (auto* hint = field_->getChildByTag(kHintTag)) hint->setVisible(true);
            }
        });
    });
    if (auto* ok = menu->getChildByTag(1))
        ok->setPosition(size.width / 2, ok->getContentSize().height / 2 + 10);
}

void GameLayer::popPeletSelect() {
    if (getChildByTag(kModalTag)) return;
    Units pellets = unitsOf(kPelletItem);
    if (!settings::isFirstPeletView.get()) {
        settings::isFirstPeletView.store(true);
        showTutorialPage(27);
    }
    pauseBirds(false);
    ItemPopup popup =
        ItemPopup::open(*this, "popupE.png", buttonOnScreen(*this, kPeletMenuTag, kPeletItemTag), kModalTag,
                        ModalLayer::kZOrder);
    popup.showTool("item19.png", "ひみつのペレット", pellets.count,
                   "エサに添加すると鳥の\n食い付きが良くなる。\nさらに鳥を呼び寄せる。");
    auto closeNow = [this, popup](engine::Ref* sender) {
        playEffect("button12.mp3");
        if (auto* menu = senderMenu(sender)) menu->setEnabled(false);
        popup.close(0, [this] { pauseBirds(true); });
    };
    // With a pellet already on, or no food laid, only a note and an OK button appear, so neither a
    // unit nor feathers can be spent.
    if (peletOn_ || foodNo_ == 0) {
        popup.showNote(peletOn_ ? "今のエサに添加済みです" : "仕掛け設置後に使用できます");
        popup.offerOk(closeNow);
        return;
    }
    if (pellets.count > 0) {
        popup.askUse(
            [this, popup](engine::Ref* sender) {
                playEffect("button35.mp3");
                if (auto* menu = senderMenu(sender)) menu->setEnabled(false);
                afterSeconds(*this, 0.4f, [this, popup] {
                    // Counted again after the delay: if the last unit has gone meanwhile, the
                    // popup closes and the birds are released without any effect.
                    Units now = unitsOf(kPelletItem);
                    if (now.count == 0) {
                        popup.close(0, [this] { pauseBirds(true); });
                        return;
                    }
                    Util::deleteItemData(now.first);
                    popup.countDown();
                    applyPellet(popup);
                });
            },
            closeNow);
        return;
    }
    popup.offerPrice(
        kPelletPrice,
        [this, popup](engine::Ref* sender) {
            playEffect("button35.mp3");
            // The menu is looked up at press time and carried along, so a failed payment can
            // enable it again and the player can still close the popup.
            pressButton(dynamic_cast<engine::MenuItem*>(sender), [this, popup, menu = senderMenu(sender)] {
                // A bought pellet is applied at once and never enters the item data, which is why
                // this branch has no deleteItemData or countDown.
                if (!spendFeathers(kPelletPrice, 0.5f)) {
                    showItemError(kShortToUse);
                    if (menu) menu->setEnabled(true);
                    return;
                }
                applyPellet(popup);
            });
        },
        closeNow);
}

// Shared ending for an owned and a bought pellet; the caller must have taken the unit or the
// feathers already. The pellet is recorded for this area and stage before the arrival ticks run.
void GameLayer::applyPellet(const ItemPopup& popup) {
    Util::setPelet(area_, stage_);
    setPeletOn();
    // The arrival ticks bring nobody while the birds are frozen.
    pauseBirds(true);
    for (int i = 0; i < 10; ++i) birdComeUpdate(10);
    addPeletOnFood();
    // The birds were released above, so the closing callback has nothing left to do.
    popup.close(0.4f, [] {});
}

void GameLayer::addPeletOnFood() {
    auto* food = field_->getChildByTag(kFoodTag);
    // The tag test keeps a repeated call from stacking a second pellet.
    if (!food || food->getChildByTag(kPelletOnFoodTag)) return;
    auto* pellet = frameSprite("pellet.png");
    engine::Size size = food->getContentSize();
    pellet->setPosition(size.width / 2, size.height / 2);
    // As a child of the food, the picture moves with it when foodPosChange raises or lowers the
    // tray.
    food->addChild(pellet, 1, kPelletOnFoodTag);
}

void GameLayer::popMagicSelect() {
    if (getChildByTag(kRewindTag)) return;
    // Offered once per release, also when the tutorial's gift opens it: its No settles the result.
    hourglassOffered_ = true;
    Units hourglasses = unitsOf(kRewindHourglassItem);
    // Uses its own tag rather than kModalTag, so the guard above only detects another rewind
    // popup.
    ItemPopup popup = ItemPopup::centred(*this, "popupA.png", kRewindTag, kRewindTag);
    popup.showTool("item21.png", "巻き戻し砂時計", hourglasses.count, "");
    popup.askUse(
        [this, popup](engine::Ref* sender) {
            playEffect("button35.mp3");
            if (auto* own = senderMenu(sender)) own->setEnabled(false);
            afterSeconds(*this, 0.5f, [popup] {
                Units now = unitsOf(kRewindHourglassItem);
                if (now.count > 0) Util::deleteItemData(now.first);
                popup.countDown();
                settings::isUseMagic.store(true);
            });
            // Runs 0.2 seconds after the step above, so the unit is removed and isUseMagic stored
            // before the scene is rebuilt.
            afterSeconds(*this, 0.7f, [] {
                settings::isMusicDo.store(true);
                reloadStage();
            });
        },
        [this, popup](engine::Ref* sender) {
            playEffect("button12.mp3");
            if (auto* own = senderMenu(sender)) own->setEnabled(false);
            // Declining goes on to the result only once the popup has closed: the rewind is given
            // up first, then the traps are removed and the result is shown.
            popup.close(0.5f, [this] {
                ownsRewind_ = false;
                delTraps();
                trapResultView();
            });
        },
        "罠使用前に時間を戻しますか？");
}
