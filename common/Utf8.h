#pragma once

#include <cstddef>
#include <string_view>

// The one walk through UTF-8 text.
namespace common::utf8 {

// The sequence length a lead byte announces: 2, 3 or 4 for the lead patterns 110xxxxx, 1110xxxx,
// 11110xxx, and 1 for every other byte.
std::size_t leadLength(unsigned char lead);

struct Character {
    std::size_t length = 1;  // bytes, at least 1
    char32_t codePoint = 0;  // the lead byte itself when the sequence is broken
    bool valid = false;      // well formed: shortest form, no surrogate, at most U+10FFFF
};

// The character starting at byte `at` (< text.size()). A sequence cut short or with a byte that does
// not continue it is its lead byte alone.
Character characterAt(std::string_view text, std::size_t at);

// The number of characters as characterAt steps through them.
std::size_t countCharacters(std::string_view text);

}  // namespace common::utf8
