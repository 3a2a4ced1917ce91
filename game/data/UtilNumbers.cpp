/*
 * Reads numbers from text without ever reporting failure: leading blanks and one sign are
 * accepted, whatever follows the number is ignored, and text that starts with no number gives 0.
 * Values outside the type's range end at its limits. toInt adds up the digits itself, while toReal
 * checks only that a number starts the text and leaves the conversion to strtod.
 */
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/data/Util.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

size_t skipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return i;
}

}  // namespace

int Util::toInt(std::string_view text) {
    size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Wider than int and capped at INT_MAX + 1, so "-2147483648" is still exact once the sign is
    // applied.
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Past the range every further digit only saturates.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double Util::toReal(std::string_view text) {
    size_t i = skipBlanks(text);
    size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    // Only a number reads as one: "inf" and "nan" read as 0 like any other word.
    bool number = j < text.size() &&
                  (isDigit(text[j]) || (text[j] == '.' && j + 1 < text.size() && isDigit(text[j + 1])));
    if (!number) return 0.0;
    // strtod needs a terminated string, which a string_view does not promise.
    std::string copy(text.substr(i));
    double value = std::strtod(copy.c_str(), nullptr);
    if (std::isnan(value)) return 0.0;
    // Text such as "1e999" overflows to infinity and comes back as the largest finite value.
    if (std::isinf(value)) return value > 0 ? DBL_MAX : -DBL_MAX;
    return value;
}
