// An off-screen picture that node trees are drawn into, shown like a sprite and saved as PNG. Drawing
// happens at once in software, at two pixels per point, with the same drawing code as the screen.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/gfx/Texture.h"

namespace engine {

class RenderTexture : public Node {
public:
    // `width` x `height` points, transparent. nullptr (one log line) for an empty size.
    static RenderTexture* create(int width, int height);

    // Replaces every pixel with `color` (alpha included).
    void clear(const Color4F& color);
    void clear(float r, float g, float b, float a) { clear(Color4F(r, g, b, a)); }
    // Draws `root` and its subtree over the picture. The root is placed by its own position, scale and
    // rotation in the picture's space (origin bottom left); its ancestors do not matter.
    void drawNode(Node* root);

    using SaveCallback = std::function<void(RenderTexture*, const std::string& path)>;
    // Writes the picture as PNG: a relative name goes into the writable folder. The callback receives
    // the full path once the file is complete. False (one log line, no callback) when writing fails.
    bool saveToFile(const std::string& fileName, SaveCallback callback = nullptr);

    Texture* getTexture() const { return texture_.get(); }
    const Image& getImage() const { return texture_->getImage(); }

    // Shows the picture with its anchor in the middle, like a sprite.
    void draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed) override;

protected:
    RenderTexture() = default;
    template <class T, class... Args>
    friend T* makeAutoreleased(Args&&... args);

private:
    RefPtr<Texture> texture_;
};

}  // namespace engine
