/*
 * Shows tutorial pages on a transparent full-window layer and carries a tap on them to whatever
 * comes next. open clears older overlays and lays a fresh one, which a viewStep method then fills
 * from the shared parts addPanel, addText and addOkButton. A tapped text page goes through
 * routeNext to the opener's dispatcher, while an OK button runs its own follow-up; closeThen
 * settles whether the overlay goes before or after that follow-up. The opener is held by reference
 * and has to outlive the layer.
 */
#include "game/tutorial/TutorialLayer.h"

#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/OverlayOpener.h"
#include "game/ui/TouchBlock.h"

namespace {

// As long as pressButton's own delay, so a page tap and an OK tap take the same time; the hint's
// 0.2 s pulse ends well inside it.
constexpr float kRouteDelay = 0.45f;
constexpr float kTextSize = 12;
constexpr float kGuideAboveCentre = 20;
constexpr float kOkAboveBottom = 25;
constexpr float kHintPop = 1.1f;
constexpr float kHintSquash = 0.92f;

// A token whose value is missing stays as it is.
void replaceToken(std::string& text, const char* token, const std::string& value) {
    if (!value.empty()) Util::strReplace(text, token, value);
}

// Empty without an event, in which case replaceToken leaves !AREA! standing.
std::string eventAreaName() {
    IntRow event = Util::getEventBirdInfo();
    return event.empty() ? "" : Util::getStageName(event[0]);
}

}  // namespace

TutorialLayer* TutorialLayer::create(OverlayOpener& opener) {
    return engine::makeAutoreleased<TutorialLayer>(opener);
}

TutorialLayer* TutorialLayer::open(OverlayOpener& opener) {
    removeFrom(opener.screen());
    TutorialLayer* layer = create(opener);
    opener.screen().addChild(layer, kTag, kTag);
    return layer;
}

void TutorialLayer::removeFrom(engine::Node& screen) {
    // Collected first, so that removing overlays does not change the child list while it is
    // walked.
    std::vector<engine::Node*> overlays;
    for (engine::Node* child : screen.getChildren()) {
        if (child->getTag() == kTag) overlays.push_back(child);
    }
    for (engine::Node* overlay : overlays) screen.removeChild(overlay);
}

TutorialLayer::TutorialLayer(OverlayOpener& opener)
    : engine::LayerColor(engine::Color4B(0, 0, 0, 0)), opener_(opener) {}

bool TutorialLayer::init() {
    setContentSize(engine::Director::instance().getWinSize());
    blockTouchesBelow(this);
    return true;
}

bool TutorialLayer::openedFromMap() const {
    return opener_.isMapScreen();
}

std::string TutorialLayer::pageText(int no) {
    std::string text = Util::getTutorialText(no);
    if (no == 2) replaceToken(text, "!NAME!", settings::owner.get());
    if (no == 30) replaceToken(text, "!AREA!", Util::getStageName(settings::area_no.get()));
    if (no == 52) replaceToken(text, "!AREA!", eventAreaName());
    // Comes after the tokens, so a slash inside an inserted name also becomes a line break.
    Util::strReplace(text, "/", "\n");
    return text;
}

void TutorialLayer::viewStep_1(int no) {
    engine::Sprite* panel = addPanel("popupG.png");
    engine::Size size = panel->getContentSize();

    auto* guide = frameSprite("navigator1.png");
    guide->setAnchorPoint(engine::Vec2(0.5f, 0));
    // The guide hangs on the layer, not the panel, so its position starts from the panel's own;
    // anchored at its bottom edge, it stands 20 above the panel's centre.
    guide->setPosition(panel->getPosition() + engine::Vec2(0, kGuideAboveCentre));
    addChild(guide, 2, kGuideTag);

    auto* hint = frameSprite("tap.png");
    hint->setPosition(size.width - 30, 15);
    panel->addChild(hint, 5, kTapHintTag);

    // An invisible cover of the panel's size makes the whole panel one button.
    auto* cover = engine::Sprite::createSolid(size, engine::Color3B::WHITE);
    cover->setOpacity(0);
    auto* button = engine::MenuItemSprite::create(cover, nullptr, nullptr);
    button->setCallback([this, button, no](engine::Ref*) { routeNext(button, no); });
    button->setPosition(size.width / 2, size.height / 2);
    auto* menu = engine::Menu::create(button);
    menu->setPosition(0, 0);
    button->setTag(kButtonTag);
    panel->addChild(menu, 3, kMenuTag);

    addText(panel, pageText(no), kTextSize, engine::Vec2(size.width / 2, size.height / 2 - 20), kTextTag,
            size.width - 20);
}

void TutorialLayer::routeNext(engine::MenuItem* button, int no) {
    GameSound::playEffect(GameSound::kButton);
    // Blocks a second tap during the delay, which would ask for the next page twice.
    button->setEnabled(false);
    if (engine::Node* hint = getChildByTag(kPanelTag)->getChildByTag(kTapHintTag))
        pulseButton(hint, kHintPop, kHintSquash);
    runAction(engine::Sequence::create(engine::DelayTime::create(kRouteDelay),
                                       engine::CallFunc::create([this, button, no] {
                                           // Enabled again before the dispatch, so the page can
                                           // still be tapped if the dispatcher leaves it in place.
                                           button->setEnabled(true);
                                           // The dispatcher removes this overlay: keep it alive until
                                           // the call returns.
                                           engine::RefPtr<TutorialLayer> keep(this);
                                           opener_.tutorialView(no + 1);
                                       })));
}

engine::Sprite* TutorialLayer::addPanel(const std::string& picture) {
    engine::Size win = engine::Director::instance().getWinSize();
    auto* panel = frameSprite(picture);
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel, 1, kPanelTag);
    return panel;
}

void TutorialLayer::addOkButton(engine::Sprite* panel, std::function<void()> then) {
    auto* ok = spriteButton("button_ok.png", [then = std::move(then)](engine::Ref* sender) {
        GameSound::playEffect(GameSound::kButton);
        // pressButton disables the menu and nothing here enables it again, so `then` has to take
        // away the panel or the overlay.
        pressButton(static_cast<engine::MenuItem*>(sender), then);
    });
    ok->setTag(kButtonTag);
    // The position is the button's centre: a button 40 high sits at 25 + 20 = 45.
    ok->setPosition(panel->getContentSize().width / 2, kOkAboveBottom + ok->getContentSize().height / 2);
    auto* menu = engine::Menu::create(ok);
    menu->setPosition(0, 0);
    panel->addChild(menu, 3, kMenuTag);
}

void TutorialLayer::closeThen(const std::function<void()>& afterwards, bool afterRemoval) {
    // A follow-up may lay a new overlay on the screen, which removes this one.
    engine::RefPtr<TutorialLayer> keep(this);
    if (afterRemoval) removeFromParent();
    if (afterwards) afterwards();
    // The follow-up may already have taken this overlay off the screen, for example through open,
    // so the parent is checked first.
    if (!afterRemoval && getParent()) removeFromParent();
}

void TutorialLayer::addText(engine::Node* parent, const std::string& text, float size, engine::Vec2 at,
                            int tag, float width) {
    auto* label = engine::Label::createWithSystemFont(text, "Helvetica", size, engine::Size(width, 0),
                                                      engine::TextHAlignment::Center);
    label->setTextColor(engine::Color4B::BLACK);
    label->setPosition(at);
    parent->addChild(label, 2, tag);
}
