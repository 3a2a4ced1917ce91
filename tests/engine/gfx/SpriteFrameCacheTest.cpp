/*
 * Checks sprite atlases from the property list to the drawn sprite. A helper writes a texture and
 * its list to the test folder, the frame cache loads them by name, and sprites then take their
 * size and picture from the cached frames. Lists and textures are in pixels, frames and sprites in
 * points, at two pixels to a point, so expected sizes are half the written numbers. The parser is
 * also tested alone on dictionaries, which needs no files.
 */
#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "engine/gfx/AtlasParser.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/svc/Plist.h"

using namespace engine;
using gfxtest::Rgba;

namespace {

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kYellow{255, 255, 0, 255};

// One frame entry in the key names of format 2. Rectangles, offsets and sizes are strings in
// pixels. For a rotated frame the rectangle's position is where it lies in the texture, but its
// size is that of the upright picture.
PlistValue frame2(const std::string& rect, bool rotated, const std::string& offset,
                  const std::string& source) {
    return PlistDict{{"frame", rect},
                     {"offset", offset},
                     {"rotated", rotated},
                     {"sourceSize", source},
                     {"sourceColorRect", "{{0,0},{0,0}}"}};
}

class SpriteFrameCacheTest : public gfxtest::GfxTest {
protected:
    // A 64 x 32 pixel atlas: "plain.png" red 20 x 10; "turned.png" a 12 x 8 picture (top half green,
    // bottom half blue) stored a quarter turn clockwise; "trimmed.png" yellow 10 x 10 cut from 20 x 20.
    void writeAtlas(const std::string& plistName, const std::string& textureName) {
        Image texture(64, 32);
        gfxtest::fillRect(texture, 0, 0, 20, 10, kRed);
        // Turned clockwise, the picture's top lies on the right of its 8 x 12 region.
        gfxtest::fillRect(texture, 24, 0, 4, 12, kBlue);
        // The turned region covers x 24 to 31. Its right half becomes the top of the picture once
        // the turn is undone.
        gfxtest::fillRect(texture, 28, 0, 4, 12, kGreen);
        gfxtest::fillRect(texture, 40, 0, 10, 10, kYellow);
        writeImage("hd/" + textureName, texture);
        // "turned.png" is listed as 12 x 8 although it takes up 8 x 12 in the texture. The offset
        // of "trimmed.png" moves the cut from the middle of its source, with y up: (20 - 10) / 2
        // gives 5, so its corner lies at (5 + 3, 5 - 2) = (8, 3) pixels, or (4, 1.5) points.
        PlistDict frames{{"plain.png", frame2("{{0,0},{20,10}}", false, "{0,0}", "{20,10}")},
                         {"turned.png", frame2("{{24,0},{12,8}}", true, "{0,0}", "{12,8}")},
                         {"trimmed.png", frame2("{{40,0},{10,10}}", false, "{3,-2}", "{20,20}")}};
        PlistDict meta{{"format", 2}, {"textureFileName", textureName}, {"size", "{64,32}"}};
        // List and texture both go to "hd", which is on the search path, so tests can load them by
        // plain name.
        writeText("hd/" + plistName, writePlist(PlistDict{{"frames", frames}, {"metadata", meta}}));
    }
};

TEST_F(SpriteFrameCacheTest, FrameSizesAreOriginalSizesInPoints) {
    writeAtlas("parts.plist", "parts.png");
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("parts.plist"));
    struct Case {
        const char* name;
        Size size;
        bool rotated;
    };
    // "trimmed.png" counts with its 20 x 20 source and not with the 10 x 10 cut, so trimming does
    // not change a sprite's layout. "turned.png" reports its upright size.
    for (const Case& c : {Case{"plain.png", Size(10, 5), false}, Case{"turned.png", Size(6, 4), true},
                          Case{"trimmed.png", Size(10, 10), false}}) {
        SCOPED_TRACE(c.name);
        SpriteFrame* frame = cache.getSpriteFrameByName(c.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getOriginalSize(), c.size);
        EXPECT_EQ(frame->isRotated(), c.rotated);
    }
    // Trimmed frames sit where their offset puts them inside the original picture.
    EXPECT_EQ(cache.getSpriteFrameByName("trimmed.png")->getTrimmedRectInContent(), Rect(4, 1.5f, 5, 5));
}

