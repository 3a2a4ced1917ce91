/*
 * Stores a texture region in pixels, as atlases give it, and converts to points on request. The
 * create overloads all end in the full one, and the short forms fill in no rotation, no offset and
 * an original size equal to the region.
 */
#include "engine/gfx/SpriteFrame.h"

namespace engine {

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& original)
    : texture_(texture), rect_(rect), rotated_(rotated), offset_(offset), original_(original) {}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    return makeAutoreleased<SpriteFrame>(texture, rectInPixels, rotated, offsetInPixels,
                                         originalSizeInPixels);
}

SpriteFrame* SpriteFrame::create(Texture* texture) {
    // A null texture gives a frame of zero size instead of being dereferenced.
    const Size px = texture ? Size(texture->getPixelsWide(), texture->getPixelsHigh()) : Size();
    return create(texture, Rect(Vec2(), px), false, Vec2(), px);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPoints) {
    const float s = Texture::kContentScale;
    const Rect px(rectInPoints.origin * s, rectInPoints.size * s);
    return create(texture, px, false, Vec2(), px.size);
}

Rect SpriteFrame::getRect() const {
    const float s = Texture::kContentScale;
    return Rect(rect_.origin / s, rect_.size / s);
}

Rect SpriteFrame::getTrimmedRectInContent() const {
    const float s = Texture::kContentScale;
    // Half the size difference would centre the region, and the offset then shifts it. An original
    // width of 100, a region width of 60 and an offset of 10 give 30 pixels, or 15 points at two
    // pixels per point.
    const float x = (original_.width - rect_.size.width) / 2 + offset_.x;
    const float y = (original_.height - rect_.size.height) / 2 + offset_.y;
    return Rect(x / s, y / s, rect_.size.width / s, rect_.size.height / s);
}

}  // namespace engine
