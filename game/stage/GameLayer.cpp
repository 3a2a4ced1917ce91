/*
 * Runs one stage as a scene layer. init reads the settings and stage rows, catches up the birds
 * and builds the field, status display, menu and physics world; onEnterTransitionDidFinish then
 * adds ground objects, birds, trap and food. After that update places birds and steps physics each
 * frame, slower timers handle bird decisions, and touches spring traps, cut obstacles or open bird
 * panels. Pieces are looked up by tag among the children of field_, a bird's tag being its index
 * in birdList_ plus one. trapSprung_ blocks trap gestures and frozen_ stops update.
 */
#include "game/stage/GameLayer.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>

#include "common/TextFormat.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/gfx/DrawNode.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Audio.h"
#include "engine/svc/Clock.h"
#include "engine/svc/Log.h"
#include "game/data/Database.h"
#include "game/data/Rand48.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/AppPlatform.h"
#include "game/stage/BirdPlaces.h"
#include "game/stage/Birds.h"
#include "game/stage/StageResume.h"
#include "game/stage/TrapBodies.h"
#include "game/stage/TrapCapture.h"
#include "game/stage/TrapRelease.h"
#include "game/stage/TrapRig.h"
#include "game/stage/TrapTags.h"

namespace {

constexpr float kVideoRequestDelay = 5;
constexpr float kVideoWindow = 60;
// The window opened in init and the one opened by startVideoWindow are both scheduled under this
// name.
constexpr const char* kVideoWindowKey = "videoWindow";

}  // namespace

engine::Scene* GameLayer::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(GameLayer::create());
    return scene;
}

GameLayer* GameLayer::create() {
    return engine::makeAutoreleased<GameLayer>();
}

// Defined after box2d.h is included, where b2World is a complete type that world_ can delete.
GameLayer::~GameLayer() = default;

bool GameLayer::init() {
    // This clock seed lasts only until the first Birds::create, which resets the shared generator
    // to 0.
    Rand48::shared().srand48(static_cast<long>(engine::Clock::instance().now()));
    Rand48::shared().lrand48();
    engine::Size visible = engine::Director::instance().getVisibleSize();
    tallScreen_ = visible.height == 568;

    area_ = settings::area_no.get();
    stage_ = settings::stage_no.get();
    // Area 7 is played as area 6, and the stored number is changed too, so later reads of the
    // setting agree with area_.
    if (area_ == 7) {
        area_ = 6;
        settings::area_no.store(6);
    }

    // While a video is marked as running the music stays off; update starts it when the video
    // reports its end.
    if (settings::isVideoAd.get()) {
        videoAdRunning_ = true;
        // A video that never reports its end must not hold every later screen.
        scheduleOnce(
            [this](float) {
                // update may have ended the video already, in which case there is nothing left to
                // clear.
                if (!videoAdRunning_) return;
                videoAdRunning_ = false;
                settings::isVideoAd.store(false);
            },
            kVideoWindow, kVideoWindowKey);
    } else {
        startMusicIfWanted();
    }
    // Cleared only after startMusicIfWanted has had its chance to read it, so the flag holds the
    // music back for a single set-up.
    settings::isMusicDo.store(false);

    // Must come before placeFoodUnits, which depends on the food number read here.
    readStage();
    settings::lastView_place.store(area_);

    field_ = engine::Sprite::create(common::formatText("bg%02d_01.png", area_));
    // The plain colour stands in for a missing background, because everything on the stage is a
    // child of field_.
    if (!field_) field_ = engine::Sprite::createSolid(visible, engine::Color3B(120, 160, 90));
    field_->setPosition(visible.width / 2, visible.height / 2);
    addChild(field_, kFieldZ, kFieldTag);
    // Sets the limits for a stage without a pellet. It has to run before placeFoodUnits, which may
    // raise them through setPeletOn; the other way round the pellet would be lost.
    initGlobalVariable();

    placeFoodUnits();

    initStatusSet();
    setHeadObj();
    setMenuBtn();
    initPhysics();

    if (settings::step_no.get() == 1) tutorialView(9);
    if (area_ == 5 && stage_ == 1 && !settings::isViewStep_(45).get()) tutorialView(45);
    if (area_ == 6 && stage_ == 1 && !settings::isViewStep_(56).get()) tutorialView(56);

    registerListeners();
    return true;
}

