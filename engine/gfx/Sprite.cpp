/*
 * Resolves file names, frame names, frames and textures to one sprite frame and draws it, or fills
 * a plain rectangle when there is none. The lookup helpers log a failure and return null, which
 * createShowing turns into no sprite and showFound into an unchanged one. Success ends in show,
 * which sets frame, name and content size together so that they stay in step.
 */
#include "engine/gfx/Sprite.h"

#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"

namespace engine {
namespace {

// A file wins over a frame of the same name, as the file is what the name says.
SpriteFrame* pictureNamed(const std::string& name) {
    if (!FileUtils::instance().fullPathForFilename(name).empty()) {
        // A file that exists but yields no texture falls through to the frame lookup below.
        if (Texture* texture = TextureCache::instance().addImage(name)) return SpriteFrame::create(texture);
    }
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!frame) logWarning("sprite: no picture or frame %s", name.c_str());
    return frame;
}

SpriteFrame* frameNamed(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!frame) logWarning("sprite: no frame %s", name.c_str());
    return frame;
}

SpriteFrame* givenFrame(SpriteFrame* frame) {
    if (!frame) logWarning("sprite: no frame given");
    return frame;
}

}  // namespace

Sprite* Sprite::create() {
    Sprite* sprite = makeAutoreleased<Sprite>();
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    return sprite;
}

Sprite* Sprite::createShowing(SpriteFrame* frame, const std::string& name) {
    if (!frame) return nullptr;
    Sprite* sprite = create();
    sprite->show(frame, name);
    return sprite;
}

Sprite* Sprite::create(const std::string& fileName) {
    return createShowing(pictureNamed(fileName), fileName);
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
    Sprite* sprite = create(fileName);
    // Only the region and the size change here; the picture name remains the file name.
    if (sprite) sprite->setTextureRect(rect);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createShowing(givenFrame(frame), "");
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createShowing(frameNamed(frameName), frameName);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) {
        logWarning("sprite: no texture given");
        return nullptr;
    }
    return createShowing(SpriteFrame::create(texture), texture->getKey());
}

Sprite* Sprite::createSolid(const Size& size, const Color3B& color) {
    Sprite* sprite = create();
    // With no frame set yet, this only stores the rectangle to fill and the content size.
    sprite->setTextureRect(Rect(Vec2(), size));
    sprite->setColor(color);
    return sprite;
}

void Sprite::show(SpriteFrame* frame, const std::string& name) {
    // The frame must not be null, which the callers check first. Its untrimmed size becomes the
    // content size, so frames trimmed differently from equally large pictures keep the sprite's
    // size steady.
    frame_ = frame;
    pictureName_ = name;
    setContentSize(frame->getOriginalSize());
}

bool Sprite::showFound(SpriteFrame* frame, const std::string& name) {
    if (!frame) return false;
    show(frame, name);
    return true;
}

bool Sprite::setSpriteFrame(SpriteFrame* frame) {
    return showFound(givenFrame(frame), "");
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    return showFound(frameNamed(frameName), frameName);
}

bool Sprite::setTexture(const std::string& fileName) {
    return showFound(pictureNamed(fileName), fileName);
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        // Turns the sprite into a textureless one. Content size and solidRect_ stay as they are,
        // so draw now fills the rectangle last given to setTextureRect.
        frame_ = RefPtr<SpriteFrame>();
        pictureName_.clear();
        return;
    }
    show(SpriteFrame::create(texture), texture->getKey());
}

void Sprite::setDisplayFrameByName(const std::string& name) {
    // The result is dropped: an unknown name is logged and the sprite keeps its picture.
    setSpriteFrame(name);
}

void Sprite::setTextureRect(const Rect& rect) {
    if (frame_) {
        // The rectangle counts from the texture's own top-left corner, not from the region shown
        // before. The new frame is neither rotated nor trimmed, whatever the old one was.
        frame_ = SpriteFrame::create(frame_->getTexture(), rect);
    }
    // Kept up to date for textured sprites as well, so that taking the texture away later leaves a
    // rectangle of the same size. The origin is dropped because it only has meaning inside a
    // texture.
    solidRect_ = Rect(Vec2(), rect.size);
    setContentSize(rect.size);
}

Rect Sprite::getTextureRect() const {
    return frame_ ? frame_->getRect() : solidRect_;
}

void Sprite::draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed) {
    const Color4F color(displayed);
    if (!frame_) {
        renderer.fillRect(toWorld, solidRect_, color, blend_);
        return;
    }
    Texture* texture = frame_->getTexture();
    if (!texture) return;
    Rect dest = frame_->getTrimmedRectInContent();
    // Mirroring turns the picture about its content centre, trimmed margins included.
    const Size& size = getContentSize();
    // In a content width of 100, a region from 10 to 40 moves to 60 to 90, so its left margin of
    // 10 becomes the right one. This relies on the content size being the picture's, as show sets
    // it.
    if (isFlippedX()) dest.origin.x = size.width - dest.getMaxX();
    if (isFlippedY()) dest.origin.y = size.height - dest.getMaxY();
    renderer.drawTexture(*texture, frame_->getRectInPixels(), frame_->isRotated(), toWorld, dest,
                         isFlippedX(), isFlippedY(), color, blend_);
}

void Sprite::describeState(NodeState& state) const {
    Node::describeState(state);
    state.frame = pictureName_;
}

}  // namespace engine
