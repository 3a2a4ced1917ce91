// A layer filled with one RGBA colour (alpha = opacity). Main thread only.
#pragma once

#include "engine/core/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    LayerColor() = default;
    explicit LayerColor(const Color4B& color);
    // For subclasses' init(): sets the fill colour and opacity (and the size). Always true.
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed) override;
};

}  // namespace engine