// A set isMusicDo leaves the music as it is, even with sound on.
void GameLayer::startMusicIfWanted() {
    if (!settings::isMusicDo.get() && settings::isSound.get())
        engine::AudioEngine::instance().playBackgroundMusic("backmusic.mp3", true);
}

// Fills the stage members from two tables: the fixed description of the stage and the player's
// state on it. Rows that are too short are skipped, so the members then keep their earlier values.
void GameLayer::readStage() {
    int counted = 0;
    for (const TextRow& row : Util::getStageAbout(area_)) {
        if (row.size() < 18) continue;
        // Counted before the stage test, so stageOrdinal_ includes the current stage. If the third
        // column after the first reads 5, 0 and 8 and the last row is this stage, the ordinal is
        // 2.
        if (Util::toInt(row[3]) != 0) ++counted;
        if (Util::toInt(row[1]) != stage_) continue;
        kinds_.clear();
        for (const std::string& piece : Util::split(row[2], ' '))
            if (!piece.empty()) kinds_.push_back(Util::toInt(piece));
        birdSum_ = Util::toInt(row[3]);
        const std::string& mode = row[9];
        // Mode 1 names a target kind. Modes 2 to 5 name an extra kind with a count, and mode 3
        // fixes that count at 1. Other modes leave the clear members as they were.
        if (mode == "1") {
            clearMode_ = 1;
            targetKind_ = Util::toInt(row[6]);
        } else if (mode == "2" || mode == "3" || mode == "4" || mode == "5") {
            clearMode_ = 2;
            extraKind_ = Util::toInt(row[6]);
            if (mode == "3") {
                extraCount_ = 1;
            } else if (Util::split(row[7], ' ').empty()) {
                engine::logWarning("stage %d-%d: no count for the extra birds, counting 1", area_, stage_);
                extraCount_ = 1;
            } else {
                extraCount_ = Util::toInt(row[7]);
            }
        }
        limitBirdNo_ = Util::toInt(row[16]);
        stageOrdinal_ = counted;
    }
    for (const TextRow& row : Util::getStageData(area_)) {
        if (row.size() < 7 || Util::toInt(row[1]) != stage_) continue;
        trapNo_ = Util::toInt(row[2]);
        foodNo_ = Util::toInt(row[3]);
        // Number 0 means nothing is set, so the date beside it is not taken over.
        if (trapNo_ != 0) trapSetDate_ = row[4];
        if (foodNo_ != 0) foodSetDate_ = row[5];
        stageCleared_ = row[6] == "1";
    }
}

void GameLayer::placeFoodUnits() {
    // The hourglass flag belongs to this one set-up, food unit or not.
    bool rewound = settings::isUseMagic.get();
    // Cleared at once so that it affects no later set-up; the local copy still makes the loop skip
    // the catch-up.
    if (rewound) settings::isUseMagic.store(false);
    for (const IntRow& unit : Util::getItemData(2)) {
        // Only a unit whose columns 3 and 4 name this area and stage is handled.
        if (unit.size() < 7 || unit[3] != area_ || unit[4] != stage_) continue;
        // A pellet that lay on the food while the player was away called a bird every minute, so it is
        // on before the catch-up's arrival attempts.
        bool pellet = foodNo_ != 0 && unit[6] != 0;
        if (pellet) setPeletOn();
        if (!rewound) catchUp();
        // Tested after the catch-up, so it sees the food number that the catch-up leaves. With no
        // food left the unit is deleted, and its number is kept in lastFoodNo_.
        if (foodNo_ == 0) {
            Util::deleteFoodData(area_, stage_, 2);
            lastFoodNo_ = unit[2];
        }
    }
}

