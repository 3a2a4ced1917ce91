// A rectangle of a texture shown as one picture, as atlases describe them. Main thread only.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/gfx/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // `rectInPixels`: region of the texture (top-left origin) with the picture's own, unturned width and
    // height; a `rotated` region is stored a quarter turn clockwise, so it covers height x width texels.
    // `offsetInPixels`: centre of the trimmed region relative to the centre of the original picture (y
    // up); `originalSizeInPixels`: the picture before trimming.
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels, bool rotated,
                               const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    // The whole texture, or a rectangle of it in points, untrimmed.
    static SpriteFrame* create(Texture* texture);
    static SpriteFrame* create(Texture* texture, const Rect& rectInPoints);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRectInPixels() const { return rect_; }
    Rect getRect() const;
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_ / Texture::kContentScale; }
    const Vec2& getOffsetInPixels() const { return offset_; }
    // Size in points before trimming: the content size of a sprite showing this frame.
    Size getOriginalSize() const { return original_ / Texture::kContentScale; }
    const Size& getOriginalSizeInPixels() const { return original_; }
    // Where the trimmed region lies in the original picture, in points (bottom-left origin).
    Rect getTrimmedRectInContent() const;

private:
    template <class T, class... Args>
    friend T* makeAutoreleased(Args&&... args);
    SpriteFrame(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& original);

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_;
    Vec2 offset_;
    Size original_;
};

}  // namespace engine
