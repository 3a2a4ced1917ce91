// A picture node: a texture file, a sprite frame of an atlas, or a plain coloured rectangle when it has
// no texture. Content size follows the picture shown. Main thread only.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/gfx/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    // No texture: draws its texture rectangle (setTextureRect) filled with its colour.
    static Sprite* create();
    // A picture file through the search paths; when there is no such file, the sprite frame of that
    // name. nullptr (one log line) when neither exists.
    static Sprite* create(const std::string& fileName);
    // Part of a picture file, in points.
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithTexture(Texture* texture);
    // A textureless rectangle of that size (points) and colour.
    static Sprite* createSolid(const Size& size, const Color3B& color);

    // Shows another picture in place; the content size becomes the picture's. False (the sprite keeps
    // what it showed, one log line) when the picture does not exist.
    bool setSpriteFrame(SpriteFrame* frame);
    bool setSpriteFrame(const std::string& frameName);
    bool setTexture(const std::string& fileName);
    void setTexture(Texture* texture);
    void setDisplayFrameByName(const std::string& name) override;

    // Region of the texture shown, in points; the content size becomes its size.
    void setTextureRect(const Rect& rect);
    Rect getTextureRect() const;
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    // The frame name or file name last shown ("" for textureless sprites).
    const std::string& getPictureName() const { return pictureName_; }

    void setBlendMode(BlendMode blend) { blend_ = blend; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed) override;
    void describeState(NodeState& state) const override;

protected:
    Sprite() = default;
    template <class T, class... Args>
    friend T* makeAutoreleased(Args&&... args);

private:
    // A new sprite showing the frame; nullptr when there is none (its lookup has logged why).
    static Sprite* createShowing(SpriteFrame* frame, const std::string& name);
    void show(SpriteFrame* frame, const std::string& name);
    // Shows the frame when there is one; false otherwise (its lookup has logged why).
    bool showFound(SpriteFrame* frame, const std::string& name);

    RefPtr<SpriteFrame> frame_;
    std::string pictureName_;
    // Textureless sprites draw this rectangle (points).
    Rect solidRect_;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
