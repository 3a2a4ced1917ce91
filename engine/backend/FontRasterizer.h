#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "engine/gfx/FontLocator.h"
#include "engine/gfx/Image.h"

namespace engine {

// Draws single lines of UTF-8 text with the font library; characters the face lacks come from the
// fallback face when it has them. Main thread only.
class FontRasterizer {
public:
    static FontRasterizer& instance();

    // Height of one line in pixels at that pixel size; 0 when the font cannot be opened.
    int lineHeight(const FontFace& face, int pixelSize);
    // Advance width of the text in pixels.
    int measure(const FontFace& face, int pixelSize, const std::string& utf8);
    // White glyphs whose alpha is the coverage, so that any colour can be applied when drawing.
    // An empty line gives nullopt.
    std::optional<Image> renderLine(const FontFace& face, int pixelSize, const std::string& utf8);

    ~FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

private:
    FontRasterizer() = default;
    void* open(const FontFace& face, int pixelSize);
    // The fallback at that size and weight; null when it is the face itself or cannot be opened.
    void* openFallback(const FontFace& face, int pixelSize);

    std::map<std::tuple<std::string, int, bool, int>, void*> fonts_;
    bool initialised_ = false;
};

}  // namespace engine