void GameLayer::catchUp() {
    auto place = [this] {
        if (area_ == 6)
            calBirdPosition2();
        else
            calBirdPosition();
    };
    // One transaction for the whole catch-up: the stage opens within a frame, and a crash leaves it as it
    // was rather than half moved. Without one (the file would not open) the rows are written one by one.
    bool ran = false;
    Database::instance().transaction([&] {
        ran = true;
        place();
        return true;
    });
    // ran is still false only if the callback was never called, so the birds are not moved a
    // second time after a transaction that did run.
    if (!ran) place();
}

void GameLayer::initGlobalVariable() {
    eatingNow_ = 0;
    peletOn_ = false;
    eaterLimit_ = 5;
    lookUpLimit_ = 10;
}

// Raises the eater limit from 5 to 10 and the look-up limit from 10 to 15. The pellet's picture is
// added later, in initFoodSet, which reads peletOn_.
void GameLayer::setPeletOn() {
    peletOn_ = true;
    eaterLimit_ = 10;
    lookUpLimit_ = 15;
}

void GameLayer::initPhysics() {
    // Gravity is negative because y grows upwards on the stage.
    world_ = std::make_unique<b2World>(b2Vec2(0, -9.8f));
}

void GameLayer::registerListeners() {
    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touch->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    // Tying the listener to this node gives it the layer's place in the drawing order, so nodes
    // drawn above get a touch first.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
        if (code == engine::KeyCode::Back) viewQuitPopup();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // update runs every frame, while the three bird timers run every 0.5, 3 and 30 seconds.
    scheduleUpdate();
    schedule([this](float dt) { birdUpdate(dt); }, 0.5f, "birdUpdate");
    schedule([this](float dt) { birdReturnUpdate(dt); }, 3.0f, "birdReturnUpdate");
    schedule([this](float dt) { birdComeUpdate(dt); }, 30.0f, "birdComeUpdate");
}

// Adds what init leaves out until the transition has ended. The ground comes first, and the trap
// and food follow only if readStage found a number for them.
void GameLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    initObjectSet();
    initBirdSet();
    if (trapNo_ == 0)
        doHelpCheck();
    else
        initTrapSet();
    if (foodNo_ != 0) initFoodSet();
}

void GameLayer::initObjectSet() {
    auto* ground = engine::Sprite::createSolid(engine::Size(1500, 500), engine::Color3B(0, 0, 0));
    // With a centred anchor the 500 high box reaches up to y 150, the height at which initFoodSet
    // stands the food. It is never drawn and only carries the static body.
    ground->setPosition(160, -100);
    ground->setVisible(false);
    field_->addChild(ground, 0, kGroundTag);
    if (TrapBodies* bodies = trapBodies()) {
        bodies->addBox(ground, b2_staticBody, 0, ground->getContentSize(),
                       TrapBodies::Material{1, 0.5f, 0.5f});
        bodies->keep(ground);
    }

    int feathers = 0;
    int eggs = 0;
    for (const TextRow& row : Util::getObjData(area_, stage_)) {
        if (row.size() < 8) continue;
        int type = Util::toInt(row[1]);
        // Feathers and eggs are numbered separately, since each type adds its number to its own
        // base tag. Any type other than 1 uses up an egg number, even if makeObjSprite then
        // ignores it.
        int index = type == 1 ? feathers++ : eggs++;
        makeObjSprite(type, Util::toInt(row[3]), Util::toInt(row[4]), Util::toReal(row[5]),
                      Util::toReal(row[6]), Util::toInt(row[7]), index, Util::toInt(row[0]));
    }

    initBlockSet();

    if (area_ == 6) {
        const float xs[4] = {180, 90, 240, -10};
        const float ys[4] = {410, 380, 340, 310};
        const float scales[4] = {0.5f, 0.65f, 0.85f, 1.0f};
        for (int i = 0; i < 4; ++i) {
            auto* tree = engine::Sprite::create("tree.png");
            if (!tree) continue;
            // The anchor at the foot makes the heights above the points where the trunks stand.
            tree->setAnchorPoint(engine::Vec2(0.5f, 0));
            tree->setPosition(xs[i], ys[i]);
            tree->setScale(scales[i]);
            tree->setFlippedX(i == 1 || i == 3);
            // Gives orders 50, 52, 54 and 56, so lower and larger trees cover the higher ones,
            // with a free order after each for perched birds.
            field_->addChild(tree, (i + 25) * 2, kTreeTag + i);
        }
    }
}

