// Headless screenshots: the Director draws the running scene into an off-screen renderer; the PNG has
// real pixels, letterboxed when the output's shape differs from the design's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/SdlGraphics.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/gfx/GraphicsBackend.h"
#include "engine/gfx/Sprite.h"

using namespace engine;

namespace {

using Rgba = std::array<std::uint8_t, 4>;
Rgba at(const Image& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No display at all: nothing here may need one.
        setenv("SDL_VIDEODRIVER", "offscreen-none", 1);
        unsetenv("DISPLAY");
        useSdlGraphics();
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(200, 0, 0, 255), 320, 568));
        Sprite* square = Sprite::createSolid(Size(20, 20), Color3B(0, 0, 255));
        square->setAnchorPoint(Vec2());
        square->setPosition(Vec2(10, 10));
        scene->addChild(square);
        Director::instance().runWithScene(scene);
        file_ =
            (std::filesystem::temp_directory_path() / ("birds-shot-" + std::to_string(::getpid()) + ".png"))
                .string();
    }
    void TearDown() override {
        Director::instance().reset();
        std::filesystem::remove(file_);
    }
    std::optional<Image> shoot(int w, int h) {
        auto renderer = createOffscreenRenderer(w, h);
        if (!renderer) return std::nullopt;
        Director::instance().drawScene(*renderer);
        if (!renderer->savePng(file_)) return std::nullopt;
        return loadImageFile(file_);
    }
    std::string file_;
};

TEST_F(ScreenshotTest, DesignSizeGivesA640By1136Picture) {
    auto image = shoot(640, 1136);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 1136);
    EXPECT_EQ(at(*image, 0, 0), (Rgba{200, 0, 0, 255}));
    EXPECT_EQ(at(*image, 639, 1135), (Rgba{200, 0, 0, 255}));
    // The square covers points (10..30, 10..30): pixels 20..60 across, 1076..1116 down.
    EXPECT_EQ(at(*image, 40, 1096), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(at(*image, 70, 1096), (Rgba{200, 0, 0, 255}));
}

TEST_F(ScreenshotTest, WiderOutputIsLetterboxed) {
    auto image = shoot(800, 1136);
    ASSERT_TRUE(image);
    // Two pixels per point still fit the height; 80 black pixels either side.
    EXPECT_EQ(at(*image, 40, 500), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(*image, 760, 500), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(*image, 81, 500), (Rgba{200, 0, 0, 255}));
    EXPECT_EQ(at(*image, 718, 500), (Rgba{200, 0, 0, 255}));
    EXPECT_EQ(at(*image, 120, 1096), (Rgba{0, 0, 255, 255}));
    // Touches map back through the same letterbox.
    Director::instance().setFrameSize(Size(800, 1136));
    EXPECT_EQ(Director::instance().convertToDesign(Vec2(120, 1096)), Vec2(20, 20));
    Director::instance().setFrameSize(Size(640, 1136));
}

TEST_F(ScreenshotTest, NothingIsDrawnInTheLetterboxBars) {
    // A node reaching past both side edges and the bottom, as a bird walking off the stage does.
    Sprite* wide = Sprite::createSolid(Size(400, 40), Color3B(0, 255, 0));
    wide->setAnchorPoint(Vec2());
    wide->setPosition(Vec2(-40, -20));
    Director::instance().getRunningScene()->addChild(wide);
    for (auto [w, h] : {std::pair{800, 1136}, std::pair{640, 1300}}) {
        auto image = shoot(w, h);
        ASSERT_TRUE(image);
        const int barX = (w - 640) / 2;
        const int barY = (h - 1136) / 2;
        for (int x = 0; x < w; x += 7) {
            for (int y = 0; y < h; y += 7) {
                const bool inBar = x < barX - 1 || x > w - barX || y < barY - 1 || y > h - barY;
                if (!inBar) continue;
                ASSERT_EQ(at(*image, x, y), (Rgba{0, 0, 0, 255})) << w << "x" << h << " at " << x << "," << y;
            }
        }
        // Inside the design area the node still shows.
        EXPECT_EQ(at(*image, barX + 4, h - barY - 4), (Rgba{0, 255, 0, 255}));
    }
}

}  // namespace
