/*
 * Converts the text of a field to a number or list only when the whole text fits the form, and
 * otherwise returns nullopt.
 */
#include "tools/contentcheck/Fields.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace contentcheck::fields {

std::optional<int> integer(const std::string& text) {
    // Nine characters at most keep the value within a 32-bit int, the largest being 999999999, so
    // atoi below cannot overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    return std::atoi(text.c_str());
}

std::optional<double> real(const std::string& text) {
    // strtod would skip a leading space by itself, so it is refused beforehand.
    if (text.empty() || text.front() == ' ') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // Range errors are refused, and so is leftover text: "1.5x" stops at the x.
    if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::vector<int>> intList(const std::string& text) {
    std::vector<int> values;
    if (text.empty()) return values;
    for (const auto& piece : split(text + " ", ' ')) {
        const auto value = integer(piece);
        // One bad piece rejects the whole list; the numbers already read are not returned.
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace contentcheck::fields
