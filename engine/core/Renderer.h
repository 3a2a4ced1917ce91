// The one drawing interface. Nodes draw through it; the SDL2 backend implements it (window and
// off-screen). Main thread only.
//
// Coordinates handed to the renderer are design points (origin bottom left, y up) already transformed
// to world space by `toWorld`; the renderer maps design points to its pixels (show-all letterboxing and
// content scale are its business, see Renderer::setViewport).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

// Defined by the graphics module (engine/gfx); the renderer knows how to draw it.
class Texture;

enum class BlendMode {
    Alpha,     // source over, premultiplied or straight as the texture says
    Additive,  // particles with additive blending
    None,
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Design area and how it maps to the output: `visible` is the part of the design space shown,
    // `pixelsPerPoint` the scale and `offsetPixels` the letterbox border.
    struct Viewport {
        Rect visible;
        float pixelsPerPoint = 2;
        Vec2 offsetPixels;
        int outputWidth = 640;
        int outputHeight = 1136;
    };
    virtual void setViewport(const Viewport& viewport) = 0;
    virtual const Viewport& viewport() const = 0;

    virtual void beginFrame(const Color4B& clearColor) = 0;
    virtual void endFrame() = 0;

    // Filled rectangle `rect` (node space) transformed by `toWorld`.
    virtual void fillRect(const Affine& toWorld, const Rect& rect, const Color4F& color, BlendMode blend) = 0;
    // Filled convex polygon or triangle fan in node space (DrawNode: dots, thick segments).
    virtual void fillPolygon(const Affine& toWorld, const std::vector<Vec2>& points, const Color4F& color,
                             BlendMode blend) = 0;
    // Part `sourcePixels` of `texture` (rotated 90 degrees clockwise in the texture when `rotated`)
    // drawn onto `dest` (node space) transformed by `toWorld`, modulated by `color` (alpha = opacity).
    virtual void drawTexture(const Texture& texture, const Rect& sourcePixels, bool rotated,
                             const Affine& toWorld, const Rect& dest, bool flipX, bool flipY,
                             const Color4F& color, BlendMode blend) = 0;
    // Clips drawing to a world-space rectangle until the matching popClip.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;

    // Pixels of the last finished frame written as PNG; false (and a log line) on failure.
    virtual bool savePng(const std::string& path) = 0;
};

// Implemented by the backend: an off-screen renderer with `pixelWidth` x `pixelHeight` pixels, used
// headless for screenshots and by RenderTexture. nullptr when none can be made.
std::unique_ptr<Renderer> createOffscreenRenderer(int pixelWidth, int pixelHeight);

}  // namespace engine
