#include "engine/backend/BoundedRead.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Reads beyond this many times the size (plus a little for the decoders' format probes) mean a loop.
constexpr size_t kReadsPerByte = 8;
constexpr size_t kProbeBytes = 64 * 1024;

struct Stream {
    const std::string* bytes;
    size_t position = 0;
    size_t budget = 0;
};

Stream& streamOf(SDL_RWops* rw) {
    return *static_cast<Stream*>(rw->hidden.unknown.data1);
}

Sint64 sizeOf(SDL_RWops* rw) {
    return static_cast<Sint64>(streamOf(rw).bytes->size());
}

Sint64 seekTo(SDL_RWops* rw, Sint64 offset, int whence) {
    Stream& s = streamOf(rw);
    const Sint64 size = static_cast<Sint64>(s.bytes->size());
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.position) : size;
    Sint64 target = base + offset;
    if (target < 0 || target > size) return SDL_SetError("bounded read: seek out of range");
    s.position = static_cast<size_t>(target);
    return target;
}

// What the stream cannot deliver reads as zeros: the system's picture loader ignores short reads, and
// zeros where a chunk header should be end the decoder with an error instead of a loop over stale
// bytes.
size_t readInto(SDL_RWops* rw, void* out, size_t size, size_t count) {
    Stream& s = streamOf(rw);
    if (size == 0 || count == 0) return 0;
    std::memset(out, 0, size * count);
    // What is asked for counts, not what is delivered: a decoder that ignores short reads at the end
    // asks again and again.
    if (count > s.budget / size) {
        s.budget = 0;
        SDL_SetError("bounded read: the picture reads past its budget");
        return 0;
    }
    s.budget -= size * count;
    const size_t whole = std::min(count, (s.bytes->size() - s.position) / size);
    const size_t length = whole * size;
    std::memcpy(out, s.bytes->data() + s.position, length);
    s.position += length;
    return whole;
}

size_t refuseWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("bounded read: read-only");
    return 0;
}

int closeStream(SDL_RWops* rw) {
    delete &streamOf(rw);
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

SDL_RWops* openBoundedRead(const std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new Stream{&bytes, 0, bytes.size() * kReadsPerByte + kProbeBytes};
    rw->size = sizeOf;
    rw->seek = seekTo;
    rw->read = readInto;
    rw->write = refuseWrite;
    rw->close = closeStream;
    return rw;
}

}  // namespace engine
