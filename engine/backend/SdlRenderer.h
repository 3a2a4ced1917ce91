// The renderer on SDL2: either a window's renderer or a software renderer that draws into a picture in
// memory (headless screenshots, render textures). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/gfx/GraphicsBackend.h"
#include "engine/gfx/Image.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlRenderer : public PixelRenderer {
public:
    // Takes over `renderer` (and `surface`, the software target, when given).
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // A software renderer on a new transparent picture; the viewport shows `pixelWidth / 2` x
    // `pixelHeight / 2` points from the origin. nullptr (and a log line) when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> createOffscreen(int pixelWidth, int pixelHeight);

    void setViewport(const Viewport& viewport) override;
    const Viewport& viewport() const override { return viewport_; }
    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    void fillRect(const Affine& toWorld, const Rect& rect, const Color4F& color, BlendMode blend) override;
    void fillPolygon(const Affine& toWorld, const std::vector<Vec2>& points, const Color4F& color,
                     BlendMode blend) override;
    void drawTexture(const Texture& texture, const Rect& sourcePixels, bool rotated, const Affine& toWorld,
                     const Rect& dest, bool flipX, bool flipY, const Color4F& color,
                     BlendMode blend) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    bool savePng(const std::string& path) override;

    // Fills the whole output with `color`, letterbox included, replacing what was there (alpha too).
    void clearAll(const Color4B& color);
    // The pixels drawn so far (the target picture, or the window's back buffer before present).
    std::optional<Image> readPixels() override;
    // Shows the frame in the window; nothing for off-screen targets.
    void present();

private:
    struct Point {
        float x;
        float y;
    };
    Point toPixels(const Vec2& world) const;
    SDL_Texture* uploaded(const Texture& texture);
    void applyClip();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    Viewport viewport_;
    std::vector<Rect> clips_;
    // The design area while a frame is drawn; every clip lies inside it.
    std::optional<Rect> frameArea_;
    // Lets uploads outlive the renderer safely: their deleters do nothing once it is gone.
    std::shared_ptr<bool> alive_;
    std::uint64_t serial_;
};

}  // namespace engine