// The tag comes from the running index, but groundObjects_ is keyed by the row number, which ties
// a sprite to its database row. An object whose image is missing is not entered, so
// groundObjectCount does not count it.
void GameLayer::makeObjSprite(int type, int x, int y, double zorder, double scale, int flipped, int index,
                              int rowNo) {
    if (type != 1 && type != 2) return;
    auto* sprite = engine::Sprite::create(type == 1 ? "fether.png" : "egg.png");
    if (!sprite) return;
    sprite->setPosition(static_cast<float>(x), static_cast<float>(y));
    sprite->setScale(static_cast<float>(scale));
    sprite->setFlippedX(flipped != 0);
    field_->addChild(sprite, static_cast<int>(zorder), (type == 1 ? kFeatherTag : kEggTag) + index);
    groundObjects_[rowNo] = GroundObject{type, sprite};
}

int GameLayer::groundObjectCount(int type) const {
    int count = 0;
    for (const auto& [rowNo, object] : groundObjects_)
        if (object.type == type) ++count;
    return count;
}

void GameLayer::initFoodSet() {
    // Removing the old sprite first lets this run again without leaving two foods under one tag.
    field_->removeChildByTag(kFoodTag);
    auto* food = engine::Sprite::create(common::formatText("food%02d.png", foodNo_));
    if (food) {
        food->setAnchorPoint(engine::Vec2(0.5f, 0));
        food->setPosition(160, 150);
        field_->addChild(food, kFoodZ, kFoodTag);
    }
    if (peletOn_) addPeletOnFood();
    if (trapNo_ == 13 || trapNo_ == 14) foodPosChange(true);
    setFoodHate();
    // The hint about disliked food appears once, on stage 3 of area 1 and only with a food other
    // than number 3; the stored flag keeps it from returning.
    if (area_ == 1 && stage_ == 3 && foodNo_ != 3 && !settings::viewHateTutorial.get()) {
        showTutorialPage(47);
        settings::viewHateTutorial.store(true);
    }
}

// Gives nullptr before the field exists and for a tag whose bird is gone, so callers check the
// result.
Birds* GameLayer::bird(int tag) const {
    return field_ ? field_->getChildByTag<Birds>(tag) : nullptr;
}

// Each kind is loaded on first request and kept. A kind without a master row is kept as well, so
// its warning is not logged on every lookup.
const BirdKind& GameLayer::kindInfo(int kind) {
    auto found = kindCache_.find(kind);
    if (found == kindCache_.end()) found = kindCache_.emplace(kind, BirdKind::load(kind)).first;
    return found->second;
}

// The argument is true to run and false to stop. Freezing makes update return at its start, which
// also halts trap drawing, physics and the check for a finished video.
void GameLayer::pauseBirds(bool run) {
    frozen_ = !run;
}

void GameLayer::resultFinished() {
    resultPending_ = false;
    runWaitingResumeCheck();
}

// Clearing trapSprung_ makes the trap gestures and bird panels available again; a resume check
// that was put off runs last, after the flags are reset.
void GameLayer::trapRearmed() {
    resetResultRun();
    trapSprung_ = false;
    resultPending_ = false;
    runWaitingResumeCheck();
}

void GameLayer::runWaitingResumeCheck() {
    if (!resumeCheckPending_) return;
    // Cleared before the call, so a request made during the run is kept for the next time.
    resumeCheckPending_ = false;
    StageResume::run();
}

// Marks the video as running after 5 seconds and gives up on it 60 seconds later, 65 seconds after
// the call.
void GameLayer::startVideoWindow() {
    scheduleOnce(
        [this](float) {
            videoAdRunning_ = true;
            scheduleOnce(
                [this](float) {
                    if (!videoAdRunning_) return;
                    videoAdRunning_ = false;
                    settings::isVideoAd.store(false);
                },
                kVideoWindow, kVideoWindowKey);
        },
        kVideoRequestDelay, "videoRequest");
}

