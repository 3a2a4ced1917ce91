/*
 * Loads pictures from a file or from memory through SDL_image and saves them as PNG. Both loaders
 * end in fromSurface, which logs a failure or hands the surface on to become an Image.
 */
#include "engine/backend/Image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/backend/SurfaceImage.h"
#include "engine/svc/Log.h"

namespace engine {
namespace {

std::optional<Image> fromSurface(SDL_Surface* loaded, const std::string& what) {
    if (!loaded) {
        log("image: cannot read %s: %s", what.c_str(), IMG_GetError());
        return std::nullopt;
    }
    return takeSurface(loaded, what);
}

}  // namespace

std::optional<Image> loadImageFile(const std::string& path) {
    return fromSurface(IMG_Load(path.c_str()), path);
}

std::optional<Image> decodeImage(const std::string& bytes) {
    // The stream reads straight from bytes without copying; the 1 passed to IMG_Load_RW makes that
    // call close it.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return fromSurface(rw ? IMG_Load_RW(rw, 1) : nullptr, "image data");
}

bool savePng(const Image& image, const std::string& path) {
    if (image.empty()) {
        log("image: nothing to save to %s", path.c_str());
        return false;
    }
    // The surface borrows the image's pixels, so the image must outlive it. A row is width times 4
    // bytes: 400 for 100 pixels.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        log("image: cannot wrap pixels for %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    // One temporary per process: two programs saving the same picture must not share a half file.
    const std::string tmp = path + "." + std::to_string(getpid()) + ".tmp";
    const bool written = IMG_SavePNG(surface, tmp.c_str()) == 0;
    SDL_FreeSurface(surface);
    // The rename puts the finished file in place in one step; on failure the temporary is removed.
    if (!written || std::rename(tmp.c_str(), path.c_str()) != 0) {
        log("image: cannot write %s: %s", path.c_str(), written ? std::strerror(errno) : IMG_GetError());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
