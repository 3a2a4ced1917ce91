#include "engine/core/SceneTransition.h"

#include <algorithm>

#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
constexpr float kTile = 40;
}

void SceneTransition::draw(Renderer& renderer, Scene* from, Scene* to) const {
    float t = duration_ > 0 ? static_cast<float>(std::min(1.0, elapsed_ / duration_)) : 1;
    if (kind_ == TransitionKind::FadeTiles)
        drawTiles(renderer, from, to, t);
    else
        drawFade(renderer, from, to, t);
}

// The old scene darkens to black during the first half, the new one appears from black in the second.
void SceneTransition::drawFade(Renderer& renderer, Scene* from, Scene* to, float t) const {
    Scene* shown = t < 0.5f ? from : to;
    if (shown) shown->visit(renderer);
    float black = t < 0.5f ? t * 2 : (1 - t) * 2;
    Rect area = renderer.viewport().visible;
    renderer.fillRect(Affine::identity(), area, Color4F(0, 0, 0, black), BlendMode::Alpha);
}

// Black tiles cover the old scene in a diagonal sweep, then uncover the new one in the same order.
void SceneTransition::drawTiles(Renderer& renderer, Scene* from, Scene* to, float t) const {
    Scene* shown = t < 0.5f ? from : to;
    if (shown) shown->visit(renderer);
    float phase = t < 0.5f ? t * 2 : (t - 0.5f) * 2;
    Rect area = renderer.viewport().visible;
    int cols = std::max(1, static_cast<int>(area.size.width / kTile + 0.999f));
    int rows = std::max(1, static_cast<int>(area.size.height / kTile + 0.999f));
    float span = static_cast<float>(cols + rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Each tile fades over a third of the half, starting by its diagonal position.
            float start = (c + r) / span * 0.67f;
            float local = std::clamp((phase - start) / 0.33f, 0.f, 1.f);
            float alpha = t < 0.5f ? local : 1 - local;
            if (alpha <= 0) continue;
            Rect tile(area.origin.x + c * kTile, area.origin.y + r * kTile, kTile, kTile);
            renderer.fillRect(Affine::identity(), tile, Color4F(0, 0, 0, alpha), BlendMode::Alpha);
        }
    }
}

}  // namespace engine