void GameLayer::update(float dt) {
    if (frozen_) return;
    frameTrapDrawing();
    for (size_t i = 0; i < birdList_.size(); ++i) {
        // Removed birds leave gaps, so the loop goes over all list positions and skips tags
        // without a sprite.
        int tag = static_cast<int>(i) + 1;
        Birds* b = bird(tag);
        if (!b) continue;
        // Only birds on the ground are kept between the two limits; the states listed here may
        // take a bird above or below them.
        if (!b->flying && !b->returning && !b->held && !b->toRaisedFood && !b->inTree) {
            float y = b->getPositionY();
            if (y > birdTopLimit_) b->setPositionY(birdTopLimit_);
            if (y < birdBottomLimit_) b->setPositionY(birdBottomLimit_);
        }
        // A held bird follows the trap body, 5 points above it in a lifting trap and 90 below it
        // in a claw. Its scale is not adjusted while it is held.
        if (b->held) {
            auto* body = field_->getChildByTag(kTrapBodyTag);
            if (body && liftFlag_)
                b->setPosition(body->getPositionX(), body->getPositionY() + 5);
            else if (body && clawFlag_)
                b->setPosition(body->getPositionX(), body->getPositionY() - 90);
        } else {
            birdScaleAdjust(tag);
        }
    }
    if (videoAdRunning_ && AppPlatform::isMovieEnd()) {
        if (settings::isSound.get())
            engine::AudioEngine::instance().playBackgroundMusic("backmusic.mp3", true);
        videoAdRunning_ = false;
        // Must be cleared before the new scene is created, since its init reads this flag and
        // would otherwise wait for a video again.
        settings::isVideoAd.store(false);
        Util::timeTravel(area_, stage_, 5);
        Util::updateFoodTravel(area_, stage_, 5);
        engine::Director::instance().replaceScene(GameLayer::createScene());
        // The layer is being replaced, so physics is not stepped any more.
        return;
    }
    stepPhysics(dt);
}

void GameLayer::frameTrapDrawing() {
    auto* body = field_->getChildByTag(kTrapBodyTag);
    if (!body) return;
    // The drawing follows the type built; the gestures follow the trap number.
    int type = builtTrapType();
    if (type == 4 && liftFlag_ && ropeFlag_) {
        trapRig().drawRope(trap_tag::kNetRope,
                           engine::Vec2(150, body->getPositionY() + body->getContentSize().height - 10),
                           ropeAnchor_);
        if (auto* weight = field_->getChildByTag(trap_tag::kPiece8)) {
            trapRig().drawRope(trap_tag::kWeightRope, weight->getPosition(),
                               engine::Vec2(ropeAnchor_.x + 70, ropeAnchor_.y));
            // Weight and net move like the two ends of a rope over a pulley: their heights add up
            // to 480, so a weight at 300 puts the body at 180.
            body->setPositionY(480 - weight->getPositionY());
        }
    }
    if (type == 6 && springFlag_) {
        if (auto* spring = field_->getChildByTag(trap_tag::kPiece1))
            spring->setScale(1, std::max(0.0f, (body->getPositionY() - 222) / 90));
    }
}

void GameLayer::stepPhysics(float dt) {
    if (TrapBodies* bodies = trapBodies()) bodies->step(dt);
}

