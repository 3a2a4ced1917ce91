// DrawNode and the nine-slice sprite, checked on drawn pixels.
#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "engine/gfx/DrawNode.h"
#include "engine/gfx/Scale9Sprite.h"

using namespace engine;
using gfxtest::Rgba;

namespace {

using ShapesTest = gfxtest::GfxTest;

// Pixel of a point (x, y) of a target `heightPoints` tall, two pixels per point.
Rgba atPoint(const Image& image, float x, float y, int heightPoints) {
    // Points count up from the bottom, pixel rows down from the top: (1, 1) in a target 20 points
    // tall is pixel (2, 38). y must be above 0, since y = 0 would give row 40, one past the last.
    return gfxtest::at(image, static_cast<int>(x * 2), static_cast<int>((heightPoints - y) * 2));
}

TEST_F(ShapesTest, DrawNodeFillsSegmentsDotsAndRectangles) {
    DrawNode* draw = DrawNode::create();
    draw->drawSolidRect(Vec2(2, 2), Vec2(8, 6), Color4F(1, 0, 0, 1));
    // 1.8 is the distance the line reaches to each side of its axis, not its full width. So (10,
    // 15.5) is green and (10, 17.5), 2.5 away, is empty.
    draw->drawSegment(Vec2(2, 15), Vec2(18, 15), 1.8f, Color4F(0, 1, 0, 1));
    draw->drawDot(Vec2(15, 5), 2, Color4F(0, 0, 1, 1));
    // Three calls give five shapes, so the count is of stored shapes and not of draw calls.
    EXPECT_EQ(draw->getShapeCount(), 5u);
    auto renderer = offscreen(20, 20);
    draw->visit(*renderer, Affine::identity());
    auto pixels = renderer->readPixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(atPoint(*pixels, 5, 4, 20), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(atPoint(*pixels, 10, 15.5f, 20), (Rgba{0, 255, 0, 255}));
    // The round end reaches past the end point.
    EXPECT_EQ(atPoint(*pixels, 19, 15, 20), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(atPoint(*pixels, 10, 17.5f, 20)[3], 0);
    EXPECT_EQ(atPoint(*pixels, 15, 5, 20), (Rgba{0, 0, 255, 255}));
    // 3 points from the centre of a dot of radius 2.
    EXPECT_EQ(atPoint(*pixels, 12, 5, 20)[3], 0);

    draw->clear();
    EXPECT_EQ(draw->getShapeCount(), 0u);
}

TEST_F(ShapesTest, NineSliceKeepsCornersAndStretchesTheCentre) {
    // 12 x 12 pixels (6 x 6 points): red corners of 4 pixels, green edges, blue centre.
    Image picture = gfxtest::solidImage(12, 12, {0, 255, 0, 255});
    for (int cx : {0, 8})
        for (int cy : {0, 8}) gfxtest::fillRect(picture, cx, cy, 4, 4, {255, 0, 0, 255});
    // The rest of the picture stays green from the first fill and forms the four edges.
    gfxtest::fillRect(picture, 4, 4, 4, 4, {0, 0, 255, 255});
    writeImage("hd/name.png", picture);
    Scale9Sprite* box = Scale9Sprite::create("name.png");
    ASSERT_NE(box, nullptr);
    // Without insets given, the centre is the middle third of the picture: 6 points divided by 3
    // puts it at (2, 2) with size 2 x 2.
    EXPECT_EQ(box->getCapInsets(), Rect(2, 2, 2, 2));
    // The corners stay 2 x 2 points, which leaves 36 x 16 for the stretched centre.
    box->setPreferredSize(Size(40, 20));
    box->setAnchorPoint(Vec2());
    auto renderer = offscreen(40, 20);
    box->visit(*renderer, Affine::identity());
    auto pixels = renderer->readPixels();
    ASSERT_TRUE(pixels);
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    struct Case {
        float x, y;
        Rgba color;
    };
    // The samples cover the four corners, two edges and the centre. (3, 3) is the telling one: it
    // is blue because the corner ends at 2 points, while scaling the whole picture would stretch
    // the corner to more than 13 points across and make it red.
    for (const Case& c : {Case{1, 1, red}, Case{39, 19, red}, Case{1, 19, red}, Case{39, 1, red},
                          Case{20, 1, green}, Case{1, 10, green}, Case{20, 10, blue}, Case{3, 3, blue}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(atPoint(*pixels, c.x, c.y, 20), c.color);
    }
}

}  // namespace
