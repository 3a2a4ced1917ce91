/*
 * Drives the hub screen's start-up, its scrolling input and the paged area map. The last place
 * shown is restored from the settings: an area view, or page 1 of the map. Both views put their
 * picture under the same background tag, and the code that switches views removes the old one
 * before building the next. Scrolling looks that node up by tag at each event and is held back
 * while the area map is up. A tap on an area stores its number, then builds its view after the
 * press delay.
 */
#include "game/map/MapLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Clock.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MessageBox.h"
#include "game/data/Rand48.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/GameConfig.h"
#include "game/host/GrowthBeatManager.h"
#include "game/map/MapEffects.h"
#include "game/map/MapSeams.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/ModalLayer.h"

namespace {

// Vertical offsets from the screen centre by slot, so the areas of a page climb from the bottom.
constexpr int kAreaDy[] = {-110, -30, 50, 130};
constexpr float kTallHeight = 568;
constexpr int kLastArea = 6;
constexpr int kUnnamedArea = 7;

// Every area shown on the page: four, two on the last page.
int firstArea(int page) {
    // Page 1 starts at 4 * 1 - 3 = 1, page 2 at 5.
    return 4 * page - 3;
}
int areasOn(int page) {
    return page == MapLayer::kMapPageCount ? 2 : 4;
}

}  // namespace

engine::Scene* MapLayer::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(MapLayer::create());
    return scene;
}

MapLayer* MapLayer::create() {
    return engine::makeAutoreleased<MapLayer>();
}

bool MapLayer::init() {
    Rand48::shared().srand48(static_cast<long>(engine::Clock::instance().now()));
    // Reading each sparkle once caches its texture before the first area view needs it.
    for (const char* plist : {"gold.plist", "silver.plist", "tairyou2.plist"})
        engine::ParticleSystem::create(plist);
    // An exact match: any other height counts as not tall, and areaView then sets its background
    // 44 lower.
    tallScreen_ = engine::Director::instance().getVisibleSize().height == kTallHeight;
    GrowthBeatManager::sendEventId("toppage");

    // 0 stands for the area map. 7 can be stored although it has no view of its own, so it is
    // turned into area 6, in area_no as well; other values outside 0 to 6 fall back to the map.
    int place = settings::lastView_place.get();
    if (place == kUnnamedArea) {
        place = kLastArea;
        settings::lastView_place.set(place);
        settings::area_no.set(place);
    } else if (place < 0 || place > kLastArea) {
        engine::logWarning("last view %d is no area; showing the area map", place);
        place = 0;
        settings::lastView_place.set(place);
    }
    settings::reload_count.set(0);
    settings::flush();

    if (place != 0) {
        areaView(place);
    } else {
        mapView(1);
    }
    setHeadObj();
    if (auto& menuBar = MapSeams::instance().setMenuBtn) {
        menuBar(*this);
    } else {
        engine::logWarning("map: no menu bar yet");
    }
    registerInput();
    schedule(
        [this](float) {
            if (auto& update = MapSeams::instance().shareUpdate) update(*this);
        },
        1.0f, "shareUpdate");
    return true;
}

