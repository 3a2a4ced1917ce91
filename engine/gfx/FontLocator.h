#pragma once

#include <string>

namespace engine {

// A font file and how to draw it. `syntheticBold` asks the rasterizer to embolden a face that has
// no bold weight of its own.
struct FontFace {
    std::string path;
    int index = 0;
    bool syntheticBold = false;

    bool valid() const { return !path.empty(); }
    bool operator==(const FontFace&) const = default;
};

// Maps a system font name to a file on this machine. Every name falls back to the Japanese face, because
// the game's texts are Japanese whatever font it names; a name ending in ".ttf", ".ttc" or ".otf" that
// exists as a file is used as it is.
FontFace locateFont(const std::string& name);

// The face that draws the characters a located face lacks; invalid when none is installed.
FontFace fallbackFont();

}  // namespace engine
