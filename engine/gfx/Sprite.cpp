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
        if (Texture* texture = TextureCache::instance().addImage(name)) return SpriteFrame::create(texture);
    }
    return SpriteFrameCache::instance().getSpriteFrameByName(name);
}

}  // namespace

Sprite* Sprite::create() {
    Sprite* sprite = makeAutoreleased<Sprite>();
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    return sprite;
}

Sprite* Sprite::create(const std::string& fileName) {
    SpriteFrame* frame = pictureNamed(fileName);
    if (!frame) {
        log("sprite: no picture or frame %s", fileName.c_str());
        return nullptr;
    }
    Sprite* sprite = create();
    sprite->show(frame, fileName);
    return sprite;
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
    Sprite* sprite = create(fileName);
    if (sprite) sprite->setTextureRect(rect);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("sprite: no frame given");
        return nullptr;
    }
    Sprite* sprite = create();
    sprite->show(frame, "");
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) {
        log("sprite: no frame %s", frameName.c_str());
        return nullptr;
    }
    Sprite* sprite = create();
    sprite->show(frame, frameName);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) {
        log("sprite: no texture given");
        return nullptr;
    }
    Sprite* sprite = create();
    sprite->show(SpriteFrame::create(texture), texture->getKey());
    return sprite;
}

Sprite* Sprite::createSolid(const Size& size, const Color3B& color) {
    Sprite* sprite = create();
    sprite->setTextureRect(Rect(Vec2(), size));
    sprite->setColor(color);
    return sprite;
}

void Sprite::show(SpriteFrame* frame, const std::string& name) {
    frame_ = frame;
    pictureName_ = name;
    setContentSize(frame->getOriginalSize());
}

bool Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("sprite: no frame given");
        return false;
    }
    show(frame, "");
    return true;
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) {
        log("sprite: no frame %s", frameName.c_str());
        return false;
    }
    show(frame, frameName);
    return true;
}

bool Sprite::setTexture(const std::string& fileName) {
    SpriteFrame* frame = pictureNamed(fileName);
    if (!frame) {
        log("sprite: no picture or frame %s", fileName.c_str());
        return false;
    }
    show(frame, fileName);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        frame_ = RefPtr<SpriteFrame>();
        pictureName_.clear();
        return;
    }
    show(SpriteFrame::create(texture), texture->getKey());
}

void Sprite::setDisplayFrameByName(const std::string& name) {
    setSpriteFrame(name);
}

void Sprite::setTextureRect(const Rect& rect) {
    if (frame_) {
        frame_ = SpriteFrame::create(frame_->getTexture(), rect);
    }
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
