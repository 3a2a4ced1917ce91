#pragma once

#include <string>

// Owner keys are stored only as their SHA-256, written as 64 lower-case hex digits.
namespace KeyHash {

std::string sha256Hex(const std::string& data);

// Compares two hashes without leaking where they differ through timing.
bool sameHash(const std::string& a, const std::string& b);

}  // namespace KeyHash
