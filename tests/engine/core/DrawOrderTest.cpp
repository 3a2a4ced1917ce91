// Draw order in real pixels: the scene drawn by the off-screen renderer and read back.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/gfx/GraphicsBackend.h"
#include "engine/testing/Driver.h"

using namespace engine;

namespace {

struct DrawOrder : ::testing::Test {
    engine::testing::Driver driver;
    LayerColor* layer = nullptr;
    // The opaque black layer is the backdrop, so a probe that hits no square reads black.
    void SetUp() override {
        Scene* scene = Scene::create();
        layer = LayerColor::create(Color4B(0, 0, 0, 255));
        scene->addChild(layer);
        driver.runScene(scene);
    }
    // The square spans 100 to 140 on both axes in its parent's space, which puts the probe point
    // inside it. For a parent that is itself a square, the caller must move it to (0, 0), or it
    // would land at (200, 200), away from the probe.
    LayerColor* square(Node* parent, Color3B colour, int z) {
        LayerColor* s = LayerColor::create(Color4B(colour, 255), 40, 40);
        s->setPosition(100, 100);
        parent->addChild(s, z);
        return s;
    }
    // The colour at design point (110, 110).
    Color3B probe() {
        // One file per test: ctest runs the tests of this suite side by side.
        std::string path = std::string(BIRDS_BUILD_DIR) + "/draw-order-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        EXPECT_TRUE(driver.screenshot(path));
        auto image = loadImageFile(path);
        if (!image) return Color3B::WHITE;
        // The picture has two pixels per design point and its rows run from the top, so point
        // (110, 110) is column 220 and row 1136 - 220 = 916.
        const uint8_t* p = image->pixel(220, 1136 - 220);
        return Color3B(p[0], p[1], p[2]);
    }
};

}  // namespace

// Blue is added after red but has the lower z, so z outranks the order of adding. Green starts on
// top at 3 and is then lowered to 0, which shows that a change of z after adding also takes
// effect.
TEST_F(DrawOrder, HigherZDrawsOnTopAndNegativeZBelowTheParent) {
    square(layer, Color3B::RED, 2);
    square(layer, Color3B::BLUE, 1);
    EXPECT_EQ(probe(), Color3B::RED);
    LayerColor* below = square(layer, Color3B::GREEN, 3);
    below->setLocalZOrder(0);
    EXPECT_EQ(probe(), Color3B::RED);
    LayerColor* underParent = square(layer->getChildren()[0], Color3B::YELLOW, -1);
    underParent->setPosition(0, 0);
    EXPECT_EQ(probe(), Color3B::RED) << "a child at negative z lies under its parent";
}

// The panel wins at first because its layer has z 999 against the field's -100, whatever the
// bird's own z is. A global z of 1 takes the bird out of that nesting and above everything at 0;
// setting it back to 0 restores the tree order. The modal layer is fully transparent, so only its
// blue square can cover the bird.
TEST_F(DrawOrder, GlobalZRaisesAFieldChildAboveAModalPanel) {
    Node* field = Node::create();
    layer->addChild(field, -100);
    LayerColor* bird = square(field, Color3B::YELLOW, 0);
    LayerColor* modal = LayerColor::create(Color4B(0, 0, 0, 0));
    layer->addChild(modal, 999);
    square(modal, Color3B::BLUE, 50);
    EXPECT_EQ(probe(), Color3B::BLUE);
    bird->setGlobalZOrder(1);
    EXPECT_EQ(probe(), Color3B::YELLOW);
    bird->setGlobalZOrder(0);
    EXPECT_EQ(probe(), Color3B::BLUE);
}

TEST_F(DrawOrder, CascadedOpacityFadesChildren) {
    LayerColor* parent = square(layer, Color3B::RED, 1);
    LayerColor* child = square(parent, Color3B::WHITE, 1);
    // Covers the parent exactly, so the probe sees the child whenever the child is drawn.
    child->setPosition(0, 0);
    parent->setCascadeOpacityEnabled(true);
    // With cascading on, the parent's 0 multiplies into the child and the black backdrop shows.
    // With it off, the child is drawn in full even though its parent stays invisible.
    parent->setOpacity(0);
    EXPECT_EQ(probe(), Color3B::BLACK);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(probe(), Color3B::WHITE);
}
