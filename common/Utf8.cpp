/*
 * Decodes UTF-8 one character at a time; a broken sequence counts as one byte, so a walk through
 * the text moves on at every step.
 */
#include "common/Utf8.h"

namespace common::utf8 {

std::size_t leadLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

Character characterAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    Character c{1, lead, lead < 0x80};
    const std::size_t length = leadLength(lead);
    if (length == 1 || at + length > text.size()) return c;
    static constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t codePoint = lead & kLeadBits[length];
    // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return c;
        codePoint = (codePoint << 6) | (byte(k) & 0x3F);
    }
    // The smallest code point that needs each length. C0 80 decodes to 0, below 0x80, so it is
    // invalid but keeps its length of 2.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid =
        codePoint >= kShortest[length] && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
    return {length, codePoint, valid};
}

std::size_t countCharacters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += characterAt(text, i).length) ++count;
    return count;
}

}  // namespace common::utf8
