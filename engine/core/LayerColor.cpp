/*
 * Draws a filled rectangle whose colour lives in the node's ordinary colour and opacity, so fades
 * and tints work on it directly. The parent's colour and opacity reach draw() already mixed into
 * `displayed`.
 */
#include "engine/core/LayerColor.h"

#include "engine/core/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() {
    return makeAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return makeAutoreleased<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    // The constructor first gives the layer the visible size, which initWithColor() then replaces.
    LayerColor* layer = create();
    layer->initWithColor(color, width, height);
    return layer;
}

LayerColor::LayerColor(const Color4B& color) {
    initWithColor(color);
}

bool LayerColor::initWithColor(const Color4B& color) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    setContentSize(Size(width, height));
    return initWithColor(color);
}

void LayerColor::draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed) {
    // A fully transparent fill would change no pixel under alpha blending.
    if (displayed.a == 0) return;
    renderer.fillRect(toWorld, Rect(Vec2(), getContentSize()), Color4F(displayed), BlendMode::Alpha);
}

}  // namespace engine
