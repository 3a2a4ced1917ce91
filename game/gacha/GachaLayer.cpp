// The machine's opening: level, pictures, bodies, eggs (kept or refilled), the play choice, the frame
// tick with its fixed physics steps.
#include "game/gacha/GachaLayer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "game/data/Database.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/gacha/Egg.h"
#include "game/gacha/GachaDraws.h"
#include "game/gacha/GachaPrizes.h"
#include "game/gacha/GachaWorld.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/MyErrorLayer.h"
#include "game/ui/OverlayOpener.h"
#include "game/ui/UiText.h"

namespace {

// Seconds that new eggs get to fall and come to rest before they are frozen. kLoadingClose has the
// same length, so the loading cover hides the fall; change the two together.
constexpr float kRefillSettle = 4.0f;
constexpr float kLoadingClose = 4.0f;
constexpr uint8_t kLoadingOpacity = 120;
constexpr float kMachineY = 150;
constexpr float kDialDx = -32;
constexpr float kDialDy = -50;
constexpr float kTapestryDx = 130;
constexpr float kTapestryDy = -120;
constexpr float kSpawnX = 160;
constexpr float kSpawnY = 310;
constexpr float kSelectPadding = 10;
constexpr float kChoiceDelay = 0.45f;
constexpr int kNoEggsError = 3;

int number(const IntRow& row, size_t column) {
    // A column the row does not have reads as 0, so short rows do not index out of bounds.
    return column < row.size() ? row[column] : 0;
}

}  // namespace

GachaLayer* GachaLayer::create(OverlayOpener& opener, bool fromMap) {
    return engine::makeAutoreleased<GachaLayer>(opener, fromMap);
}

GachaLayer::GachaLayer(OverlayOpener& opener, bool fromMap)
    : engine::LayerColor(engine::Color4B(0, 0, 0, 0)), opener_(opener), fromMap_(fromMap) {}

GachaLayer::~GachaLayer() = default;

bool GachaLayer::init() {
    engine::Size win = engine::Director::instance().getVisibleSize();
    setContentSize(win);
    tallScreen_ = win.height == 568;
    auto* bg = frameSprite("bg_menu.png");
    bg->setPosition(win.width / 2, win.height / 2);
    addChild(bg, 0, kBackgroundTag);

    bool bonusAvailable = Util::checkGachaStaus();
    int levelNo = settings::level_no.get();
    int machine = 1;
    // With no row for the player's level, the machine stays at level 1.
    for (const IntRow& row : Util::getLevelData(levelNo))
        if (number(row, 0) == levelNo) machine = number(row, 3);
    level_ = GachaDraws::clampLevel(machine);
    // A machine level higher than the stored one asks for a refill, so the eggs come from the new
    // level's pool. This has to happen before initEgg, which reads the flag.
    if (settings::gacha_level.get() < level_) {
        settings::gacha_level.set(level_);
        settings::isGachaRefresh.set(true);
        settings::flush();
    }
    // What an earlier turn still owes is granted before the machine shows its eggs.
    GachaPrizes::settle(&opener_);

    // The order matters: the world must exist before walls and eggs are added to it, and the eggs
    // must be loaded before the popup, which offers five draws only if there are five eggs.
    initPhysics();
    initObjectSet();
    initEgg();
    startPopupView(bonusAvailable);

    if (!settings::isFirstGachaView.get()) {
        // The flag is stored before the page opens, so later visits skip it.
        settings::isFirstGachaView.store(true);
        opener_.showTutorialPage(kFirstVisitPage);
        opener_.refreshBadgeLabel();
    }

    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Touches are claimed and swallowed here, so they do not go on to listeners of lower priority.
    // The moved and ended handlers depend on onTouchBegan returning true.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        engine::Node* screenBackground = background();
        engine::Node* dial = screenBackground ? screenBackground->getChildByTag(kDialTag) : nullptr;
        if (!dial) return;
        // The dial's position is relative to the background, while the touch is in world
        // coordinates; both must be in the same space before the angle is taken.
        engine::Vec2 centre = screenBackground->convertToWorldSpace(dial->getPosition());
        engine::Vec2 at = touch->getLocation();
        // The angle is in degrees, counted from the right: a touch straight above the dial gives
        // 90, one straight below gives -90.
        moveRever(std::atan2(at.y - centre.y, at.x - centre.x) * 180.0f / 3.14159265f);
    };
    touches->onTouchEnded = [this](engine::Touch*, engine::Event*) { lastAngle_ = 0; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    schedule([this](float dt) { tick(dt); }, "tick");
    return true;
}

