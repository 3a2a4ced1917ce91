/*
 * Stretches one frame over a box by cutting it into a grid of three by three patches. setCapInsets
 * fixes the source grid in points, and draw works out the destination grid anew from the current
 * content size, so a resize needs no further call. The frame must be in place before the insets
 * are set, because their default is derived from its size.
 */
#include "engine/gfx/Scale9Sprite.h"

#include <algorithm>

#include "engine/core/Renderer.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"

namespace engine {
namespace {

// Splits `total` destination points into three spans: the fixed ends keep their size unless they do
// not fit, then they shrink in proportion.
void spans(float first, float last, float total, float out[3]) {
    // Ends of 10 and 30 in a total of 100 give 10, 60, 30. In a total of 20 they give 5, 0, 15:
    // the middle vanishes and the ends share the space in their ratio.
    const float ends = first + last;
    if (ends > total && ends > 0) {
        out[0] = total * first / ends;
        out[1] = 0;
        out[2] = total * last / ends;
    } else {
        out[0] = first;
        out[1] = total - ends;
        out[2] = last;
    }
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& fileName, const Rect& capInsets) {
    Sprite* picture = Sprite::create(fileName);
    if (!picture) {
        logWarning("scale9: no picture %s", fileName.c_str());
        return nullptr;
    }
    Scale9Sprite* sprite = createWithSpriteFrame(picture->getSpriteFrame(), capInsets);
    // Only this path has a name to keep; a sprite made directly from a frame leaves it empty in
    // describeState.
    if (sprite) sprite->pictureName_ = fileName;
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        logWarning("scale9: no frame given");
        return nullptr;
    }
    Scale9Sprite* sprite = makeAutoreleased<Scale9Sprite>();
    sprite->frame_ = frame;
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setCapInsets(capInsets);
    sprite->setContentSize(frame->getOriginalSize());
    return sprite;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    const Size size = frame_->getRect().size;
    if (capInsets.size.width <= 0 || capInsets.size.height <= 0) {
        // A region of 90 x 60 points gets a centre that starts at (30, 20) and measures 30 x 20.
        insets_ = Rect(size.width / 3, size.height / 3, size.width / 3, size.height / 3);
    } else {
        insets_ = capInsets;
    }
}

void Scale9Sprite::draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed) {
    Texture* texture = frame_->getTexture();
    if (!texture) return;
    const float s = Texture::kContentScale;
    const Rect& region = frame_->getRectInPixels();
    const Size picture = region.size / s;
    // Source spans in points, left to right and top to bottom.
    const float srcX[3] = {insets_.getMinX(), insets_.size.width, picture.width - insets_.getMaxX()};
    const float srcY[3] = {insets_.getMinY(), insets_.size.height, picture.height - insets_.getMaxY()};
    float dstW[3];
    float dstH[3];
    spans(srcX[0], srcX[2], getContentSize().width, dstW);
    spans(srcY[0], srcY[2], getContentSize().height, dstH);
    const Color4F color(displayed);
    float sy = 0;
    // Destination y grows upwards while the source rows run downwards.
    float dy = getContentSize().height;
    for (int row = 0; row < 3; ++row) {
        float sx = 0;
        float dx = 0;
        // Stepped before the row is drawn, because a destination rectangle starts at its bottom
        // edge: heights 20, 50, 30 in a box of 100 give 80, 30, 0.
        dy -= dstH[row];
        for (int col = 0; col < 3; ++col) {
            // Skips patches without area, such as the middle ones of a box too small for its ends,
            // and those whose source span is negative because the insets reach past the picture.
            if (srcX[col] > 0 && srcY[row] > 0 && dstW[col] > 0 && dstH[row] > 0) {
                Rect source;
                // In a turned picture 30 points high with rows of 10, the top row starts 20 points
                // from the region's left edge and the bottom row at 0.
                if (frame_->isRotated()) {
                    // A quarter turn clockwise: picture rows become texture columns from the right.
                    source = Rect(region.getMinX() + (picture.height - sy - srcY[row]) * s,
                                  region.getMinY() + sx * s, srcX[col] * s, srcY[row] * s);
                } else {
                    source = Rect(region.getMinX() + sx * s, region.getMinY() + sy * s, srcX[col] * s,
                                  srcY[row] * s);
                }
                renderer.drawTexture(*texture, source, frame_->isRotated(), toWorld,
                                     Rect(dx, dy, dstW[col], dstH[row]), false, false, color,
                                     BlendMode::Alpha);
            }
            // Moves on past skipped patches too; otherwise the right column would read from the
            // middle column's part of the picture.
            sx += srcX[col];
            dx += dstW[col];
        }
        sy += srcY[row];
    }
}

void Scale9Sprite::describeState(NodeState& state) const {
    Node::describeState(state);
    state.frame = pictureName_;
}

}  // namespace engine
