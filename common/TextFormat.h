#pragma once

#include <cstdarg>
#include <string>

namespace common {

// printf into a string of any length; the compiler checks the arguments against the pattern.
[[gnu::format(printf, 1, 2)]] std::string formatText(const char* pattern, ...);
[[gnu::format(printf, 1, 0)]] std::string formatTextV(const char* pattern, va_list args);

}  // namespace common
