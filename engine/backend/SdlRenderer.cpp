/*
 * Draws the engine's rectangles, polygons and textures through an SDL renderer, which ends in a
 * window or in a surface in memory. World points, with y upwards, pass through the caller's
 * transform and then toPixels, which applies the viewport and turns y downwards. Between
 * beginFrame and endFrame drawing is clipped to the visible area and to the stack of pushed clips.
 * Textures are uploaded on first use and kept in a slot on the Texture itself, marked with the
 * serial of the renderer that made them.
 */
#include "engine/backend/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/backend/ImageFiles.h"
#include "engine/gfx/Texture.h"
#include "engine/svc/Log.h"

namespace engine {
namespace {

SDL_BlendMode toSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Numbers renderers from 1 upwards. An address would not do to tell them apart, since a later
// renderer can get the address of a destroyed one.
std::uint64_t nextSerial = 1;

// Clamps before scaling, so that a colour above 1 or below 0 does not wrap round in eight bits:
// 1.2 gives 255, and 0.5 gives 127.5, rounded to 128.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(const Color4F& c) {
    return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace

// Hands the target out under the general Renderer type, so callers need no SDL header; null when
// the target cannot be made.
std::unique_ptr<Renderer> createOffscreenRenderer(int pixelWidth, int pixelHeight) {
    return SdlRenderer::createOffscreen(pixelWidth, pixelHeight);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface), alive_(std::make_shared<bool>(true)), serial_(nextSerial++) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    viewport_.outputWidth = w;
    viewport_.outputHeight = h;
    viewport_.pixelsPerPoint = Texture::kContentScale;
    // Points, not pixels: at a content scale of 2, an output of 800 x 600 pixels shows 400 x 300
    // points.
    viewport_.visible = Rect(0, 0, w / Texture::kContentScale, h / Texture::kContentScale);
}

SdlRenderer::~SdlRenderer() {
    // Must come before SDL_DestroyRenderer, which frees the textures too: from here on the
    // deleters of uploads find the flag gone and do not free them a second time.
    alive_.reset();
    SDL_DestroyRenderer(renderer_);
    // Freed last, because the software renderer draws into it until it is destroyed.
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        logWarning("renderer: no off-screen target of %d x %d pixels", pixelWidth, pixelHeight);
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        logWarning("renderer: cannot make a %d x %d picture: %s", pixelWidth, pixelHeight, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logWarning("renderer: no software renderer: %s", SDL_GetError());
        // Nothing owns the surface yet; from the constructor call below, the SdlRenderer frees
        // both it and the renderer.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto result = std::make_unique<SdlRenderer>(renderer, surface);
    result->clearAll(Color4B(0, 0, 0, 0));
    return result;
}

// Only stores the viewport. A clip already set in SDL keeps its old pixels until applyClip runs
// again, and the frame area stays the old one until the next beginFrame.
void SdlRenderer::setViewport(const Viewport& viewport) {
    viewport_ = viewport;
}

// Measures y down from the top of the visible area. With 2 pixels per point, a visible top at 100
// and no offset, a world y of 90 lands (100 - 90) * 2 = 20 pixels down.
SdlRenderer::Point SdlRenderer::toPixels(const Vec2& world) const {
    const float s = viewport_.pixelsPerPoint;
    return {viewport_.offsetPixels.x + (world.x - viewport_.visible.getMinX()) * s,
            viewport_.offsetPixels.y + (viewport_.visible.getMaxY() - world.y) * s};
}

void SdlRenderer::clearAll(const Color4B& color) {
    // Drops the clip in SDL but leaves `clips_` and `frameArea_` as they are, so applyClip has to
    // run before clipped drawing can go on, as beginFrame does.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    clips_.clear();
    // The letterbox stays black; the design area takes the clear colour, and nothing of the frame is
    // drawn outside it (a bird walking off the stage must not show in the bars).
    clearAll(Color4B(0, 0, 0, 255));
    frameArea_ = viewport_.visible;
    applyClip();
    // World y points up, so the top left pixel comes from the smallest x and the largest y.
    const Point topLeft = toPixels(Vec2(viewport_.visible.getMinX(), viewport_.visible.getMaxY()));
    const Point bottomRight = toPixels(Vec2(viewport_.visible.getMaxX(), viewport_.visible.getMinY()));
    SDL_FRect area{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    // clearAll has left the draw blend mode at none, so this replaces the black outright, even
    // with a translucent clear colour.
    SDL_RenderFillRectF(renderer_, &area);
}

void SdlRenderer::endFrame() {
    clips_.clear();
    frameArea_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // SDL batches draw commands. The flush carries them out now, which matters for off-screen
    // targets, where present does nothing.
    SDL_RenderFlush(renderer_);
}

void SdlRenderer::present() {
    if (!surface_) SDL_RenderPresent(renderer_);
}

// Goes through fillPolygon so that a transform which turns or skews the rectangle works too. The
// corners are listed in order round the edge, as the fan there needs.
void SdlRenderer::fillRect(const Affine& toWorld, const Rect& rect, const Color4F& color, BlendMode blend) {
    fillPolygon(toWorld,
                {rect.origin, Vec2(rect.getMaxX(), rect.getMinY()), Vec2(rect.getMaxX(), rect.getMaxY()),
                 Vec2(rect.getMinX(), rect.getMaxY())},
                color, blend);
}

void SdlRenderer::fillPolygon(const Affine& toWorld, const std::vector<Vec2>& points, const Color4F& color,
                              BlendMode blend) {
    // Fewer than three points make no triangle, and the unsigned `points.size() - 2` below would
    // wrap.
    if (points.size() < 3 || color.a <= 0.0f) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(points.size());
    const SDL_Color c = toSdl(color);
    for (const Vec2& p : points) {
        const Point px = toPixels(toWorld.apply(p));
        vertices.push_back(SDL_Vertex{SDL_FPoint{px.x, px.y}, c, SDL_FPoint{0, 0}});
    }
    // A fan around the first point covers any convex polygon.
    std::vector<int> indices;
    indices.reserve((points.size() - 2) * 3);
    // Five points give the triangles 0 1 2, 0 2 3 and 0 3 4, which are the (5 - 2) * 3 = 9 indices
    // reserved.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    // Geometry without a texture takes the renderer's draw blend mode; drawTexture sets the mode
    // on the texture instead.
    SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend));
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Returns the SDL copy of the texture, making a new one when the slot is empty, belongs to another
// renderer or holds an older version of the pixels. The slot keeps ownership, so callers must not
// destroy the result. As there is one slot per texture, two renderers drawing the same texture in
// turn upload it again at each change.
SDL_Texture* SdlRenderer::uploaded(const Texture& texture) {
    Texture::Upload& slot = texture.upload();
    if (slot.owner == serial_ && slot.version == texture.getVersion() && slot.handle) {
        return static_cast<SDL_Texture*>(slot.handle.get());
    }
    const Image& image = texture.getImage();
    SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                         image.width, image.height);
    if (!sdl) {
        logWarning("renderer: cannot upload a %d x %d texture: %s", image.width, image.height,
                   SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(sdl, nullptr, image.rgba.data(), image.width * 4);
    std::weak_ptr<bool> alive = alive_;
    // SDL frees a renderer's textures with it, so a late deleter must leave them alone.
    slot.handle = std::shared_ptr<void>(sdl, [alive](void* t) {
        if (alive.lock()) SDL_DestroyTexture(static_cast<SDL_Texture*>(t));
    });
    slot.owner = serial_;
    slot.version = texture.getVersion();
    return sdl;
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& sourcePixels, bool rotated,
                              const Affine& toWorld, const Rect& dest, bool flipX, bool flipY,
                              const Color4F& color, BlendMode blend) {
    // A texture without width or height would lead to a division by zero below.
    if (color.a <= 0.0f || texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0) return;
    SDL_Texture* sdl = uploaded(texture);
    if (!sdl) return;
    const float tw = static_cast<float>(texture.getPixelsWide());
    const float th = static_cast<float>(texture.getPixelsHigh());
    const float x0 = sourcePixels.getMinX() / tw;
    const float y0 = sourcePixels.getMinY() / th;
    // Texture coordinates of the picture's corners: bottom-left, bottom-right, top-left, top-right.
    SDL_FPoint uv[4];
    if (rotated) {
        // Stored turned a quarter clockwise: the picture's left edge runs along the region's top.
        const float x1 = (sourcePixels.getMinX() + sourcePixels.size.height) / tw;
        // `sourcePixels` has the size of the upright picture, so width and height change places: a
        // picture of 30 x 10 covers 10 across and 30 down in the texture.
        const float y1 = (sourcePixels.getMinY() + sourcePixels.size.width) / th;
        uv[0] = {x0, y0};
        uv[1] = {x0, y1};
        uv[2] = {x1, y0};
        uv[3] = {x1, y1};
    } else {
        const float x1 = sourcePixels.getMaxX() / tw;
        const float y1 = sourcePixels.getMaxY() / th;
        uv[0] = {x0, y1};
        uv[1] = {x1, y1};
        uv[2] = {x0, y0};
        uv[3] = {x1, y0};
    }
    // Flips exchange texture coordinates, not corners, so the picture stays in the same place.
    // They act on the picture's own corners and so work alike for turned and upright storage.
    if (flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    const Vec2 corners[4] = {dest.origin, Vec2(dest.getMaxX(), dest.getMinY()),
                             Vec2(dest.getMinX(), dest.getMaxY()), Vec2(dest.getMaxX(), dest.getMaxY())};
    const SDL_Color c = toSdl(color);
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const Point px = toPixels(toWorld.apply(corners[i]));
        vertices[i] = SDL_Vertex{SDL_FPoint{px.x, px.y}, c, uv[i]};
    }
    // Two triangles that share the diagonal from bottom-right to top-left, in the corner order
    // used for `uv` and `corners`.
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_SetTextureBlendMode(sdl, toSdl(blend));
    if (rotated) {
        // SDL's software renderer takes an upright quad for a plain copy and then ignores turned
        // texture coordinates; single triangles always go through the general path.
        SDL_RenderGeometry(renderer_, sdl, vertices, 4, indices, 3);
        SDL_RenderGeometry(renderer_, sdl, vertices, 4, indices + 3, 3);
    } else {
        SDL_RenderGeometry(renderer_, sdl, vertices, 4, indices, 6);
    }
}

// Works the clip out afresh from the whole stack at each change, so popClip needs no saved
// intersections. With neither a frame nor a clip, drawing is unlimited.
void SdlRenderer::applyClip() {
    if (clips_.empty() && !frameArea_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    Rect r = frameArea_ ? *frameArea_ : clips_.front();
    for (const Rect& c : clips_) {
        const float minX = std::max(r.getMinX(), c.getMinX());
        const float minY = std::max(r.getMinY(), c.getMinY());
        const float maxX = std::min(r.getMaxX(), c.getMaxX());
        const float maxY = std::min(r.getMaxY(), c.getMaxY());
        // Clips of 0 to 50 and 80 to 120 do not meet: the edges become 80 and 50, and the width is
        // held at 0 instead of -30.
        r = Rect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
    }
    const Point topLeft = toPixels(Vec2(r.getMinX(), r.getMaxY()));
    const Point bottomRight = toPixels(Vec2(r.getMaxX(), r.getMinY()));
    SDL_Rect px{static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)),
                static_cast<int>(std::ceil(bottomRight.x - topLeft.x)),
                static_cast<int>(std::ceil(bottomRight.y - topLeft.y))};
    SDL_RenderSetClipRect(renderer_, &px);
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    clips_.push_back(worldRect);
    applyClip();
}

void SdlRenderer::popClip() {
    // A pop too many is ignored; the frame area is kept apart from the stack and cannot be popped.
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

std::optional<Image> SdlRenderer::readPixels() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Image image(w, h);
    // The format names a packed 32-bit value, so on a little-endian machine the bytes lie in
    // memory as R, G, B, A, with rows of exactly `width * 4` bytes.
    if (image.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, image.rgba.data(),
                                              image.width * 4) != 0) {
        logWarning("renderer: cannot read pixels: %s", SDL_GetError());
        return std::nullopt;
    }
    return image;
}

bool SdlRenderer::savePng(const std::string& path) {
    auto image = readPixels();
    return image && writePngFile(*image, path);
}

}  // namespace engine
