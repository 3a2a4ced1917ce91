#pragma once

#include <optional>
#include <string>

namespace engine {

// What is wrong with the chunk layout of a PNG, or nothing (also for bytes that are not a PNG). A
// chunk that declares more data than follows makes the system's decoder skip it byte by byte, up to
// two gigabytes of checksumming for a picture of a hundred bytes; such a picture is refused before it
// reaches the decoder. A cut checksum or a cut end chunk is left to the decoder.
std::optional<std::string> pngChunkFault(const std::string& bytes);

}  // namespace engine
