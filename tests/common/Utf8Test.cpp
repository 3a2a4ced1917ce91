/*
 * Checks how characterAt decodes one character and how countCharacters and leadLength treat broken
 * input. The length matters for invalid text too, because a scan advances by it.
 */
#include <gtest/gtest.h>

#include "common/Utf8.h"

namespace {

using common::utf8::characterAt;

TEST(Utf8, StepsThroughEachKindOfSequence) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t length;
        char32_t codePoint;
        bool valid;
    };
    // Invalid input comes in two kinds. A broken sequence yields its first byte alone, with length
    // 1; a complete but forbidden one keeps its full length and decoded value. C0 AF decodes to 0
    // * 64 + 0x2F, a slash that one byte could hold, so it is overlong.
    const Case cases[] = {
        {"ASCII", "a", 1, U'a', true},
        {"two bytes", "\xC3\xA9", 2, U'\u00E9', true},
        {"three bytes", "\xE3\x81\x82", 3, U'\u3042', true},
        {"four bytes", "\xF0\x9F\x90\xA6", 4, U'\U0001F426', true},
        {"a lone continuation byte", "\x80", 1, 0x80, false},
        {"a byte that leads nothing", "\xFF", 1, 0xFF, false},
        {"a sequence cut by the end", "\xE3\x81", 1, 0xE3, false},
        {"a sequence broken by ASCII",
         "\xE3"
         "a\x82",
         1, 0xE3, false},
        {"an overlong form", "\xC0\xAF", 2, U'/', false},
        {"a surrogate", "\xED\xA0\x80", 3, 0xD800, false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 4, 0x110000, false},
    };
    for (const auto& c : cases) {
        const auto ch = characterAt(c.text, 0);
        EXPECT_EQ(ch.length, c.length) << c.what;
        EXPECT_EQ(ch.codePoint, c.codePoint) << c.what;
        EXPECT_EQ(ch.valid, c.valid) << c.what;
    }
}

TEST(Utf8, CountsAndLeadLengths) {
    EXPECT_EQ(common::utf8::countCharacters(""), 0u);
    // One for "a", one for the whole three-byte character and one for each leftover byte: 1 + 1 +
    // 2 = 4.
    EXPECT_EQ(common::utf8::countCharacters("a\xE3\x81\x82\xE3\x81"), 4u);  // the cut sequence is two bytes
    EXPECT_EQ(common::utf8::leadLength(0xE3), 3u);
    // Neither 0x80 nor 0xF8 can start a sequence; length 1 still moves a scan forward.
    EXPECT_EQ(common::utf8::leadLength(0x80), 1u);
    EXPECT_EQ(common::utf8::leadLength(0xF8), 1u);
}

}  // namespace
