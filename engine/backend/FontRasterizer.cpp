/*
 * Measures and draws single lines of text with SDL_ttf. Both jobs open the face through one cache
 * and cut the line into runs with splitRuns, so a measured width follows the same choice of fonts
 * as the drawing. The library starts with the first font that is opened, and cached fonts stay
 * open until the rasterizer is destroyed.
 */
#include "engine/backend/FontRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <vector>

#include "common/Utf8.h"
#include "engine/backend/SurfaceImage.h"
#include "engine/svc/Log.h"

namespace engine {
namespace {

// The font is borrowed from the rasterizer's cache; a run does not close it.
struct Run {
    TTF_Font* font;
    std::string text;
};

// The line cut where it passes between the face and the fallback. A character neither has stays with
// the face, which draws its box.
std::vector<Run> splitRuns(TTF_Font* face, TTF_Font* fallback, const std::string& utf8) {
    std::vector<Run> runs;
    for (std::size_t at = 0; at < utf8.size();) {
        const common::utf8::Character c = common::utf8::characterAt(utf8, at);
        TTF_Font* font = face;
        // Broken bytes are not looked up in either font and stay with the face.
        if (fallback && c.valid && !TTF_GlyphIsProvided32(face, c.codePoint) &&
            TTF_GlyphIsProvided32(fallback, c.codePoint))
            font = fallback;
        // A new run starts only when the font changes: if the face lacks just the é in "cafés",
        // the runs are "caf", "é" and "s".
        if (runs.empty() || runs.back().font != font) runs.push_back({font, ""});
        runs.back().text.append(utf8, at, c.length);
        at += c.length;
    }
    return runs;
}

// The runs side by side on the face's baseline, in a line as high as the face's.
SDL_Surface* drawRuns(TTF_Font* face, const std::vector<Run>& runs) {
    std::vector<SDL_Surface*> pieces;
    int width = 0;
    for (const Run& run : runs) {
        SDL_Surface* piece =
            TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (piece) width += piece->w;
        // A failed piece is stored as null too, so that pieces and runs keep the same indices.
        pieces.push_back(piece);
    }
    SDL_Surface* line =
        SDL_CreateRGBSurfaceWithFormat(0, width, TTF_FontHeight(face), 32, SDL_PIXELFORMAT_ARGB8888);
    int x = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!pieces[i]) continue;
        if (line) {
            // Lowers a piece by the difference in ascent so the baselines meet: with 20 for the
            // face and 16 for the fallback, it starts 4 pixels down.
            SDL_Rect at{x, TTF_FontAscent(face) - TTF_FontAscent(runs[i].font), pieces[i]->w, pieces[i]->h};
            // Copies the coverage as it is instead of blending it onto the empty line.
            SDL_SetSurfaceBlendMode(pieces[i], SDL_BLENDMODE_NONE);
            SDL_BlitSurface(pieces[i], nullptr, line, &at);
        }
        // Runs even when the line surface could not be made, because the pieces still have to be
        // freed.
        x += pieces[i]->w;
        SDL_FreeSurface(pieces[i]);
    }
    return line;
}

}  // namespace

FontRasterizer& FontRasterizer::instance() {
    static FontRasterizer rasterizer;
    return rasterizer;
}

// Fonts must be closed while the library is still running, so TTF_Quit comes last. Null entries
// are fonts that failed to open.
FontRasterizer::~FontRasterizer() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
    }
    if (initialised_) TTF_Quit();
}

void* FontRasterizer::open(const FontFace& face, int pixelSize) {
    if (!face.valid() || pixelSize <= 0) return nullptr;
    // Bold is part of the key because the style is set on the opened font itself; a shared entry
    // would turn plain text bold.
    const auto key = std::make_tuple(face.path, face.index, face.syntheticBold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!initialised_) {
        if (TTF_Init() != 0) {
            logWarning("font: cannot start the font library: %s", TTF_GetError());
            // Nothing is cached here, so a later call tries to start the library again.
            return nullptr;
        }
        initialised_ = true;
    }
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!font) {
        logWarning("font: cannot open %s: %s", face.path.c_str(), TTF_GetError());
    } else if (face.syntheticBold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // A font that failed stays cached as null so the log line appears once.
    fonts_[key] = font;
    return font;
}

void* FontRasterizer::openFallback(const FontFace& face, int pixelSize) {
    FontFace fallback = fallbackFont();
    if (!fallback.valid() || fallback.path == face.path) return nullptr;
    fallback.syntheticBold = face.syntheticBold;
    return open(fallback, pixelSize);
}

int FontRasterizer::lineHeight(const FontFace& face, int pixelSize) {
    auto* font = static_cast<TTF_Font*>(open(face, pixelSize));
    return font ? TTF_FontLineSkip(font) : 0;
}

int FontRasterizer::measure(const FontFace& face, int pixelSize, const std::string& utf8) {
    auto* font = static_cast<TTF_Font*>(open(face, pixelSize));
    if (!font || utf8.empty()) return 0;
    int width = 0;
    // Adds up the runs' widths; a run that cannot be measured adds nothing.
    for (const Run& run : splitRuns(font, static_cast<TTF_Font*>(openFallback(face, pixelSize)), utf8)) {
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0) width += w;
    }
    return width;
}

std::optional<Image> FontRasterizer::renderLine(const FontFace& face, int pixelSize,
                                                const std::string& utf8) {
    auto* font = static_cast<TTF_Font*>(open(face, pixelSize));
    if (!font || utf8.empty()) return std::nullopt;
    const std::vector<Run> runs =
        splitRuns(font, static_cast<TTF_Font*>(openFallback(face, pixelSize)), utf8);
    // A line wholly in the face is drawn directly. A single run in the fallback still goes through
    // drawRuns, which gives it the face's height and baseline.
    SDL_Surface* glyphs = runs.size() == 1 && runs.front().font == font
                              ? TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255})
                              : drawRuns(font, runs);
    if (!glyphs) {
        logWarning("font: cannot draw text: %s", TTF_GetError());
        return std::nullopt;
    }
    return takeSurface(glyphs, "text");
}

}  // namespace engine