TEST_F(SpriteFrameCacheTest, SpriteContentSizeFollowsTheFrameShown) {
    writeAtlas("parts.plist", "parts.png");
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("parts.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 5));
    // Changing the frame also changes the content size, here from 10 x 5 to 10 x 10 points.
    EXPECT_TRUE(sprite->setSpriteFrame("trimmed.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    EXPECT_EQ(sprite->getPictureName(), "trimmed.png");
    // An unknown frame leaves the sprite as it was.
    EXPECT_FALSE(sprite->setSpriteFrame("missing.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    EXPECT_EQ(sprite->getPictureName(), "trimmed.png");
    // Frame animation shows frames by name.
    sprite->setDisplayFrameByName("plain.png");
    EXPECT_EQ(sprite->getContentSize(), Size(10, 5));
    NodeState state;
    sprite->describeState(state);
    EXPECT_EQ(state.frame, "plain.png");
    // A name that is no file falls back to the frame of that name.
    Sprite* byName = Sprite::create("turned.png");
    // No picture file of this name was written, so the sprite can come only from the loaded atlas.
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getContentSize(), Size(6, 4));
}

TEST_F(SpriteFrameCacheTest, RotatedFrameDrawsUpright) {
    writeAtlas("parts.plist", "parts.png");
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("parts.plist"));
    // Flipping is tried on a rotated frame because the flip must act on the upright picture.
    // Applied along the stored axes, it would swap left and right instead of top and bottom.
    for (bool flipY : {false, true}) {
        SCOPED_TRACE(flipY ? "flipped" : "upright");
        Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
        sprite->setAnchorPoint(Vec2());
        sprite->setFlippedY(flipY);
        // 6 x 4 points are exactly the 12 x 8 pixels of the picture, so each texture pixel lands
        // on one target pixel.
        auto renderer = offscreen(6, 4);
        sprite->visit(*renderer, Affine::identity());
        auto pixels = renderer->readPixels();
        ASSERT_TRUE(pixels);
        ASSERT_EQ(pixels->width, 12);
        ASSERT_EQ(pixels->height, 8);
        // Rows 0 to 3 are the top half and 4 to 7 the bottom half; rows 1 and 6 stay clear of the
        // border between them.
        EXPECT_EQ(gfxtest::at(*pixels, 6, 1), flipY ? kBlue : kGreen);
        EXPECT_EQ(gfxtest::at(*pixels, 6, 6), flipY ? kGreen : kBlue);
        // If the stored quarter turn were not undone, the colours would lie side by side and these
        // two pixels would differ.
        EXPECT_EQ(gfxtest::at(*pixels, 1, 1), gfxtest::at(*pixels, 10, 1));
    }
}

TEST_F(SpriteFrameCacheTest, TextureFileIsRelativeToTheAtlas) {
    // A rename does not create folders, so the target has to exist first.
    std::filesystem::create_directories(dir_ / "data" / "dl");
    writeAtlas("bird.plist", "bird_tex.png");
    // Both files move away from "hd" to a folder that is not on the search path. The list names
    // its texture without a folder, so the texture can be found only by looking beside the list.
    std::filesystem::rename(path("hd/bird.plist"), path("data/dl/bird.plist"));
    std::filesystem::rename(path("hd/bird_tex.png"), path("data/dl/bird_tex.png"));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(path("data/dl/bird.plist")));
    ASSERT_NE(SpriteFrameCache::instance().getSpriteFrameByName("plain.png"), nullptr);
    // The texture's key is the resolved path, not the bare name written in the list.
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrameByName("plain.png")->getTexture()->getKey(),
              path("data/dl/bird_tex.png"));
}

TEST_F(SpriteFrameCacheTest, RemovingAnAtlasDropsOnlyItsFrames) {
    writeAtlas("parts.plist", "parts.png");
    PlistDict frames{{"other.png", frame2("{{0,0},{4,4}}", false, "{0,0}", "{4,4}")}};
    writeText("hd/parts2.plist",
              writePlist(PlistDict{{"frames", frames}, {"metadata", PlistDict{{"format", 2}}}}));
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("parts.plist"));
    // No textureFileName: the texture is the atlas name with ".png" ("parts2.png").
    writeImage("hd/parts2.png", gfxtest::solidImage(4, 4, kRed));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("parts2.plist"));
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded("parts.plist"));
    // Takes the same name the atlas was loaded with. The frame of the second atlas must survive,
    // which the last check confirms.
    cache.removeSpriteFramesFromFile("parts.plist");
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("parts.plist"));
    EXPECT_EQ(cache.getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_NE(cache.getSpriteFrameByName("other.png"), nullptr);
}

