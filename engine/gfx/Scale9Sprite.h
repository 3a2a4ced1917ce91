// A nine-slice picture: corners keep their size, edges stretch one way, the centre both ways, so a
// small frame fits any box. Main thread only.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/gfx/SpriteFrame.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    // A picture file or sprite frame (as Sprite::create finds it). `capInsets` is the stretchable
    // centre in points, measured from the picture's top-left corner; an empty rectangle takes the
    // middle third each way. nullptr (one log line) when the picture does not exist.
    static Scale9Sprite* create(const std::string& fileName, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return insets_; }
    // The box to fill; same as setContentSize.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getOriginalSize() const { return frame_->getOriginalSize(); }

    void draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed) override;
    void describeState(NodeState& state) const override;

protected:
    Scale9Sprite() = default;
    template <class T, class... Args>
    friend T* makeAutoreleased(Args&&... args);

private:
    RefPtr<SpriteFrame> frame_;
    std::string pictureName_;
    Rect insets_;
};

}  // namespace engine
