/*
 * Exercises the property-list reader and writer. XML text is parsed into a tree of PlistValue, a
 * tree built in code is written and parsed back, broken documents are refused, and single values
 * are read as kinds they do not have. A refusal counts as correct when parsePlist gives no value
 * and a LogCapture has seen one line.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/svc/Plist.h"
#include "tests/engine/svc/LogCapture.h"

using engine::PlistArray;
using engine::PlistDict;
using engine::PlistValue;

TEST(Plist, ReadsEveryValueKind) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//x//DTD PLIST 1.0//EN" "x.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>bird_01.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{170,120}}</string>
            <key>rotated</key><true/>
        </dict>
    </dict>
    <key>maxParticles</key><integer> 250 </integer>
    <key>angle</key><real>-90.5</real>
    <key>blend</key><false/>
    <key>textureImageData</key><data>
        H4sIAAAA
        AAAD
    </data>
    <key>names</key><array><string>a &amp; b</string><string>   </string><string/></array>
    <key>when</key><date>2016-09-06T00:00:00Z</date>
    <key>empty</key><dict/>
</dict>
</plist>)";
    auto root = engine::parsePlist(xml);
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->isDict());
    // get returns a pointer, and nullptr for a key that is absent, as the last check of this test
    // shows. Chained lookups therefore fit only keys that the document above contains.
    const PlistValue* frame = root->get("frames")->get("bird_01.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->get("frame")->asString(), "{{2,4},{170,120}}");
    EXPECT_TRUE(frame->get("rotated")->asBool());
    // The blanks around 250 in the document are not part of the number.
    EXPECT_EQ(root->get("maxParticles")->asInt(), 250);
    EXPECT_DOUBLE_EQ(root->get("angle")->asFloat(), -90.5);
    EXPECT_TRUE(root->get("blend")->isBool());
    // Data stays base64 text and is not decoded, but the line breaks and indentation inside the
    // element are dropped: "H4sIAAAA" and "AAAD" join to twelve characters.
    EXPECT_EQ(root->get("textureImageData")->asString(), "H4sIAAAAAAAD");
    const PlistArray& names = root->get("names")->asArray();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].asString(), "a & b");
    // Blanks inside a string element are content and must be kept, unlike the blanks that merely
    // lay out the document.
    EXPECT_EQ(names[1].asString(), "   ");
    EXPECT_EQ(names[2].asString(), "");
    EXPECT_EQ(root->get("when")->asString(), "2016-09-06T00:00:00Z");
    EXPECT_TRUE(root->get("empty")->isDict());
    EXPECT_EQ(root->get("missing"), nullptr);
}

TEST(Plist, WrittenDocumentsReadBackEqual) {
    PlistDict inner{{"appId", "jp.example.app"}, {"reward", "g"}, {"value", "5"}, {"limit", ""}};
    // Values that a careless writer would lose. Markup characters need escaping, and XML readers
    // turn a raw \r\n into \n. The smallest int64 is spelled as a subtraction because its positive
    // half does not fit the type. 0.1 and 1.0 / 3 come back equal only if enough digits are
    // written.
    PlistValue root(PlistDict{
        {"strings", PlistArray{"<tag>", "a&b", "line\r\nbreak", "  ", "タマゴ", ""}},
        {"numbers", PlistArray{std::int64_t{-9223372036854775807 - 1}, 0, 42, 0.1, 1e300, -2.5, 1.0 / 3}},
        {"flags", PlistArray{true, false}},
        {"nested", PlistArray{PlistArray{}, PlistDict{}, PlistValue(inner)}},
        {"key <&>", "v"},
    });
    std::string xml = engine::writePlist(root);
    auto back = engine::parsePlist(xml);
    ASSERT_TRUE(back) << xml;
    EXPECT_EQ(*back, root) << xml;
}

TEST(Plist, MalformedDocumentsGiveNulloptAndOneLogLine) {
    // Among these are a key without a value, a value without a key, trailing characters after a
    // number, an integer beyond 64 bits, an unknown element, a plist with no value and a tag
    // closed by the wrong name.
    const char* cases[] = {
        "",
        "not xml",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>a</string></dict></plist>",
        "<plist><dict><key>a</key><integer>12x</integer></dict></plist>",
        "<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>",
        "<plist><dict><key>a</key><real>one</real></dict></plist>",
        "<plist><dict><key>a</key><blob/></dict></plist>",
        "<plist></plist>",
        "<plist><dict><key>a</key><string>x</dict></plist>",
    };
    for (const char* xml : cases) {
        // Declared inside the loop so that the count starts at zero for each document.
        LogCapture capture;
        EXPECT_FALSE(engine::parsePlist(xml)) << xml;
        EXPECT_EQ(capture.lines.size(), 1u) << xml;
    }
    // A hostile nesting is refused instead of running the reader off its stack.
    const int depth = 200000;
    std::string nested;
    for (int i = 0; i < depth; ++i) nested += "<array>";
    for (int i = 0; i < depth; ++i) nested += "</array>";
    LogCapture capture;
    EXPECT_FALSE(engine::parsePlist("<plist>" + nested + "</plist>"));
    EXPECT_EQ(capture.lines.size(), 1u);
}

TEST(Plist, ConversionsAreLenient) {
    struct Case {
        PlistValue value;
        std::string text;
        std::int64_t integer;
        double real;
        bool flag;
    };
    // Each row gives one value and what the four conversions make of it. Fractions are cut, not
    // rounded: 2.75 reads as 2. The text "true" is a true flag yet has no numeric value, so it
    // reads as 0, while a real bool reads as 1. An array has no text and counts as zero and false.
    const Case cases[] = {
        {PlistValue("12"), "12", 12, 12.0, true},
        {PlistValue("1.5"), "1.5", 1, 1.5, true},
        {PlistValue("true"), "true", 0, 0.0, true},
        {PlistValue("abc"), "abc", 0, 0.0, false},
        {PlistValue(7), "7", 7, 7.0, true},
        {PlistValue(2.75), "2.75", 2, 2.75, true},
        {PlistValue(true), "true", 1, 1.0, true},
        {PlistValue(false), "false", 0, 0.0, false},
        {PlistValue(PlistArray{1}), "", 0, 0.0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.asString(), c.text);
        EXPECT_EQ(c.value.asInt(), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(c.value.asFloat(), c.real) << c.text;
        EXPECT_EQ(c.value.asBool(), c.flag) << c.text;
    }
    // Asking a plain value for a container gives an empty one, so callers can loop over the result
    // without checking the kind first.
    EXPECT_TRUE(PlistValue("x").asArray().empty());
    EXPECT_TRUE(PlistValue(3).asDict().empty());
}