engine::Node* GachaLayer::background() const {
    return getChildByTag(kBackgroundTag);
}

const Egg* GachaLayer::egg(int index) const {
    return index >= 0 && index < eggCount() ? eggs_[static_cast<size_t>(index)] : nullptr;
}

// Null until initPhysics has made the world.
const b2Body* GachaLayer::eggBody(int index) const {
    return world_ ? world_->egg(index) : nullptr;
}

// Queues a change to the physics world after a delay. When the delay ends the change is only put
// on worldChanges_; the next tick runs it before stepping, so bodies are not altered from inside
// an action. A delay of 0 takes the same path.
void GachaLayer::later(float seconds, std::function<void()> worldChange) {
    auto change = std::make_shared<std::function<void()>>(std::move(worldChange));
    runAction(engine::Sequence::create(
        engine::DelayTime::create(seconds),
        engine::CallFunc::create([this, change] { worldChanges_.push_back(*change); })));
}

void GachaLayer::initPhysics() {
    world_ = std::make_unique<GachaWorld>(this);
}

// Needs the background node and the world, and reads level_ for the pictures and the rank letter.
void GachaLayer::initObjectSet() {
    engine::Node* bg = background();
    engine::Size size = bg->getContentSize();
    float cx = size.width / 2;
    float cy = size.height / 2;
    world_->addStatics(cx);

    char name[40];
    std::snprintf(name, sizeof name, "gacha_machine%d.png", level_);
    auto* machine = frameSprite(name);
    machine->setPosition(cx, kMachineY);
    // Eggs take z-orders from 1 upward, 30 after a refill, so 50 keeps the machine in front of
    // them, with the dial and the tapestries above it.
    bg->addChild(machine, 50, kMachineTag);
    std::snprintf(name, sizeof name, "gacha_dial%d.png", level_);
    auto* dial = frameSprite(name);
    dial->setPosition(cx + kDialDx, cy + kDialDy);
    bg->addChild(dial, 51, kDialTag);
    auto* guide = frameSprite("gacha_guide.png");
    guide->setPosition(dial->getContentSize().width / 2, dial->getContentSize().height / 2);
    guide->setVisible(false);
    guide->runAction(engine::RepeatForever::create(engine::Blink::create(2.0f, 1)));
    dial->addChild(guide, 1, kGuideTag);

    for (int i = 0; i < 2; ++i) {
        std::snprintf(name, sizeof name, "gacha_tapestry%d.png", i + 1);
        auto* tapestry = frameSprite(name);
        // The first tapestry hangs left of the centre and shows the rank; the second hangs right
        // and shows the egg count. The count label starts empty and is filled by showTapestries.
        tapestry->setPosition(cx + (i == 0 ? -kTapestryDx : kTapestryDx), size.height + kTapestryDy);
        tapestry->setVisible(false);
        bg->addChild(tapestry, 52, i == 0 ? kRankTapestryTag : kCountTapestryTag);
        auto* label =
            uiText(i == 0 ? GachaDraws::rankLetter(level_) : "", 20, engine::Color4B(255, 0, 0, 255));
        label->setPosition(tapestry->getContentSize().width / 2, tapestry->getContentSize().height / 2);
        tapestry->addChild(label, 1, i == 0 ? kRankLabelTag : kCountLabelTag);
    }
}

