// Decompression of gzip and zlib streams (DEFLATE), for pictures embedded in property lists. Any thread.
#pragma once

#include <optional>
#include <string>

namespace engine {

// The decompressed bytes of a gzip (1f 8b) or zlib stream; nullopt when the data is malformed or the
// output would pass `maxOutput` bytes.
std::optional<std::string> inflateStream(const std::string& compressed, std::size_t maxOutput = 64u << 20);

}  // namespace engine
