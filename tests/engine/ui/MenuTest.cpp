/*
 * Runs a scene with one menu of two items and sends it touches and keys through the Driver, then
 * checks which callbacks ran, which image shows and which touches reach listeners further back.
 * Callbacks write the sender's tag into a shared list, so the list tells both which item fired and
 * how often. Later tests add a modal layer or a second menu in front to check that draw order
 * decides who gets the input.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Layer.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

using namespace engine;

namespace {

Node* image(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// The items are centred on their positions: a covers x 80 to 120 and b x 180 to 220, both y 90 to
// 110. The tests' touch points rely on this.
struct Menus : ::testing::Test {
    engine::testing::Driver driver;
    Layer* layer = nullptr;
    Menu* menu = nullptr;
    MenuItemSprite* a = nullptr;
    MenuItemSprite* b = nullptr;
    std::vector<int> fired;

    void SetUp() override {
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        auto callback = [this](Ref* sender) { fired.push_back(static_cast<Node*>(sender)->getTag()); };
        a = MenuItemSprite::create(image(40, 20), image(40, 20), image(40, 20), callback);
        a->setTag(1);
        b = MenuItemSprite::create(image(40, 20), image(40, 20), callback);
        b->setTag(2);
        menu = Menu::create(a, b, nullptr);
        menu->setPosition(Vec2());
        a->setPosition(100, 100);
        b->setPosition(200, 100);
        layer->addChild(menu, 10);
        // The scene runs only once the whole tree is in place, so each test starts with a menu
        // that can take touches.
        driver.runScene(scene);
    }
};

}  // namespace

TEST_F(Menus, ReleaseInsideTheItemItStartedOnFires) {
    driver.tap(Vec2(100, 100));
    EXPECT_EQ(fired, std::vector<int>{1});
    // Started on a, released on b: nothing.
    driver.drag(Vec2(100, 100), Vec2(200, 100), 0.1);
    EXPECT_EQ(fired, std::vector<int>{1});
    // Leaving and coming back still fires.
    driver.touchDown(Vec2(100, 100));
    // x 160 lies in the gap between the items, past a's right edge at 120, so a loses its
    // selection but the press goes on.
    driver.touchMove(Vec2(160, 100));
    EXPECT_FALSE(a->isSelected());
    driver.touchMove(Vec2(105, 102));
    EXPECT_TRUE(a->isSelected());
    driver.touchUp(Vec2(105, 102));
    EXPECT_EQ(fired, (std::vector<int>{1, 1}));
}

TEST_F(Menus, SelectedImageShowsWhilePressed) {
    driver.touchDown(Vec2(100, 100));
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    driver.touchUp(Vec2(100, 100));
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    // With no press going on, a disabled item swaps its normal image for the third one given to
    // create.
    a->setEnabled(false);
    EXPECT_TRUE(a->getDisabledImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
}

TEST_F(Menus, DisabledItemsAndMenusDoNotFireOrSwallow) {
    int below = 0;
    auto* l = EventListenerTouchOneByOne::create();
    // Counts the touches the menu lets through. The menu is a child of this listener's layer and
    // so is asked first.
    l->onTouchBegan = [&](Touch*, Event*) {
        ++below;
        return true;
    };
    Director::instance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, layer);
    a->setEnabled(false);
    driver.tap(Vec2(100, 100));
    menu->setEnabled(false);
    driver.tap(Vec2(200, 100));
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(below, 2);
    menu->setEnabled(true);
    driver.tap(Vec2(200, 100));
    EXPECT_EQ(fired, std::vector<int>{2});
    EXPECT_EQ(below, 2) << "a touch on an item is swallowed";
    // Disabling during the press cancels the release.
    driver.touchDown(Vec2(200, 100));
    // The press began on an enabled item, so only the state at release can stop the callback.
    menu->setEnabled(false);
    driver.touchUp(Vec2(200, 100));
    EXPECT_EQ(fired, std::vector<int>{2});
}

TEST_F(Menus, AMenuOnAModalLayerWorksWhileTheModalBlocksBelow) {
    int below = 0;
    auto count = EventListenerTouchOneByOne::create();
    count->onTouchBegan = [&](Touch*, Event*) {
        ++below;
        return true;
    };
    Director::instance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(count, layer);
    // Fully transparent: the listener does the blocking, not anything drawn.
    LayerColor* modal = LayerColor::create(Color4B(0, 0, 0, 0));
    auto* swallow = EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::instance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, modal);
    // At z 999 the modal comes before the menu at z 10, so its listener swallows a touch before
    // item a or the counter sees it.
    layer->addChild(modal, 999);
    auto* ok = MenuItemSprite::create(image(60, 30), nullptr, [this](Ref*) { fired.push_back(99); });
    ok->setPosition(160, 300);
    Menu* popupMenu = Menu::create(ok);
    popupMenu->setPosition(Vec2());
    // As a child of the modal, the popup menu is asked before the modal's own swallowing listener,
    // which would otherwise take the tap on ok.
    modal->addChild(popupMenu);
    driver.tap(Vec2(100, 100));  // item a lies under the modal layer
    driver.tap(Vec2(160, 300));
    EXPECT_EQ(fired, std::vector<int>{99});
    EXPECT_EQ(below, 0);
}

TEST_F(Menus, AlignmentCentresItemsWithPadding) {
    // Widths and padding make 40 + 10 + 40 = 90, so the row runs from -45 to 45 and the centres
    // lie 20 inside each end, at -25 and 25.
    menu->alignItemsHorizontallyWithPadding(10);
    EXPECT_FLOAT_EQ(a->getPositionX(), -25);
    EXPECT_FLOAT_EQ(b->getPositionX(), 25);
    EXPECT_FLOAT_EQ(a->getPositionY(), 0);
    // Heights and padding make 20 + 4 + 20 = 44, from 22 down to -22. The first item goes on top,
    // with its centre at 22 - 10 = 12.
    menu->alignItemsVerticallyWithPadding(4);
    EXPECT_FLOAT_EQ(a->getPositionY(), 12);
    EXPECT_FLOAT_EQ(b->getPositionY(), -12);
}

TEST_F(Menus, ColourAndOpacityCascadeToTheImages) {
    // Opacity is set on the menu and colour on the item, so the image has to gather them from two
    // levels above it.
    menu->setOpacity(128);
    a->setColor(Color3B(255, 0, 0));
    Node* img = a->getNormalImage();
    EXPECT_EQ(img->getDisplayedOpacity(), 128);
    EXPECT_EQ(img->getDisplayedColor(), Color3B(255, 0, 0));
}

TEST_F(Menus, ACallbackThatRemovesItsMenuIsSafe) {
    // Takes the menu out of the tree while it is still handling the touch that fired the callback.
    // This replaces the recording callback, so a adds nothing to the list.
    a->setCallback([this](Ref*) { menu->removeFromParent(); });
    driver.tap(Vec2(100, 100));
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    driver.tap(Vec2(200, 100));
    EXPECT_TRUE(fired.empty());
}

TEST_F(Menus, EnterActivatesTheDefaultItemOfTheFrontmostMenuThatCanTakeIt) {
    auto callback = [this](Ref* sender) { fired.push_back(static_cast<Node*>(sender)->getTag()); };
    auto* c = MenuItemSprite::create(image(40, 20), image(40, 20), callback);
    c->setTag(3);
    auto* front = Menu::create(c, nullptr);
    layer->addChild(front, 20);
    driver.frames(1);
    driver.key(KeyCode::Enter);
    EXPECT_TRUE(fired.empty()) << "no default item anywhere";

    menu->setDefaultItem(b);
    front->setDefaultItem(c);
    // Each case changes one thing from a state where both menus could answer. Removal has to stay
    // last, because the loop's resets do not put c back into the front menu.
    struct Case {
        const char* name;
        std::function<void()> set;
        std::vector<int> fired;
    } cases[] = {
        {"the front menu's default", [] {}, {3}},
        {"front menu disabled: the one behind", [&] { front->setEnabled(false); }, {2}},
        {"front menu hidden", [&] { front->setVisible(false); }, {2}},
        {"front default item disabled", [&] { c->setEnabled(false); }, {2}},
        {"front default item removed", [&] { front->removeChild(c, true); }, {2}},
    };
    for (const auto& t : cases) {
        // Undoes the previous case, so that the effects do not add up.
        fired.clear();
        front->setEnabled(true);
        front->setVisible(true);
        c->setEnabled(true);
        t.set();
        driver.key(KeyCode::Enter);
        EXPECT_EQ(fired, t.fired) << t.name;
    }
    fired.clear();
    driver.key(KeyCode::Back);
    EXPECT_TRUE(fired.empty()) << "only Enter";
}