void MapLayer::registerInput() {
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        engine::Node* bg = background();
        // Returning false leaves the touch unclaimed, so no move or end follows for it.
        if (!bg || getChildByTag(kAreaMapTag)) return false;
        if (scrollOffset_ == 0) {
            scrollOffset_ = 160;
        } else {
            // At rest the offset is the background's x minus 160; here it becomes that x minus the
            // touch's x, so the picture follows the finger without a jump. With the background at
            // 200 the offset is 40; a touch at 100 makes it 100, and a move to 130 puts the
            // background at 230.
            scrollOffset_ -= touch->getLocation().x - 160;
        }
        return true;
    };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        engine::Node* bg = background();
        if (!bg || getChildByTag(kAreaMapTag)) return;
        bg->setPositionX(std::clamp(touch->getLocation().x + scrollOffset_, 0.0f, 320.0f));
    };
    touches->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        // Back to the resting form, which the next touch and scrollAreaView rely on.
        if (engine::Node* bg = background()) scrollOffset_ = bg->getPositionX() - 160;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
        if (code == engine::KeyCode::Up || code == engine::KeyCode::Down) {
            scrollAreaView(code == engine::KeyCode::Up);
            return;
        }
        if (code != engine::KeyCode::Back) return;
        if (auto& exitDialog = MapSeams::instance().backKey) {
            exitDialog(*this);
        } else {
            engine::logWarning("map: no exit dialog yet");
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

// The keys move the area view as a drag does, a step at a time, within the same limits; not while the
// area map or a popup over the view is showing.
void MapLayer::scrollAreaView(bool forward) {
    engine::Node* bg = background();
    if (!bg || getChildByTag(kAreaMapTag) || getChildByTag(kStagePopupTag)) return;
    // Up moves the picture left: from 320 to 280, and no further than 0.
    bg->setPositionX(std::clamp(bg->getPositionX() + (forward ? -kScrollStep : kScrollStep), 0.0f, 320.0f));
    scrollOffset_ = bg->getPositionX() - 160;
}

// Adds a background and a holder without removing earlier ones, so a caller coming from another
// view must take those away first. The timer is stopped here because the food labels it updates
// belong to the area view.
void MapLayer::mapView(int page) {
    unschedule("changeTimerLabel");
    removeChildByTag(kTitlePlateTag);
    page_ = page;
    engine::Size win = engine::Director::instance().getVisibleSize();
    auto* bg = frameSprite("bg_menu.png");
    bg->setPosition(win.width / 2, win.height / 2);
    addChild(bg, -100, kBackgroundTag);

    if (settings::step_no.get() == 1) tutorialView(2);
    settings::lastView_place.set(0);
    // The area view's return button reads this page back.
    settings::lastView_map.set(page);
    settings::flush();

    IntRow eventBird = Util::getEventBirdInfo();
    // The page's icons, locks and buttons hang on this holder, and so do the delayed area
    // openings: removing it clears the page and cancels them.
    auto* holder = ModalLayer::create();
    addChild(holder, kAreaMapTag, kAreaMapTag);

    auto* twitter = spriteButton("twitter.png", [](engine::Ref* sender) {
        engine::MessageBox(GameConfig::snsPageUrl(), "notice_url");
        if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) item->setEnabled(true);
    });
    twitter->setPosition(150, win.height - 70);
    auto* twitterMenu = engine::Menu::create(twitter);
    twitterMenu->setPosition(0, 0);
    holder->addChild(twitterMenu, 1);

    for (int k = 0; k < areasOn(page); ++k) addAreaIcon(holder, firstArea(page) + k, k, eventBird);
    // Area 7 has no icon, so addAreaIcon never starts its opening; the last page does it instead.
    if (page == kMapPageCount && settings::openArea_(kUnnamedArea).get()) {
        map_fx::after(holder, map_fx::kPressDelay, [this] { execOpenArea(kUnnamedArea); });
    }
    addPageButtons(holder);
}

