#pragma once

#include <cstddef>
#include <string>

struct SDL_RWops;

namespace engine {

// A read-only stream over `bytes` (which must outlive it) that fails every read once the reads add up
// to several times the bytes: the system's picture decoders can keep re-reading a damaged chunk for
// ever, and a picture from the network must not hang the game. Closing it frees it.
SDL_RWops* openBoundedRead(const std::string& bytes);

}  // namespace engine
