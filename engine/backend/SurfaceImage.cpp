/*
 * Turns an SDL surface into an engine Image by converting it to one 32-bit format and copying the
 * rows. The caller's surface is freed right after the conversion, whether or not that succeeded,
 * and must not be used again.
 */
#include "engine/backend/SurfaceImage.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/svc/Log.h"

namespace engine {

std::optional<Image> takeSurface(SDL_Surface* surface, const std::string& what) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        logWarning("image: cannot convert %s: %s", what.c_str(), SDL_GetError());
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row, because a surface's pitch may be larger than its width times four.
        std::memcpy(image.pixel(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