// Five atlases that each fail for a different reason: no file, a list cut short, no frames, a
// texture that does not exist and a malformed rectangle. Each load must return false.
TEST_F(SpriteFrameCacheTest, BadAtlasesAddNothing) {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    writeText("hd/broken.plist", "<plist><dict><key>frames</key>");
    writeText("hd/noframes.plist", writePlist(PlistDict{{"metadata", PlistDict{{"format", 2}}}}));
    writeText("hd/notexture.plist",
              writePlist(PlistDict{
                  {"frames", PlistDict{{"x.png", frame2("{{0,0},{4,4}}", false, "{0,0}", "{4,4}")}}},
                  {"metadata", PlistDict{{"format", 2}, {"textureFileName", "gone.png"}}}}));
    // This texture does exist, so the bad rectangle is the one reason left for "badrect.plist" to
    // fail.
    writeImage("hd/badrect.png", gfxtest::solidImage(4, 4, kRed));
    writeText(
        "hd/badrect.plist",
        writePlist(PlistDict{{"frames", PlistDict{{"y.png", frame2("{{0,0}}", false, "{0,0}", "{4,4}")}}},
                             {"metadata", PlistDict{{"format", 2}}}}));
    for (const char* name :
         {"missing.plist", "broken.plist", "noframes.plist", "notexture.plist", "badrect.plist"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(cache.addSpriteFramesWithFile(name));
    }
    // A failed load leaves no frame behind, even when the entry itself was readable as with
    // "x.png".
    EXPECT_EQ(cache.getSpriteFrameByName("x.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("y.png"), nullptr);
}

TEST(AtlasParser, ReadsFormatsZeroAndThreeWithAliases) {
    // There is no metadata at all, and the list is then read as format 0, where each number has a
    // key of its own instead of a geometry string.
    PlistDict v0{{"frames", PlistDict{{"a.png", PlistDict{{"x", 2},
                                                          {"y", 4},
                                                          {"width", 10},
                                                          {"height", 6},
                                                          {"offsetX", 1},
                                                          {"offsetY", -1},
                                                          {"originalWidth", 12},
                                                          {"originalHeight", 8}}}}}};
    auto atlas0 = parseAtlas(v0, "v0");
    ASSERT_TRUE(atlas0);
    ASSERT_EQ(atlas0->frames.size(), 1u);
    EXPECT_EQ(atlas0->frames[0].rectInPixels, Rect(2, 4, 10, 6));
    EXPECT_EQ(atlas0->frames[0].offsetInPixels, Vec2(1, -1));
    EXPECT_EQ(atlas0->frames[0].originalSizeInPixels, Size(12, 8));

    // Format 3 uses other key names for the same data. An alias is a second name for the frame
    // that lists it.
    PlistDict f3{{"textureRect", "{{5,6},{7,8}}"},
                 {"spriteOffset", "{-1,2}"},
                 {"spriteSourceSize", "{9,10}"},
                 {"textureRotated", true},
                 {"aliases", PlistArray{PlistValue("b_alias.png")}}};
    PlistDict v3{{"frames", PlistDict{{"b.png", f3}}},
                 {"metadata", PlistDict{{"format", 3}, {"textureFileName", "t.png"}}}};
    auto atlas3 = parseAtlas(v3, "v3");
    ASSERT_TRUE(atlas3);
    EXPECT_EQ(atlas3->textureFileName, "t.png");
    // One entry plus its alias make two frames. The loop checks that both carry the same geometry
    // and rotation, and the last line that the alias comes after its frame.
    ASSERT_EQ(atlas3->frames.size(), 2u);
    for (const AtlasFrame& f : atlas3->frames) {
        EXPECT_EQ(f.rectInPixels, Rect(5, 6, 7, 8));
        EXPECT_TRUE(f.rotated);
        EXPECT_EQ(f.offsetInPixels, Vec2(-1, 2));
        EXPECT_EQ(f.originalSizeInPixels, Size(9, 10));
    }
    EXPECT_EQ(atlas3->frames[1].name, "b_alias.png");
}

TEST(AtlasParser, GeometryStrings) {
    EXPECT_EQ(parseRectString("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
    // Signs, decimals and blanks after commas are all accepted.
    EXPECT_EQ(parseRectString("{{-1.5, 2}, {3, 4.25}}"), Rect(-1.5f, 2, 3, 4.25f));
    EXPECT_EQ(parsePointString("{7,-8}"), Vec2(7, -8));
    // A point in place of a rectangle, a missing number and a letter must each be refused, not
    // read as 0.
    for (const char* bad : {"", "{1,2}", "{{1,2},{3}}", "{{a,2},{3,4}}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseRectString(bad));
    }
    // A third number is an error too; the parser does not stop after the two it needs.
    EXPECT_FALSE(parsePointString("{1,2,3}"));
}

}  // namespace