void GachaLayer::initEgg() {
    float wait = 0;
    eggRows_ = Util::getGachaData();
    // Stored eggs are shown again as they lay, unless a refill was requested or none are left.
    if (settings::isGachaRefresh.get() || eggRows_.empty()) {
        auto* loading = LoadingLayer::create();
        loading->setOpacity(kLoadingOpacity);
        // Removes a cover left from before, so closeLoading, which looks up one node by tag, does
        // not leave another behind.
        opener_.screen().removeChildByTag(kLoadingTag);
        opener_.screen().addChild(loading, kLoadingTag, kLoadingTag);
        // Deleting the old eggs and adding the new ones form one transaction, so an interruption
        // does not leave a half-filled machine.
        Database::instance().transaction([this] {
            Util::delGachaData();
            for (int i = 0; i < GachaDraws::kEggCount; ++i) {
                int kind = GachaDraws::eggKind(level_, i);
                // Offsets run from -35 to 35, so eggs start with x in 125..195 and y in 275..345,
                // and the physics steps spread them out.
                int x = static_cast<int>(kSpawnX) + GachaDraws::spawnOffset();
                int y = static_cast<int>(kSpawnY) + GachaDraws::spawnOffset();
                Util::regGachaData(kind, 1, x, y, 0);
            }
            return true;
        });
        // The request is cleared only after the new rows are written.
        settings::isGachaRefresh.set(false);
        settings::lastGachaDate.set(Util::nowDateStr());
        settings::flush();
        // Read back because settleRefill needs the row numbers the database gave the new eggs.
        eggRows_ = Util::getGachaData();
        wait = kRefillSettle;
    }
    loadEggs();
    // Kept eggs wait 0 seconds and are frozen almost at once; new ones are given time to settle
    // first.
    later(wait, [this] { settleRefill(); });
}

void GachaLayer::loadEggs() {
    engine::Node* bg = background();
    eggs_.clear();
    // One index serves the row in eggRows_, the sprite in eggs_ and the body in the world.
    // settleRefill and tick rely on that, so the three must stay in the same order.
    for (size_t i = 0; i < eggRows_.size(); ++i) {
        const IntRow& row = eggRows_[i];
        Egg* sprite = Egg::create(number(row, 1));
        sprite->setPosition(static_cast<float>(number(row, 3)), static_cast<float>(number(row, 4)));
        sprite->setRotation(static_cast<float>(number(row, 5)));
        bg->addChild(sprite, static_cast<int>(i) + 1, kEggTagBase + static_cast<int>(i));
        eggs_.push_back(sprite);
        // Must follow the push_back, since setEggPhysics finds the sprite through eggs_.
        setEggPhysics(static_cast<int>(i));
    }
}

void GachaLayer::setEggPhysics(int index) {
    Egg* sprite = eggs_[static_cast<size_t>(index)];
    // The body starts from the sprite's place and angle; from then on tick copies the other way,
    // from body to sprite.
    world_->addEgg(index, sprite->getPosition(), sprite->getRotation(), sprite->getContentSize());
}

// The settled eggs are frozen where they lie, and that is where the next opening shows them.
void GachaLayer::settleRefill() {
    Database::instance().transaction([this] {
        for (int i = 0; i < eggCount(); ++i) {
            world_->setEnabled(i, false);
            engine::Vec2 p = world_->position(i);
            // Fractions are cut off, so 151.8 is stored as 151. Column 0 holds the row number that
            // ties the position to its egg.
            Util::updateGachaPos(number(eggRows_[static_cast<size_t>(i)], 0), static_cast<int>(p.x),
                                 static_cast<int>(p.y), static_cast<int>(world_->rotation(i)));
        }
        return true;
    });
}

void GachaLayer::closeLoading() {
    // The cast gives null when there is no cover, so this can be called whether or not a refill
    // took place.
    if (auto* loading = dynamic_cast<LoadingLayer*>(opener_.screen().getChildByTag(kLoadingTag))) {
        loading->removeFromParentAndCleanup(true);
    }
}

