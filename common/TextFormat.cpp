/*
 * Formats printf-style text in two passes, the first to measure it and the second to write it.
 */
#include "common/TextFormat.h"

#include <cstdio>

namespace common {

std::string formatText(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::string text = formatTextV(pattern, args);
    va_end(args);
    return text;
}

std::string formatTextV(const char* pattern, va_list args) {
    va_list measure;
    // Measuring uses up its list, so it gets a copy and args stays unread for the writing pass.
    va_copy(measure, args);
    const int size = std::vsnprintf(nullptr, 0, pattern, measure);
    va_end(measure);
    if (size <= 0) return {};
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), pattern, args);
    text.resize(static_cast<size_t>(size));
    return text;
}

}  // namespace common
