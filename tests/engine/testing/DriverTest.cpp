/*
 * Drives a small scene through the testing Driver and checks what it reports back. colourScene
 * builds a scene holding a coloured layer that holds one node, and the lookups, the node details
 * and the tree dump rely on the numbers chosen there. Director, Clock and the audio engine are
 * shared by the whole process, so the tests measure differences or set the state they need.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Label.h"
#include "engine/svc/Audio.h"
#include "engine/svc/Clock.h"
#include "engine/svc/FileUtils.h"
#include "engine/testing/Driver.h"

using namespace engine;

namespace {

// The node is 20 by 10, centred on (50, 60) by its middle anchor, with local z 3 and tag 7.
Scene* colourScene() {
    Scene* scene = Scene::create();
    Layer* layer = LayerColor::create(Color4B(255, 0, 0, 255));
    scene->addChild(layer);
    Node* node = Node::create();
    node->setContentSize(Size(20, 10));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(50, 60);
    layer->addChild(node, 3, 7);
    return scene;
}

}  // namespace

TEST(Driver, AdvanceRunsWholeFramesAndMovesTheWallClockAlong) {
    engine::testing::Driver driver;
    driver.runScene(colourScene());
    // Pins the wall clock to a known second so that the checks below can compare against fixed
    // numbers.
    Clock::instance().fixAt(1'000'000);
    // The frame counter belongs to the shared Director, so only the growth since here says
    // anything about this test.
    auto frames = Director::instance().getFrameCount();
    driver.advance(1);
    // One second of game time is 60 frames. The clock check allows a tiny error because the time
    // is added up in fractions of a second.
    EXPECT_EQ(Director::instance().getFrameCount() - frames, 60u);
    EXPECT_NEAR(Clock::instance().nowPrecise(), 1'000'001, 1e-6);
    // Moves the wall clock without running frames: 1,000,001 + 3,600 = 1,003,601.
    driver.advanceClock(3600);
    EXPECT_EQ(Clock::instance().now(), 1'003'601);
    EXPECT_EQ(Director::instance().getFrameCount() - frames, 60u) << "only the clock moved";
    ASSERT_TRUE(driver.setClock("2026-01-02 03:04:05"));
    // Parsing the same text again keeps the check independent of the machine's time zone.
    EXPECT_EQ(Clock::instance().now(), *Clock::parseLocal("2026-01-02 03:04:05"));
}

TEST(Driver, AnHourOfIdleGameTimeRunsQuickly) {
    engine::testing::Driver driver;
    driver.runScene(colourScene());
    int calls = 0;
    driver.runningScene()->schedule([&](float) { ++calls; }, 30, "arrivals");
    auto start = std::chrono::steady_clock::now();
    driver.advance(3600);
    // A 30-second interval fits 3600 / 30 = 120 times into the hour, so running quickly must not
    // skip or merge calls.
    EXPECT_EQ(calls, 120);
    // Not a timing assertion on speed: only that an hour does not take anything like real time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST(Driver, ReadsNodeStateAndTheTree) {
    engine::testing::Driver driver;
    driver.runScene(colourScene());
    Node* node = driver.find("7");
    ASSERT_NE(node, nullptr);
    // The action is started but no frame runs before the check, so the position is still (50, 60)
    // and only the tag shows that it is active.
    node->runAction(MoveBy::create(10, Vec2(1, 0)))->setTag(42);
    auto info = driver.info("7");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->localZ, 3);
    EXPECT_EQ(info->worldPosition, Vec2(50, 60));
    // The anchor is the middle, so the box starts half a size before the position: 50 - 10 = 40
    // and 60 - 5 = 55.
    EXPECT_EQ(info->worldBoundingBox, Rect(40, 55, 20, 10));
    EXPECT_EQ(info->actionTags, std::vector<int>{42});
    EXPECT_EQ(driver.runningSceneType(), "Scene");
    EXPECT_EQ(driver.mainLayerType(), "LayerColor");
    // The star stands for the layer between the scene and the node.
    EXPECT_EQ(driver.find("/*/7"), node) << "a leading slash starts at the scene";
    nlohmann::json tree = driver.dumpTree();
    EXPECT_EQ(tree["type"], "Scene");
    EXPECT_EQ(tree["children"][0]["children"][0]["tag"], 7);
}

TEST(Driver, ScreenshotIsA640By1136Png) {
    engine::testing::Driver driver;
    driver.runScene(colourScene());
    auto* label = Label::createWithSystemFont("こんにちは", "Helvetica", 20);
    ASSERT_NE(label, nullptr);
    label->setPosition(160, 284);
    driver.runningScene()->getMainLayer()->addChild(label);
    std::string path = std::string(BIRDS_BUILD_DIR) + "/driver-shot.png";
    // Removes the picture of an earlier run, which would otherwise satisfy the checks even if
    // nothing were written.
    std::filesystem::remove(path);
    ASSERT_TRUE(driver.screenshot(path));
    std::string png = FileUtils::instance().getStringFromFile(path);
    // A PNG starts with an 8-byte signature, a 4-byte length and a 4-byte chunk name. Width and
    // height follow at 16 and 20, so 24 bytes are needed.
    ASSERT_GT(png.size(), 24u);
    // Reads four bytes with the highest first, as PNG stores them: 00 00 02 80 is 2 * 256 + 128 =
    // 640. Casting to uint8_t first keeps bytes from 0x80 up from turning negative where char is
    // signed.
    auto be32 = [&png](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    // Skips the first signature byte, which is not a letter.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 1136u);
}

TEST(Driver, SoundLogListsWhatWasPlayed) {
    engine::testing::Driver driver;
    AudioEngine::instance().playEffect("button55.mp3");
    EXPECT_EQ(driver.sounds(), std::vector<std::string>{"effect:button55.mp3"});
    driver.clearSounds();
    EXPECT_TRUE(driver.sounds().empty());
}
