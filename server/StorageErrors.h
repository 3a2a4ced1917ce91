#pragma once

#include <cstdint>

// Failed database statements and connections of this process, for /metrics. Counted where the
// failure is met (and logged), whichever store it is.
namespace StorageErrors {
void count();
uint64_t total();
}  // namespace StorageErrors
