/*
 * Walks the chunks of a PNG held in memory and compares each declared length with the bytes left,
 * without looking at chunk data or checksums. The walk ends at the end chunk, at the first fault
 * or where the bytes run out.
 */
#include "engine/backend/PngChunks.h"

#include <cstdint>

#include "common/TextFormat.h"

namespace engine {
namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr size_t kSignatureLength = sizeof kSignature - 1;
constexpr size_t kHeaderLength = 8;  // length and type
constexpr size_t kChecksumLength = 4;

std::uint32_t bigEndianAt(const std::string& bytes, size_t at) {
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

std::optional<std::string> pngChunkFault(const std::string& bytes) {
    if (bytes.compare(0, kSignatureLength, kSignature, kSignatureLength) != 0) return std::nullopt;
    size_t at = kSignatureLength;
    while (bytes.size() - at >= kHeaderLength) {
        const std::uint32_t length = bigEndianAt(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (type == "IEND") return std::nullopt;
        const size_t follows = bytes.size() - at - kHeaderLength;
        if (length > follows) {
            return common::formatText("chunk %zu declares %u bytes, only %zu follow", at,
                                      static_cast<unsigned>(length), follows);
        }
        // A first chunk with 13 bytes of data moves `at` from 8 to 8 + 8 + 13 + 4 = 33.
        at += kHeaderLength + length + kChecksumLength;
        // Only the checksum can be cut here. Going on would make the unsigned `bytes.size() - at`
        // wrap to a huge number.
        if (at > bytes.size()) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace engine