// `k` is the slot on the page; odd areas stand left of the centre, even ones right. Area 5 is slot
// 0 of page 2: 68 left and 110 below the centre.
void MapLayer::addAreaIcon(engine::Node* holder, int area, int k, const std::vector<int>& eventBird) {
    engine::Size win = engine::Director::instance().getVisibleSize();
    engine::Vec2 at(win.width / 2 + (area % 2 == 1 ? -68 : 68), win.height / 2 + kAreaDy[k]);
    auto* icon =
        spriteButton(map_fx::format("icon_stage%02d.png", area), [this](engine::Ref* s) { pushMapBtn(s); });
    // pushMapBtn reads the area number back from this tag.
    icon->setTag(area);
    icon->setPosition(at);
    auto* menu = engine::Menu::create(icon);
    menu->setPosition(0, 0);
    holder->addChild(menu, 1, area + kMenuOffset);
    engine::Size size = icon->getContentSize();

    // At least 1, so the first area is open before anything is cleared. With 3 stored, areas 1 and
    // 2 carry the clear mark, 3 is plainly open and 4 onwards are locked.
    int opened = std::max(1, settings::clearArea_no.get());
    if (area > opened) {
        auto* lock = frameSprite("lock.png");
        lock->setPosition(at.x, at.y + 10);
        holder->addChild(lock, 5, area + kLockOffset);
        menu->setEnabled(false);
        icon->setColor(engine::Color3B::GRAY);
    }
    if (area < opened) {
        auto* done = frameSprite("mission_clear.png");
        done->setPosition(at.x + size.width / 2 - 15, at.y + size.height / 2 - 15);
        holder->addChild(done, 6);
    }
    if (int medal = settings::area_star_level(area).get(); medal != 0) {
        auto* mark = frameSprite(map_fx::format("clearmedal%d.png", medal));
        mark->setPosition(at.x + size.width / 2 - 15, at.y - size.height / 2 + 15);
        holder->addChild(mark, 6);
    }
    // The row holds area, stage and bird variant in that order; a shorter row means no event bird.
    if (eventBird.size() >= 3 && eventBird[0] == area) {
        auto& makeBird = MapSeams::instance().eventBird;
        if (!makeBird) engine::logWarning("map: no event bird yet");
        if (auto* bird = makeBird ? makeBird(eventBird[2] == 1 ? 90 : 89) : nullptr) {
            bird->setPosition(at.x - 40, at.y - 10);
            bird->setScale(0.34f);
            holder->addChild(bird, 7);
        }
        if (!settings::isKujyakuTutorialView.get()) {
            // Stored before the page is shown, so the page comes up once.
            settings::isKujyakuTutorialView.store(true);
            showTutorialPage(52);
        }
    }
    if (settings::openArea_(area).get())
        map_fx::after(holder, map_fx::kPressDelay, [this, area] { execOpenArea(area); });
    if (area == kLastArea) {
        auto* notice = frameSprite("yokoku2.png");
        notice->setPosition(win.width / 2 + 120, 210);
        holder->addChild(notice, 6);
    }
}

void MapLayer::addPageButtons(engine::Node* holder) {
    engine::Size win = engine::Director::instance().getVisibleSize();
    auto add = [&](const char* picture, int item, int menuTag, engine::Vec2 at) {
        auto* button = spriteButton(picture, [this](engine::Ref* s) { aboutPageSelect(s); });
        button->setTag(item);
        button->setPosition(at);
        auto* menu = engine::Menu::create(button);
        menu->setPosition(0, 0);
        holder->addChild(menu, 1, menuTag);
    };
    if (page_ != 1) add("button_areanext2.png", kPrevPageItem, kPrevPageMenu, {50, win.height / 2 + 130});
    if (page_ != kMapPageCount) {
        add("button_areanext.png", kNextPageItem, kNextPageMenu, {270, win.height / 2 - 130});
    }
}

void MapLayer::aboutPageSelect(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // Anything but the previous-page button, a null sender included, turns forward.
    pageChange(!node || node->getTag() != kPrevPageItem);
}

void MapLayer::pageChange(bool forward) {
    removeChildByTag(kAreaMapTag);
    removeChildByTag(kBackgroundTag);
    // At either end the clamp gives the same page again: forward from 2 gives 3, held to 2. The
    // page is then rebuilt, without the page-turn sound.
    int page = std::clamp(page_ + (forward ? 1 : -1), 1, kMapPageCount);
    bool changed = page != page_;
    mapView(page);
    if (changed) map_fx::playEffect("pageturn1.mp3");
}

void MapLayer::pushMapBtn(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    engine::Node* holder = getChildByTag(kAreaMapTag);
    if (!item || !holder) return;
    // One area at a time: the first tap holds every menu of the page until the area view is built.
    for (engine::Node* child : holder->getChildren()) map_fx::setMenuEnabled(child, false);
    int area = item->getTag();
    // Must be stored before the view is built: scrollToStage compares it with the area shown.
    settings::area_no.store(area);
    map_fx::playEffect("button55.mp3");
    map_fx::pressPulse(item);
    // Runs on the layer, not on the button, because the callback removes the holder the button
    // sits in. The area is captured by value for the same reason.
    map_fx::after(this, map_fx::kPressDelay, [this, area] {
        removeChildByTag(kAreaMapTag);
        removeChildByTag(kBackgroundTag);
        areaView(area);
    });
}
