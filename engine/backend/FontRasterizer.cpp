#include "engine/backend/FontRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/backend/SurfaceImage.h"
#include "engine/svc/Log.h"

namespace engine {

FontRasterizer& FontRasterizer::instance() {
    static FontRasterizer rasterizer;
    return rasterizer;
}

FontRasterizer::~FontRasterizer() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
    }
    if (initialised_) TTF_Quit();
}

void* FontRasterizer::open(const FontFace& face, int pixelSize) {
    if (!face.valid() || pixelSize <= 0) return nullptr;
    const auto key = std::make_tuple(face.path, face.index, face.syntheticBold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!initialised_) {
        if (TTF_Init() != 0) {
            log("font: cannot start the font library: %s", TTF_GetError());
            return nullptr;
        }
        initialised_ = true;
    }
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!font) {
        log("font: cannot open %s: %s", face.path.c_str(), TTF_GetError());
    } else if (face.syntheticBold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // A font that failed stays cached as null so the log line appears once.
    fonts_[key] = font;
    return font;
}

int FontRasterizer::lineHeight(const FontFace& face, int pixelSize) {
    auto* font = static_cast<TTF_Font*>(open(face, pixelSize));
    return font ? TTF_FontLineSkip(font) : 0;
}

int FontRasterizer::measure(const FontFace& face, int pixelSize, const std::string& utf8) {
    auto* font = static_cast<TTF_Font*>(open(face, pixelSize));
    int w = 0;
    int h = 0;
    if (!font || utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::optional<Image> FontRasterizer::renderLine(const FontFace& face, int pixelSize,
                                                const std::string& utf8) {
    auto* font = static_cast<TTF_Font*>(open(face, pixelSize));
    if (!font || utf8.empty()) return std::nullopt;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) {
        log("font: cannot draw text: %s", TTF_GetError());
        return std::nullopt;
    }
    return takeSurface(glyphs, "text");
}

}  // namespace engine
