/*
 * Pins the text rules of the server with tables of raw input and expected result, where an empty
 * optional means refused. Nicknames, integers and owner keys each get accepted samples next to
 * near misses, so that a rule moved by one character shows up.
 */
#include <gtest/gtest.h>

#include "server/TextRules.h"

TEST(TextRules, NicknameRulesMatchTheClientsAndSkipTheByteOrderMark) {
    struct Case {
        const char* raw;
        const char* expected;  // nullptr = refused
    };
    // The limit counts characters, not bytes: ten kana take 30 bytes in UTF-8 and pass. A leading
    // byte order mark is dropped before counting, and a name of nothing else is as empty as "".
    const Case cases[] = {
        {"すずめ", "すずめ"},
        {"あいうえおかきくけこ", "あいうえおかきくけこ"},  // ten kana
        {"あいうえおかきくけこさ", nullptr},               // eleven
        {"\xEF\xBB\xBF"
         "abcdefghij",
         "abcdefghij"},
        {"abcdefghijk", nullptr},
        {"", nullptr},
        {"\xEF\xBB\xBF", nullptr},
        {"a+b", "a+b"},
        {"a b", "a b"},
        {"tab\there", nullptr},
        {"nl\n", nullptr},
        {"\xC3\x28", nullptr},      // broken UTF-8
        {"\xC0\xAF", nullptr},      // overlong '/'
        {"\xED\xA0\x80", nullptr},  // surrogate
    };
    for (const auto& c : cases) {
        auto got = TextRules::checkedNickname(c.raw);
        if (c.expected) {
            // The assertion ends the test here, since reading an empty optional on the next line
            // would be undefined.
            ASSERT_TRUE(got) << c.raw;
            EXPECT_EQ(*got, c.expected);
        } else {
            EXPECT_FALSE(got) << c.raw;
        }
    }
    // "ab" alone would be a valid name, so a refusal can only come from the added character.
    for (char forbidden : std::string("%;:'\"?&!,")) {
        std::string name = std::string("ab") + forbidden;
        EXPECT_FALSE(TextRules::checkedNickname(name)) << name;
    }
}

TEST(TextRules, IntegersArePlainDecimalOnly) {
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    };
    // The last number has 19 digits and would still fit an int64_t, so its refusal shows a limit
    // tighter than the type's range.
    const Case cases[] = {{"0", 0},
                          {"42", 42},
                          {"-7", -7},
                          {"", std::nullopt},
                          {"-", std::nullopt},
                          {" 1", std::nullopt},
                          {"1 ", std::nullopt},
                          {"1x", std::nullopt},
                          {"+1", std::nullopt},
                          {"0x10", std::nullopt},
                          {"1234567890123456789", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(TextRules::parseInteger(c.text), c.value) << c.text;
}

TEST(TextRules, OwnerKeyIsExactly32HexDigitsInLowerCase) {
    EXPECT_EQ(TextRules::normalizedOwnerKey("0123456789ABCDEF0123456789abcdef"),
              "0123456789abcdef0123456789abcdef");
    // One digit short (31), then the right length with a "g" that is no hex digit.
    EXPECT_FALSE(TextRules::normalizedOwnerKey("0123456789abcdef0123456789abcde"));
    EXPECT_FALSE(TextRules::normalizedOwnerKey("0123456789abcdef0123456789abcdeg"));
    EXPECT_FALSE(TextRules::normalizedOwnerKey(""));
}
