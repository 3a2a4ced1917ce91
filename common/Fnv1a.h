#pragma once

#include <cstdint>
#include <string_view>

// FNV-1a, the checksum of the settings file and the content hashes.
namespace common {

constexpr std::uint64_t kFnv64OffsetBasis = 14695981039346656037ull;

constexpr std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t basis = kFnv64OffsetBasis) {
    std::uint64_t hash = basis;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

constexpr std::uint32_t fnv1a32(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : bytes) hash = (hash ^ c) * 16777619u;
    return hash;
}

}  // namespace common
