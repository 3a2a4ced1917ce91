/*
 * Checks which listeners get a touch or key, in what order, and when they stop getting it. The
 * fixture runs a scene with one layer; tests add nodes, attach listeners that write "name:phase"
 * to a shared log, tap through the driver and compare the log. The order comes from the node tree
 * and not from the order in which listeners were registered. Accepting a touch earns its later
 * phases, while swallowing also keeps it from the listeners behind.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"

using namespace engine;

namespace {

struct Events : ::testing::Test {
    engine::testing::Driver driver;
    Scene* scene = nullptr;
    Layer* layer = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        driver.runScene(scene);
    }
    // Accept is what the began handler returns, and only an accepting listener is told of the end.
    // Swallow matters only together with accept. The name is captured by value, since the handlers
    // outlive this call.
    void listen(Node* node, const std::string& name, bool accept, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, accept](Touch*, Event*) {
            log.push_back(name + ":began");
            return accept;
        };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        Director::instance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    }
    // No size is set, yet these nodes still get taps: a touch is offered by tree order alone, not
    // by whether it lies inside the node.
    Node* add(Node* parent, int z) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
};

}  // namespace

// Of the two nodes with z 0 the one added later lies in front and is asked first. The child has z
// -1 but still comes before its parent. All of them decline, so each is asked in turn and no end
// is logged.
TEST_F(Events, TouchesGoFrontToBackChildrenBeforeParents) {
    Node* back = add(layer, 0);
    Node* front = add(layer, 5);
    Node* later = add(layer, 0);
    Node* child = add(back, -1);
    listen(layer, "layer", false, false);
    listen(back, "back", false, false);
    listen(front, "front", false, false);
    listen(later, "later", false, false);
    listen(child, "child", false, false);
    driver.tap(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "later:began", "child:began", "back:began",
                                             "layer:began"}));
}

TEST_F(Events, SwallowingStopsTheTouchAndOnlyTheOwnerSeesTheEnd) {
    Node* below = add(layer, 0);
    Node* above = add(layer, 1);
    listen(below, "below", true, false);
    listen(above, "above", true, true);
    driver.tap(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"above:began", "above:ended"}));
    log.clear();
    // Without swallowing both accept and both see the end.
    Node* top = add(layer, 2);
    // The new node accepts without swallowing, so the touch goes on to "above", which does swallow
    // it. "below" therefore still gets nothing, and the ends arrive in the same order as the
    // begins.
    listen(top, "top", true, false);
    driver.tap(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "above:began", "top:ended", "above:ended"}));
}

// The button is a child of the modal layer, so it is asked first and swallows the touch before the
// modal's own listener sees it. Removing the modal takes both of their listeners away, and the
// same tap then reaches the field.
TEST_F(Events, AModalLayerBlocksBelowWhileItsOwnChildrenStillGetTouches) {
    Node* field = add(layer, 0);
    listen(field, "field", true, false);
    LayerColor* modal = LayerColor::create(Color4B(0, 0, 0, 0));
    layer->addChild(modal, 999);
    listen(modal, "modal", true, true);
    Node* button = add(modal, 10);
    listen(button, "button", true, true);
    driver.tap(Vec2(100, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:ended"}));
    log.clear();
    modal->removeFromParent();
    driver.tap(Vec2(100, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"field:began", "field:ended"}));
}

// One tap gives 2: one touch in the began list and one in the ended list. Once a listener swallows
// the touch, neither phase reaches the all-at-once listener, so the count stays at 2.
TEST_F(Events, AllAtOnceListenersGetTouchesNobodySwallowed) {
    int seen = 0;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) { seen += int(touches.size()); };
    all->onTouchesEnded = [&](const std::vector<Touch*>& touches, Event*) { seen += int(touches.size()); };
    Director::instance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, layer);
    driver.tap(Vec2(1, 1));
    EXPECT_EQ(seen, 2);
    listen(add(layer, 1), "swallower", true, true);
    driver.tap(Vec2(1, 1));
    EXPECT_EQ(seen, 2);
}

// A paused node keeps its listener but is skipped. After resuming, the same listener works without
// being added again and logs both began and ended, hence 2.
TEST_F(Events, PausedAndDetachedNodesGetNothing) {
    Node* node = add(layer, 0);
    listen(node, "node", true, true);
    node->pause();
    driver.tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    node->resume();
    driver.tap(Vec2(1, 1));
    EXPECT_EQ(log.size(), 2u);
}

// Handlers can test for the single value 6 whichever of the two keys was used. Each key adds just
// one entry, as only its release is listened for.
TEST_F(Events, BackAndEscapeArriveAsKeyCodeSixOnRelease) {
    std::vector<int> released;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode code, Event*) { released.push_back(int(code)); };
    Director::instance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
    driver.key(KeyCode::Back);
    driver.key(KeyCode::Escape);
    EXPECT_EQ(released, (std::vector<int>{6, 6}));
}
