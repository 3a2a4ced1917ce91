/*
 * Draws a small node tree into a render texture, saves it as a PNG and reads the file back to
 * compare pixels. Sizes and positions are given in points with y up, while the picture has two
 * pixels per point and rows counted from the top. The callback of a save is also checked, both
 * when the file is written and when it cannot be.
 */
#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Sprite.h"

using namespace engine;
using gfxtest::Rgba;

namespace {

using RenderTextureTest = gfxtest::GfxTest;

TEST_F(RenderTextureTest, DrawsATreeAndSavesItWithACallback) {
    RenderTexture* rt = RenderTexture::create(10, 8);
    ASSERT_NE(rt, nullptr);
    // Clearing comes before drawing, because it fills the whole texture and would wipe out the
    // square.
    rt->clear(1, 0, 0, 1);
    Sprite* square = Sprite::createSolid(Size(4, 4), Color3B(0, 255, 0));
    square->setAnchorPoint(Vec2());
    square->setPosition(Vec2(2, 2));
    square->addChild(Sprite::createSolid(Size(1, 1), Color3B(0, 0, 255)));
    rt->drawNode(square);

    std::string saved;
    int calls = 0;
    // The callback runs before saveToFile returns, as the count checked right after shows, so
    // capturing locals by reference is sound.
    ASSERT_TRUE(rt->saveToFile("ranburu.png", [&](RenderTexture* from, const std::string& path) {
        EXPECT_EQ(from, rt);
        saved = path;
        ++calls;
    }));
    EXPECT_EQ(calls, 1);
    // A bare file name is placed in the writable folder, and the callback receives the full path.
    EXPECT_EQ(saved, FileUtils::instance().getWritablePath() + "ranburu.png");
    auto image = loadImageFile(saved);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 20);
    ASSERT_EQ(image->height, 16);
    EXPECT_EQ(gfxtest::at(*image, 1, 1), (Rgba{255, 0, 0, 255}));
    // Point (4, 4) of the square: pixel (8, 16 - 8).
    EXPECT_EQ(gfxtest::at(*image, 9, 7), (Rgba{0, 255, 0, 255}));
    // The child, centred on the square's origin (sprites anchor in the middle).
    EXPECT_EQ(gfxtest::at(*image, 4, 12), (Rgba{0, 0, 255, 255}));
}

TEST_F(RenderTextureTest, ClearedTransparentAndFailedSaveCallsNothing) {
    RenderTexture* rt = RenderTexture::create(4, 4);
    rt->clear(0, 0, 0, 0);
    EXPECT_EQ(gfxtest::at(rt->getImage(), 2, 2)[3], 0);
    bool called = false;
    // The folders in this absolute path do not exist and are not created, so the save returns
    // false.
    EXPECT_FALSE(rt->saveToFile(path("no/such/folder/x.png"),
                                [&](RenderTexture*, const std::string&) { called = true; }));
    EXPECT_FALSE(called);
    // A texture without any width is refused with null.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

}  // namespace