bool GameLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    engine::Vec2 p = touch->getLocation();
    triggerTouched_ = false;
    sickleHeld_ = false;
    panelShown_ = false;
    // Zero means that no swipe has begun; the tests in onTouchEnded never accept it as a start.
    touchStartX_ = 0;
    auto* trigger5 = field_->getChildByTag(trap_tag::kTrigger5);
    auto* trigger6 = field_->getChildByTag(trap_tag::kTrigger6);
    if (!trapSprung_) {
        // With both trigger pieces present the touch must hit one of them. With only the second,
        // any touch above y 400 begins a swipe.
        if (trigger5 && trigger6) {
            if (trigger5->getBoundingBox().containsPoint(p) || trigger6->getBoundingBox().containsPoint(p)) {
                triggerTouched_ = true;
                touchStartX_ = p.x;
            }
        } else if (trigger6 && p.y > 400) {
            touchStartX_ = p.x;
        }
    }
    if (!trapSprung_) {
        // These traps spring on the press itself, without a swipe.
        if ((trapNo_ == 15 || trapNo_ == 16) && trigger5 && trigger5->getBoundingBox().containsPoint(p)) {
            doTrap_6();
        } else if (trapNo_ == 19 || trapNo_ == 20) {
            // Tags 530 and 531 slide the trap until the touch ends, and 532 drops it.
            for (int tag : {530, 531}) {
                auto* button = field_->getChildByTag(tag);
                if (button && button->getBoundingBox().containsPoint(p)) slideTrap(tag);
            }
            auto* drop = field_->getChildByTag(532);
            if (drop && drop->getBoundingBox().containsPoint(p)) doTrap_8();
        }
    }
    if (!triggerTouched_ && obstaclesPresent_) {
        // The sickle is tested first, and while one is on the field no other obstacle can be
        // chosen.
        if (touchSickle(p)) {
            sickleHeld_ = true;
        } else if (!field_->getChildByTag(kSickleTag)) {
            for (int i = 0; i < 4; ++i) {
                auto* obstacle = field_->getChildByTag(kObstacleTag + i);
                if (!obstacle || !obstacle->getBoundingBox().containsPoint(p)) continue;
                if (area_ == 6)
                    popGrassSelect(i);
                else
                    popBlockSelect(i);
                // One obstacle per touch, even where their boxes overlap.
                break;
            }
        }
    }
    // Read again here, so a trap sprung by this same touch opens no bird panel.
    if (!trapSprung_) {
        for (size_t i = 0; i < birdList_.size(); ++i) {
            int tag = static_cast<int>(i) + 1;
            Birds* b = bird(tag);
            if (!b || !b->getBoundingBox().containsPoint(p)) continue;
            // There is no break, so with overlapping birds the call for the highest tag comes
            // last.
            setBirdAbout(tag);
            panelShown_ = true;
        }
    }
    // Claiming the touch is what brings the later move and end calls, where the slide stops and
    // the panel is removed.
    return true;
}

void GameLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (sickleHeld_) moveSickle(touch->getLocation());
}

void GameLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    engine::Vec2 p = touch->getLocation();
    // Needs a swipe to the right of more than 30 points that began on a trigger: from 100, ending
    // at 131 springs the trap and 130 does not.
    if (triggerTouched_ && p.x - touchStartX_ > 30 && !trapSprung_ && trapNo_ < 5) doTrap_1();
    // True when start and end lie on opposite sides of the line, in either direction: for 160,
    // from 150 to 170 or from 170 to 150. A start exactly on the line does not count.
    auto crossed = [&](float line) {
        return (touchStartX_ > 0 && touchStartX_ < line && p.x > line) || (touchStartX_ > line && p.x < line);
    };
    if (crossed(160) && p.y > 400 && !trapSprung_) {
        if (trapNo_ == 5 || trapNo_ == 6)
            doTrap_2();
        else if (trapNo_ >= 7 && trapNo_ <= 9)
            doTrap_3();
        else if (trapNo_ == 17 || trapNo_ == 18)
            doTrap_7();
    }
    // This group has its own line at 240 and accepts an end point from just above y 380.
    if (crossed(240) && p.y > 380 && !trapSprung_ && trapNo_ >= 10 && trapNo_ <= 12) doTrap_4();
    if (trapNo_ == 19 || trapNo_ == 20) stopTrapSlide();
    if (sickleHeld_) releaseSickle();
    if (panelShown_) delBirdAbout();
    triggerTouched_ = false;
    sickleHeld_ = false;
    panelShown_ = false;
    touchStartX_ = 0;
}