// Builds the choice popup anew, replacing one that is still up. It reads level_ and eggCount(), so
// both must be set beforehand.
void GachaLayer::startPopupView(bool bonusAvailable) {
    removeChildByTag(kChoiceTag);
    auto* layer = ModalLayer::create();
    addChild(layer, kChoiceTag, kChoiceTag);
    engine::Size win = getContentSize();
    auto* panel = frameSprite("popupB.png");
    panel->setPosition(win.width / 2, win.height / 2);
    layer->addChild(panel, 1);
    engine::Size size = panel->getContentSize();
    auto* ribbon = frameSprite("ribbon_gacha.png");
    ribbon->setPosition(size.width / 2, size.height);
    panel->addChild(ribbon, 2);
    char text[64];
    std::snprintf(text, sizeof text, "現在のレベル：%s", GachaDraws::rankLetter(level_));
    auto* levelText = uiText(text, 14);
    levelText->setPosition(size.width / 2, size.height - 45);
    panel->addChild(levelText, 2);
    auto* about = uiText(GachaDraws::description(level_), 11);
    about->setPosition(size.width / 2, size.height - 65);
    panel->addChild(about, 2);

    struct Choice {
        int tag;
        const char* icon;
        const char* title;
        const char* note;
        bool enabled;
    };
    // The bonus depends on the flag passed in and five draws on the eggs left; a single draw is
    // always offered. Coins are not looked at here, but when a button is pressed.
    const Choice choices[] = {
        {kBonusItem, "icon_dailybonus.png", "デイリーボーナス", "1日1回無料", bonusAvailable},
        {kOneDrawItem, "icon_1gacha.png", "1回引く", "1", true},
        {kFiveDrawsItem, "icon_5gacha.png", "5回連続で引く", "5", eggCount() >= 5},
    };
    std::vector<engine::MenuItem*> items;
    for (const Choice& c : choices) {
        // The buttons share one handler, and the tag set next is how pushGachaSelect tells them
        // apart.
        auto* button = spriteButton("button_select.png", [this](engine::Ref* s) { pushGachaSelect(s); });
        button->setTag(c.tag);
        engine::Size face = button->getContentSize();
        auto* icon = frameSprite(c.icon);
        icon->setPosition(30, face.height / 2);
        button->addChild(icon, 1);
        auto* title = uiText(c.title, 13);
        title->setPosition(face.width / 2, face.height / 2);
        button->addChild(title, 1);
        if (c.tag == kBonusItem) {
            auto* note = uiText(c.note, 10);
            note->setPosition(face.width - 45, face.height / 2);
            button->addChild(note, 1);
        } else {
            auto* egg = frameSprite("egg.png");
            egg->setScale(0.44f);
            egg->setRotation(-24);
            egg->setPosition(face.width - 45, face.height / 2);
            button->addChild(egg, 1);
            auto* count = uiText(c.note, 13);
            count->setPosition(face.width - 30, face.height / 2);
            button->addChild(count, 2);
        }
        if (!c.enabled) {
            button->setEnabled(false);
            button->setColor(engine::Color3B::GRAY);
        }
        items.push_back(button);
    }
    auto* menu = engine::Menu::createWithArray(items);
    menu->alignItemsVerticallyWithPadding(kSelectPadding);
    menu->setPosition(size.width / 2, size.height / 2 - 25);
    panel->addChild(menu, 3, kChoiceMenuTag);
    // Runs after every opening of the popup, refill or not; without a cover it does nothing.
    scheduleOnce([this](float) { closeLoading(); }, kLoadingClose, "closeLoading");
}

