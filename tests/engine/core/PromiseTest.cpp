// Removing a node with clean-up silences its whole subtree: no callback ever runs on a removed node.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/svc/HttpClient.h"
#include "engine/testing/Driver.h"

using namespace engine;

namespace {

// A scene with a layer and, under it, a popup with one child: the subtree that gets removed.
struct Fixture : ::testing::Test {
    // Declared first and so destroyed last: the reference to the child is let go while the driver
    // still exists.
    engine::testing::Driver driver;
    Layer* layer = nullptr;
    Node* popup = nullptr;
    Node* child = nullptr;
    // Tests read the child after its removal, past the frame that would free it.
    RefPtr<Node> keepChild;
    int calls = 0;

    // The popup fills the design area and the child covers its lower left 100 by 100 points, which
    // is where the touch test presses.
    void SetUp() override {
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        popup = Node::create();
        popup->setContentSize(Size(320, 568));
        child = Node::create();
        child->setContentSize(Size(100, 100));
        keepChild = RefPtr<Node>(child);
        popup->addChild(child);
        layer->addChild(popup);
        driver.runScene(scene);
    }
    // Counts every phase, so a stray move, end or cancel shows up in the total. Returning true
    // claims the touch; without that, later phases would not come anyway and the tests would prove
    // nothing.
    EventListenerTouchOneByOne* countingListener() {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch*, Event*) {
            ++calls;
            return true;
        };
        l->onTouchMoved = [this](Touch*, Event*) { ++calls; };
        l->onTouchEnded = [this](Touch*, Event*) { ++calls; };
        l->onTouchCancelled = [this](Touch*, Event*) { ++calls; };
        return l;
    }
};

using Promise = Fixture;

}  // namespace

// Covers a delayed call, an interval timer, per-frame updates, an endless action and a move,
// spread over the removed node and its child. The step of 0.05 s ends before the first call is due
// at 0.1 s, so all of them are still waiting when the popup goes.
TEST_F(Promise, RemovalStopsDelayedCallsIntervalTimersAndActionsOfTheSubtree) {
    child->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { ++calls; })));
    child->schedule([this](float) { ++calls; }, 0.1f, "tick");
    child->scheduleUpdate();
    popup->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { ++calls; }))));
    child->runAction(MoveBy::create(1, Vec2(100, 0)));
    driver.advance(0.05);
    EXPECT_EQ(calls, 0);
    popup->removeFromParent();
    // The move has already carried the child a few points by now. It must freeze there and not
    // finish the 100 points or jump back.
    Vec2 removedAt = child->getPosition();
    driver.advance(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(child->getPosition(), removedAt);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

// The token follows clean-up, not memory: at the end it has expired although the fixture still
// holds the child. Moving a node between parents must pass false for clean-up, or work guarded by
// the token would be dropped.
TEST_F(Promise, LifeTokenExpiresOnRemovalWithCleanUpButNotOnReparenting) {
    std::weak_ptr<void> token = child->lifeToken();
    EXPECT_FALSE(token.expired());
    // Covers the gap between the two parents, when the tree holds no reference to the child.
    child->retain();
    child->removeFromParentAndCleanup(false);
    layer->addChild(child);
    child->release();
    EXPECT_FALSE(token.expired());
    popup->removeFromParent();
    EXPECT_FALSE(token.expired()) << "the child moved to the layer";
    child->removeFromParent();
    EXPECT_TRUE(token.expired());
}

// This node never had a parent, so no removal cleans it up. Nothing keeps it past the frame, and
// its destruction alone must end the token.
TEST_F(Promise, TokenOfADestroyedNodeExpires) {
    std::weak_ptr<void> token;
    {
        Node* loose = Node::create();
        token = loose->lifeToken();
    }
    driver.advance(0.02);
    EXPECT_TRUE(token.expired());
}

// The listener has claimed the touch, so it is owed the move and the end. Removing an ancestor in
// between must cancel that debt without sending anything, not even a cancel, so the count stays at
// 1.
TEST_F(Promise, TouchInFlightGetsNothingAfterItsNodeIsRemoved) {
    driver.frames(1);
    Director::instance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(countingListener(),
                                                                                      child);
    driver.touchDown(Vec2(50, 50));
    EXPECT_EQ(calls, 1);
    popup->removeFromParent();
    driver.touchMove(Vec2(60, 60));
    driver.touchUp(Vec2(60, 60));
    driver.frames(1);
    EXPECT_EQ(calls, 1);
}

// The first key shows that the listener works, so the unchanged count after the removal means
// something.
TEST_F(Promise, KeyListenersOfTheSubtreeGoWithIt) {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode, Event*) { ++calls; };
    Director::instance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, child);
    driver.key(KeyCode::Back);
    EXPECT_EQ(calls, 1);
    popup->removeFromParent();
    driver.key(KeyCode::Back);
    EXPECT_EQ(calls, 1);
}

// After 0.1 s of a 5 s step there is plenty of time left for the last call. The sequence has to
// notice after each step that its node was cleaned up, not only at the start of a frame.
TEST_F(Promise, ASequenceStopsAfterAStepRemovesItsNode) {
    child->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                      CallFunc::create([this] { ++calls; }), nullptr));
    // One large step: the removal must still stop the rest.
    Director::instance().mainLoop(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(popup->getChildrenCount(), 0u);
}

TEST_F(Promise, ACallbackMayRemoveItsOwnAncestor) {
    // The popup is removed while an action of its own child is running, so the sequence and this
    // callback are being cleaned up as they execute. They have to stay valid until the callback
    // returns.
    child->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                                          popup->removeFromParent();
                                          // Still allocated until the frame ends.
                                          child->setPosition(1, 1);
                                          ++calls;
                                      })));
    driver.advance(0.5);
    // Exactly 1: the callback ran to its last line and was not started again in the later frames.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

// Both calls take no time and fall in the same step. Stopping all actions includes the sequence
// that is making the call, so it must not go on to its second entry.
TEST_F(Promise, StoppingOwnActionsInsideACallbackStopsTheSequence) {
    child->runAction(Sequence::create(CallFunc::create([this] { child->stopAllActions(); }),
                                      CallFunc::create([this] { ++calls; })));
    driver.advance(0.1);
    EXPECT_EQ(calls, 0);
}

// Two requests differ only in the token they carry: one belongs to the layer, which stays, the
// other to the child, which goes with the popup. The server echoes the body, so the text shows
// which answer came through.
TEST_F(Promise, HttpAnswerForARemovedNodeIsDropped) {
    httplib::Server server;
    // One request per connection, so stopping the server does not wait for idle keep-alives.
    server.set_keep_alive_max_count(1);
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.body, "text/plain");
    });
    // Binding before the thread starts gives the port number needed for the address, and a free
    // port lets tests run side by side.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/echo";

    std::string kept, dropped;
    HttpClient::instance().post(
        url, "a", "kept", [&](const HttpResponse& r) { kept = r.body; }, layer->lifeToken());
    HttpClient::instance().post(
        url, "b", "dropped", [&](const HttpResponse& r) { dropped = r.body; }, child->lifeToken());
    // Done before any frame is stepped after the posts, so the child's token has expired by the
    // time answers are handed out.
    popup->removeFromParent();
    driver.advance(0.1);
    // Stopping ends the serving loop so that the join can return. The thread uses the local server
    // by reference and must be finished before that goes out of scope.
    server.stop();
    serving.join();
    EXPECT_EQ(kept, "a");
    EXPECT_EQ(dropped, "");
}
