/*
 * Checks how picture files turn into textures and sprites: sizes in points, reuse of a loaded
 * file, failed loads, and drawing without a texture. Tests that need a picture write it through
 * the fixture first, then load it by name or by full path and compare sizes or pointers; the last
 * test renders and reads back pixels. One point spans two pixels throughout.
 */
#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"

using namespace engine;

namespace {

using TextureCacheTest = gfxtest::GfxTest;

TEST_F(TextureCacheTest, PictureSizesAreInPoints) {
    // 170 pixels at two per point give the 85 points expected below.
    writeImage("hd/bird.png", gfxtest::solidImage(170, 170, {1, 2, 3, 255}));
    Sprite* sprite = Sprite::create("bird.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(85, 85));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 85, 85));
    // Part of the picture: the content size is the part's.
    sprite->setTextureRect(Rect(0, 0, 40, 30));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
}

TEST_F(TextureCacheTest, ForgettingAFileReadsItAgain) {
    TextureCache& cache = TextureCache::instance();
    writeImage("data/ranburu.png", gfxtest::solidImage(20, 10, {255, 0, 0, 255}));
    const std::string file = path("data/ranburu.png");
    Texture* first = cache.addImage(file);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage(file), first);
    Sprite* keeper = Sprite::createWithTexture(first);
    // Held until the release at the end, so the sprite and the picture it shows outlast the
    // removal from the cache.
    keeper->retain();

    writeImage("data/ranburu.png", gfxtest::solidImage(40, 30, {0, 255, 0, 255}));
    // Still the cached picture until the file is forgotten.
    EXPECT_EQ(cache.addImage(file)->getPixelsWide(), 20);
    cache.removeTextureForKey(file);
    EXPECT_EQ(cache.getTextureForKey(file), nullptr);
    Texture* second = cache.addImage(file);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPixelsWide(), 40);
    // A sprite that showed the old picture keeps it.
    EXPECT_EQ(keeper->getTexture()->getPixelsWide(), 20);
    keeper->release();
}

TEST_F(TextureCacheTest, MissingOrBrokenPicturesGiveNoSprite) {
    writeText("hd/broken.png", "not a picture");
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Sprite::create("broken.png"), nullptr);
    EXPECT_EQ(TextureCache::instance().addImage("broken.png"), nullptr);
    Sprite* sprite = Sprite::createSolid(Size(30, 20), Color3B::RED);
    ASSERT_NE(sprite, nullptr);
    // A failed change must leave the sprite as it was, hence the unchanged size.
    EXPECT_FALSE(sprite->setTexture("missing.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
}

TEST_F(TextureCacheTest, TexturelessSpriteDrawsItsColour) {
    Sprite* sprite = Sprite::createSolid(Size(4, 3), Color3B(10, 200, 30));
    // With the centred default anchor the sprite would cover x -1..3 instead of 1..5.
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(Vec2(1, 1));
    // 6 by 5 points make 12 by 10 pixels, so (11, 9) is the corner opposite (0, 0).
    auto renderer = offscreen(6, 5);
    sprite->visit(*renderer, Affine::identity());
    auto pixels = renderer->readPixels();
    ASSERT_TRUE(pixels);
    // Points (1..5, 1..4): pixels x 2..9, rows 2..7 from the top.
    EXPECT_EQ(gfxtest::at(*pixels, 5, 5), (gfxtest::Rgba{10, 200, 30, 255}));
    EXPECT_EQ(gfxtest::at(*pixels, 0, 0)[3], 0);
    EXPECT_EQ(gfxtest::at(*pixels, 11, 9)[3], 0);
}

}  // namespace