void GachaLayer::pushGachaSelect(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    auto* layer = getChildByTag(kChoiceTag);
    auto* menu = item ? dynamic_cast<engine::Menu*>(item->getParent()) : nullptr;
    // A draws_ above 0 means a play has already been chosen, so a further press is ignored.
    if (!layer || !menu || draws_ > 0) return;
    GameSound::playEffect(GameSound::kConfirm);
    // Keeps a second press from counting during the delay. Only the path with too few coins
    // enables the menu again, because there the popup stays open.
    menu->setEnabled(false);
    int tag = item->getTag();
    bonusPlay_ = tag == kBonusItem;
    int draws = tag == kFiveDrawsItem ? 5 : 1;
    // The daily bonus needs no coins. Otherwise one coin per draw must be at hand, so five draws
    // with 4 coins end in the error popup. Nothing is deducted at this point.
    if (!bonusPlay_ && settings::goldCoin.get() < draws) {
        scheduleOnce(
            [this, menu](float) {
                removeChildByTag(kErrorTag);
                auto* error = MyErrorLayer::create();
                addChild(error, kErrorTag, kErrorTag);
                error->viewPopup(kNoEggsError, false);
                menu->setEnabled(true);
            },
            kChoiceDelay, "noEggs");
        return;
    }
    // Set before the delay starts, so the guard above works at once and not only when the popup
    // closes.
    draws_ = draws;
    scheduleOnce(
        [this](float) {
            // With the popup gone the dial can be seen, and the guide on it is switched on to show
            // where to turn.
            removeChildByTag(kChoiceTag);
            showTapestries(true);
            if (engine::Node* dial = background()->getChildByTag(kDialTag))
                if (engine::Node* guide = dial->getChildByTag(kGuideTag)) guide->setVisible(true);
        },
        kChoiceDelay, "choose");
}

void GachaLayer::showTapestries(bool shown) {
    engine::Node* bg = background();
    for (int tag : {kRankTapestryTag, kCountTapestryTag}) {
        if (engine::Node* tapestry = bg->getChildByTag(tag)) tapestry->setVisible(shown);
    }
    // The count is refreshed on hiding as well as on showing. With 30 eggs of which 2 have landed,
    // it reads 28.
    if (engine::Node* tapestry = bg->getChildByTag(kCountTapestryTag)) {
        if (auto* label = tapestry->getChildByTag<engine::Label>(kCountLabelTag))
            label->setString(std::to_string(eggCount() - landed_));
    }
}

// One frame, in a fixed order: queued world changes, a pending settle request, the physics steps,
// the landings those steps caused, then the sprites. Changes to bodies thus happen between steps,
// and the sprites show the state after the last one.
void GachaLayer::tick(float dt) {
    std::vector<std::function<void()>> changes;
    // The list is swapped out first, so a change that queues another does not alter the vector
    // being walked; the new one waits for the next frame.
    changes.swap(worldChanges_);
    for (auto& change : changes) change();
    if (settleRequest_) {
        // Cleared before the call, so a request raised during prepareForNext is kept for the next
        // frame.
        settleRequest_ = false;
        prepareForNext();
    }
    if (!world_) return;
    world_->advance(dt);
    std::vector<int> contacts;
    // BeginContact fills this list while the world advances. Box2D locks the world during its
    // callbacks, so onLanded runs only after the steps are done.
    contacts.swap(contacts_);
    for (int index : contacts) onLanded(index);
    // Both counts bound the loop, so an egg lacking either a sprite or a body is not touched.
    for (int i = 0; i < eggCount() && i < world_->eggCount(); ++i) {
        Egg* sprite = eggs_[static_cast<size_t>(i)];
        sprite->setPosition(world_->position(i));
        sprite->setRotation(world_->rotation(i));
    }
}

void GachaLayer::BeginContact(b2Contact* contact) {
    b2Body* a = contact->GetFixtureA()->GetBody();
    b2Body* b = contact->GetFixtureB()->GetBody();
    // Box2D does not promise which fixture is A, so the floor is looked for on both sides.
    // Contacts without the floor, such as egg against egg, give no index and are dropped.
    std::optional<int> egg = GachaWorld::isFloor(a)   ? GachaWorld::eggIndex(b)
                             : GachaWorld::isFloor(b) ? GachaWorld::eggIndex(a)
                                                      : std::nullopt;
    // Only noted here and handled later by tick. An egg that bounces can begin contact again, so
    // onLanded may receive the same index more than once.
    if (egg) contacts_.push_back(*egg);
}
