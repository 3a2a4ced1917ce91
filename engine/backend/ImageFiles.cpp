/*
 * Reads PNG pictures from files or memory and writes them back to disk. Both readers go through
 * decode, which checks the chunks, then the signature, and only then decodes from a bounded
 * stream; the first step that fails is logged and gives nullopt. Writing fills a temporary file
 * and renames it.
 */
#include "engine/backend/ImageFiles.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/backend/BoundedRead.h"
#include "engine/backend/PngChunks.h"
#include "engine/backend/SurfaceImage.h"
#include "engine/svc/Log.h"

namespace engine {
namespace {

// A null surface is reported with SDL_image's current error text, so callers that pass null should
// have an error set.
std::optional<Image> fromSurface(SDL_Surface* loaded, const std::string& what) {
    if (!loaded) {
        logWarning("image: cannot read %s: %s", what.c_str(), IMG_GetError());
        return std::nullopt;
    }
    return takeSurface(loaded, what);
}

std::optional<Image> decode(const std::string& bytes, const std::string& what) {
    // Runs before the stream is opened, so a picture with a chunk fault does not reach the
    // decoder.
    if (const auto fault = pngChunkFault(bytes)) {
        logWarning("image: cannot read %s: damaged picture: %s", what.c_str(), fault->c_str());
        return std::nullopt;
    }
    SDL_RWops* rw = openBoundedRead(bytes);
    if (!rw) return fromSurface(nullptr, what);
    // Every picture is a PNG; the loaders of other formats would take any bytes that look like
    // theirs, one of them asking for terabytes for a picture of 26 bytes.
    const bool png = IMG_isPNG(rw);
    // A failed signature test leaves no error text of its own; without this the log would show an
    // old message or none.
    if (!png) IMG_SetError("not a PNG picture");
    // IMG_isPNG puts the stream back where it was, so the loader starts at the first byte.
    SDL_Surface* loaded = png ? IMG_LoadPNG_RW(rw) : nullptr;
    // IMG_LoadPNG_RW leaves the stream open, so it is closed here on both paths, while bytes is
    // still alive.
    SDL_RWclose(rw);
    return fromSurface(loaded, what);
}

}  // namespace

std::optional<Image> readImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logWarning("image: cannot read %s: %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    // The whole file is read first because the chunk check works on all the bytes. The extra
    // parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes, path);
}

std::optional<Image> decodeImageBytes(const std::string& bytes) {
    return decode(bytes, "image data");
}

bool writePngFile(const Image& image, const std::string& path) {
    if (image.empty()) {
        logWarning("image: nothing to save to %s", path.c_str());
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        logWarning("image: cannot wrap pixels for %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    // One temporary per process: two programs saving the same picture must not share a half file.
    const std::string tmp = path + "." + std::to_string(getpid()) + ".tmp";
    const bool written = IMG_SavePNG(surface, tmp.c_str()) == 0;
    SDL_FreeSurface(surface);
    // The target changes only after a complete write. The flag written tells which step failed and
    // so whose error text to log.
    if (!written || std::rename(tmp.c_str(), path.c_str()) != 0) {
        logWarning("image: cannot write %s: %s", path.c_str(),
                   written ? std::strerror(errno) : IMG_GetError());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
