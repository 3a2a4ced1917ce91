/*
 * Checks the node tree: order, transforms, displayed opacity and colour, and the hooks called when
 * nodes enter and leave a running scene. Most tests build a small tree without running it, because
 * order and coordinates can be computed at any time. The hook test does run scenes, using a node
 * that writes each hook to a log owned by the test. A driver is made in every test, including
 * those that never step a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"

using namespace engine;

namespace {

// Writes each hook to a log it does not own. The log has to outlive the node, since leaving the
// scene writes to it once more, and it is set right after creation so that it is there before any
// hook can run. Each override calls the base first, so the entry is made after the node's own work
// for that hook.
struct Recorder : Node {
    static Recorder* create(std::vector<std::string>* log, std::string name) {
        auto* n = makeAutoreleased<Recorder>();
        n->log = log;
        n->label = std::move(name);
        return n;
    }
    void onEnter() override {
        Node::onEnter();
        log->push_back(label + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log->push_back(label + ":finished");
    }
    void onExit() override {
        Node::onExit();
        log->push_back(label + ":exit");
    }
    std::vector<std::string>* log = nullptr;
    std::string label;
};

// Rotation works in floats, where the cosine of 90 degrees is not exactly 0, so points are
// compared with a small tolerance.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

}  // namespace

// Tag 7 is on both a and b. The lookup returns a because it was added first, although b has the
// lower z.
TEST(Node, EqualZKeepsInsertionOrderAndTagLookupFindsTheFirst) {
    engine::testing::Driver driver;
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1, 7);
    parent->addChild(b, 0, 7);
    parent->addChild(c, 1, 8);
    EXPECT_EQ(parent->getChildByTag(7), a);
    std::vector<Node*> order;
    parent->collectFrontToBack(order);
    // Front to back: c (z 1, later), a (z 1), b (z 0), then the parent itself.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], c);
    EXPECT_EQ(order[1], a);
    EXPECT_EQ(order[2], b);
    EXPECT_EQ(order[3], parent);
}

// The bird's own z counts only within the field, so the field's -100 keeps it behind the panel.
// Its global z of 1 is compared across the whole tree and beats the panel's 0, whatever the local
// values are.
TEST(Node, GlobalZLiftsASubtreeAboveItsParentsSiblings) {
    engine::testing::Driver driver;
    Node* root = Node::create();
    Node* field = Node::create();
    Node* bird = Node::create();
    Node* panel = Node::create();
    root->addChild(field, -100);
    field->addChild(bird);
    root->addChild(panel, 999);
    std::vector<Node*> order;
    root->collectFrontToBack(order);
    EXPECT_EQ(order.front(), panel);
    bird->setGlobalZOrder(1);
    // Without this, front() could still be the panel from the earlier pass.
    order.clear();
    root->collectFrontToBack(order);
    EXPECT_EQ(order.front(), bird);
}

// The anchor is the centre of the 20 by 10 node, its point (10, 5), and that point sits at (100,
// 50). The node's corner is therefore at (100 - 10, 50 - 5) = (90, 45), and turning or scaling
// leaves the anchor where it is.
TEST(Node, TransformRotatesClockwiseAroundTheAnchor) {
    engine::testing::Driver driver;
    Node* parent = Node::create();
    Node* n = Node::create();
    parent->addChild(n);
    n->setContentSize(Size(20, 10));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 50);
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(90, 45));
    n->setRotation(90);
    // The right edge's middle (20, 5) turns from pointing +x to pointing -y.
    expectNear(n->convertToWorldSpace(Vec2(20, 5)), Vec2(100, 40));
    // A quarter turn swaps the sides of the box, from 20 by 10 to 10 by 20.
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 10, 1e-3);
    EXPECT_NEAR(box.size.height, 20, 1e-3);
    n->setRotation(0);
    n->setScale(2, 3);
    // Scaling by 2 and 3 gives 40 by 30 around the same anchor, so the origin is (100 - 20, 50 -
    // 15) = (80, 35).
    box = n->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 80, 1e-3);
    EXPECT_NEAR(box.origin.y, 35, 1e-3);
    EXPECT_NEAR(box.size.width, 40, 1e-3);
    EXPECT_NEAR(box.size.height, 30, 1e-3);
    // The way back undoes the scale: the anchor's world point is (10, 5) from the node's corner
    // and (0, 0) when measured from the anchor.
    expectNear(n->convertToNodeSpace(Vec2(100, 50)), Vec2(10, 5));
    expectNear(n->convertToNodeSpaceAR(Vec2(100, 50)), Vec2(0, 0));
}

// A layer's position places its lower left corner. Once the anchor counts, the position places the
// centre instead, so (160, 284), half the size, puts the corner back at the origin.
TEST(Node, LayersIgnoreTheirAnchorForPositioning) {
    engine::testing::Driver driver;
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(320, 568));
    layer->setPosition(10, 20);
    expectNear(layer->convertToWorldSpace(Vec2()), Vec2(10, 20));
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setPosition(160, 284);
    expectNear(layer->convertToWorldSpace(Vec2()), Vec2(0, 0));
}

// The displayed value is worked out with whole numbers: 200 * 100 / 255 is 78. Opacity and colour
// have separate switches, so turning on the first leaves the child white until the second is on
// too.
TEST(Node, OpacityCascadesOnlyWhenEnabled) {
    engine::testing::Driver driver;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(100);
    child->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 100 / 255);
    parent->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
}

// Without a transition the old scene leaves before the new one enters. With one, both are alive
// for a while, so the new scene enters first, the old one leaves, and the finished hook comes
// last. Code that expects the old scene to be gone when the new one enters holds only in the first
// case.
TEST(Node, EnterTransitionFinishedFiresOnceWithAndWithoutTransition) {
    for (TransitionKind kind : {TransitionKind::None, TransitionKind::Fade, TransitionKind::FadeTiles}) {
        // The log outlives the driver, whose reset still exits the scene.
        std::vector<std::string> log;
        engine::testing::Driver driver;
        Scene* first = Scene::create();
        first->addChild(Recorder::create(&log, "first"));
        driver.runScene(first);
        EXPECT_EQ(log, (std::vector<std::string>{"first:enter", "first:finished"}));
        log.clear();
        Scene* second = Scene::create();
        Recorder* layer = Recorder::create(&log, "second");
        second->addChild(layer);
        Director::instance().replaceScene(second, kind, 1.0f);
        EXPECT_TRUE(log.empty()) << "replacing waits for the next frame";
        // Twice the transition's length, so a hook that fired again after the end would also be in
        // the log.
        driver.advance(2);
        std::vector<std::string> expected =
            kind == TransitionKind::None
                ? std::vector<std::string>{"first:exit", "second:enter", "second:finished"}
                : std::vector<std::string>{"second:enter", "first:exit", "second:finished"};
        EXPECT_EQ(log, expected) << int(kind);
        // A node added later to the running scene also gets both hooks once.
        log.clear();
        // No frame runs between the adding and the check, so both hooks are called from within the
        // adding itself. The parent's hooks are not repeated.
        layer->addChild(Recorder::create(&log, "late"));
        EXPECT_EQ(log, (std::vector<std::string>{"late:enter", "late:finished"}));
    }
}

// Recorder sits in an unnamed namespace, so that prefix has to be stripped as well as the engine's
// own.
TEST(Node, TypeNameIsTheClassNameWithoutNamespace) {
    std::vector<std::string> log;
    engine::testing::Driver driver;
    EXPECT_EQ(Scene::create()->getTypeName(), "Scene");
    EXPECT_EQ(Recorder::create(&log, "x")->getTypeName(), "Recorder");
}
