#pragma once

#include <optional>
#include <string>

#include "engine/gfx/Image.h"

struct SDL_Surface;

namespace engine {

// Copies a surface of any pixel format into straight RGBA pixels and frees the surface;
// nullopt and one log line (naming `what`) when it cannot be converted.
std::optional<Image> takeSurface(SDL_Surface* surface, const std::string& what);

}  // namespace engine
