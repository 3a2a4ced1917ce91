/*
 * Checks the text helpers of Util, which need neither database nor clock: character counting,
 * replacing, reading numbers and area names, with the stress on edge cases.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "game/data/Util.h"

namespace {

TEST(UtilText, Utf8LengthCountsCharactersAndStopsAtTheEnd) {
    struct Case {
        std::string text;
        int length;
    };
    // A leading byte-order mark is not counted. A character counts once whatever its length, a
    // cut-off one at the end also counts once, and stray continuation bytes count one each.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"あいう", 3},
        {"\xEF\xBB\xBF"
         "あいう",
         3},
        {"\xEF\xBB\xBF", 0},
        // Two bytes are too short to be a byte-order mark: one cut-off three-byte character.
        {"\xEF\xBB", 1},
        {"aé", 2},
        {"𝄞x", 2},
        {"あ\xE3\x81", 2},
        {"a\xF0", 2},
        {"\x80\xBF", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(Util::strlen_utf8(c.text), c.length) << c.text;
}

TEST(UtilText, ReplaceChangesEachHitOnceAndNeverSearchesTheInsertedText) {
    struct Case {
        std::string text, from, to, result;
    };
    // The search goes on behind the inserted text. In "aaa" the first "aa" becomes "a", and this
    // is not joined with the remaining "a" for another hit. An empty search text changes nothing.
    const Case cases[] = {
        {"banana", "a", "aa", "baanaanaa"},
        {"aaa", "aa", "a", "aa"},
        {"!NAME!さん、!NAME!", "!NAME!", "ぴよ", "ぴよさん、ぴよ"},
        {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},
        {"", "a", "b", ""},
        {"abab", "ab", "", ""},
    };
    for (Case c : cases) {
        std::string text = c.text;
        Util::strReplace(text, c.from, c.to);
        EXPECT_EQ(text, c.result) << c.text << " / " << c.from;
    }
}

TEST(UtilText, IntegersReadLikeAtoiButClampToTheIntRange) {
    struct Case {
        std::string text;
        int value;
    };
    // Reading stops at the first character that does not fit, so "1e5" gives 1. Values beyond the
    // int range end at its limits.
    const Case cases[] = {
        {"42", 42},
        {"  42abc", 42},
        {"\n12", 12},
        {"-7", -7},
        {"+5", 5},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"1e5", 1},
        {"3.9", 3},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(Util::toInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(UtilText, RealsReadLikeStrtodButStayFinite) {
    struct Case {
        std::string text;
        double value;
    };
    // Unlike with strtod, "inf" and "nan" give 0, and an overflow gives the largest finite value
    // with its sign.
    const Case cases[] = {
        {"1.5", 1.5},    {" 1.5x", 1.5},     {"\n2.25", 2.25},     {"-.5", -0.5}, {"7", 7.0},
        {"abc", 0.0},    {"", 0.0},          {".", 0.0},           {"inf", 0.0},  {"-nan", 0.0},
        {"1e3", 1000.0}, {"1e999", DBL_MAX}, {"-1e999", -DBL_MAX},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Util::toReal(c.text), c.value) << '"' << c.text << '"';
}

TEST(UtilText, AreaNamesByNumber) {
    // Numbers 1 to 6 have names; others, negative ones included, give an empty text.
    const char* names[] = {"", "原っぱ", "公園", "庭", "しげみ", "小道", "夜の森", "", ""};
    for (int area = 0; area <= 8; ++area) EXPECT_EQ(Util::getStageName(area), names[area]) << area;
    EXPECT_EQ(Util::getStageName(-1), "");
}

}  // namespace
