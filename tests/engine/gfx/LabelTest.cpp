/*
 * Checks text from font lookup up to the drawn label. Some tests compare measured widths and the
 * alpha of rendered lines, others draw a label off-screen and read its pixels back, and the line
 * breaker is tested apart with a made-up character width. Labels are sized in points while the
 * rasterizer and the render targets work in pixels, two to a point, which explains the factors of
 * 2 and the font size 24 for 12-point text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/backend/FontRasterizer.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/gfx/FontLocator.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/TextLayout.h"

using namespace engine;

namespace {

TEST(Label, JapaneseTextHasASize) {
    // The last two names cover a different spelling of the bold suffix and another family; each
    // must give a usable size for Japanese text.
    for (const char* font : {"Helvetica", "Helvetica-Bold", "Helvetica-BOLD", "Arial"}) {
        SCOPED_TRACE(font);
        Label* label = Label::createWithSystemFont("ロード中…", font, 16);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "ロード中…");
        // Five full-width characters at 16 points are about 80 points wide.
        EXPECT_GT(label->getContentSize().width, 60);
        EXPECT_LT(label->getContentSize().width, 100);
        EXPECT_GT(label->getContentSize().height, 14);
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
}

TEST(Label, BoldMapsToABoldFace) {
    const FontFace regular = locateFont("Helvetica");
    const FontFace bold = locateFont("Helvetica-Bold");
    ASSERT_TRUE(regular.valid());
    EXPECT_FALSE(regular.syntheticBold);
    // Passes either way a bold face can be had: a font file of its own, or the regular file marked
    // for synthetic bold.
    EXPECT_TRUE(bold.syntheticBold || bold.path != regular.path);
}

// Total alpha of a rendered line, a measure of its ink that does not depend on where the glyphs
// sit. A line that failed to render counts as 0, since the loop condition tests the optional
// before reading its height.
long coverage(const std::optional<Image>& line) {
    long sum = 0;
    for (int y = 0; line && y < line->height; ++y)
        for (int x = 0; x < line->width; ++x) sum += line->pixel(x, y)[3];
    return sum;
}

TEST(Label, CharactersTheFaceLacksComeFromTheFallback) {
    FontRasterizer& fonts = FontRasterizer::instance();
    const FontFace face = locateFont("Helvetica");
    const FontFace fallback = fallbackFont();
    ASSERT_TRUE(fallback.valid());
    // With one and the same file on both sides, the comparisons below would hold without any
    // fallback taking place.
    if (fallback.path == face.path) GTEST_SKIP() << "the face is the fallback itself";
    EXPECT_EQ(fonts.measure(face, 24, "¥"), fonts.measure(fallback, 24, "¥"));
    // The text is measured in runs: "a" and "120" with the face, the yen sign between them with
    // the fallback. The run widths simply add up.
    EXPECT_EQ(
        fonts.measure(face, 24, "a¥120"),
        fonts.measure(face, 24, "a") + fonts.measure(fallback, 24, "¥") + fonts.measure(face, 24, "120"));

    const auto yen = fonts.renderLine(face, 24, "¥");
    ASSERT_TRUE(yen);
    EXPECT_EQ(yen->width, fonts.measure(fallback, 24, "¥"));
    // The fallback may have other line metrics, but the height stays that of the requested face,
    // so a line does not change height when one character is borrowed.
    EXPECT_EQ(yen->height, fonts.renderLine(face, 24, "a")->height) << "a line as high as the face's";
    EXPECT_EQ(coverage(yen), coverage(fonts.renderLine(fallback, 24, "¥"))) << "the fallback's glyph, whole";
    // Equal ink means that neither glyph is cut off or drawn over the other where the two faces
    // meet.
    EXPECT_EQ(coverage(fonts.renderLine(face, 24, "a¥")),
              coverage(fonts.renderLine(face, 24, "a")) + coverage(yen));
}

TEST(Label, LineBreaksAndWrapping) {
    Label* one = Label::createWithSystemFont("友達とシェアしよう！", "Helvetica", 13);
    Label* two = Label::createWithSystemFont("電波の良いところで\n再度試してください", "Helvetica", 13);
    ASSERT_EQ(one->getStringNumLines(), 1);
    ASSERT_EQ(two->getStringNumLines(), 2);
    EXPECT_EQ(two->getLines()[1], "再度試してください");
    // Both labels use the same font and size, so two lines must be twice as high as one, give or
    // take a point of rounding.
    EXPECT_NEAR(two->getContentSize().height, 2 * one->getContentSize().height, 1);

    const std::string text =
        "チュートリアル中です。オーナーの案内に従ってください。餌を置いて鳥を待ちましょう";
    Label* wrapped = Label::createWithSystemFont(text, "Helvetica", 12, Size(100, 0), TextHAlignment::Center);
    // A given width is kept as the content width even when the longest line is narrower. The
    // height of 0 does not limit the number of lines.
    EXPECT_EQ(wrapped->getContentSize().width, 100);
    EXPECT_GE(wrapped->getStringNumLines(), 3);
    std::string joined;
    for (const std::string& line : wrapped->getLines()) {
        joined += line;
        // 12-point text in a box 100 points wide is checked in pixels: size 24 against 200.
        EXPECT_LE(FontRasterizer::instance().measure(locateFont("Helvetica"), 24, line), 200) << line;
        // Closing punctuation never starts a line.
        EXPECT_NE(line.rfind("。", 0), 0u) << line;
    }
    // The text has no spaces or line breaks that wrapping could drop, so the joined lines must
    // give it back exactly.
    EXPECT_EQ(joined, text);
}

TEST(Label, SetStringResizes) {
    Label* label = Label::createWithSystemFont("", "Helvetica", 14);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    label->setString("12");
    const float narrow = label->getContentSize().width;
    label->setString("12345");
    EXPECT_GT(label->getContentSize().width, narrow);
    NodeState state;
    // The reported state must carry the latest string, not the one the label was created with.
    label->describeState(state);
    EXPECT_EQ(state.text, "12345");
}

TEST(Label, DrawsInItsColour) {
    Label* label = Label::createWithSystemFont("■■", "Helvetica", 20);
    // An anchor of (0, 0) puts the label's lower left corner on the origin, so it lies inside the
    // target without being moved.
    label->setAnchorPoint(Vec2());
    label->setTextColor(Color4B(255, 0, 0, 255));
    auto renderer = SdlRenderer::createOffscreen(static_cast<int>(label->getContentSize().width * 2) + 2,
                                                 static_cast<int>(label->getContentSize().height * 2) + 2);
    label->visit(*renderer, Affine::identity());
    auto pixels = renderer->readPixels();
    ASSERT_TRUE(pixels);
    int red = 0;
    int other = 0;
    for (int y = 0; y < pixels->height; ++y) {
        for (int x = 0; x < pixels->width; ++x) {
            const std::uint8_t* p = pixels->pixel(x, y);
            if (p[3] == 255 && p[0] == 255 && p[1] == 0) ++red;
            // Antialiased edges may be partly transparent but must still be pure red, so green or
            // blue in any inked pixel counts as a wrong colour.
            if (p[3] > 0 && (p[1] > 0 || p[2] > 0)) ++other;
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_EQ(other, 0);
}

TEST(Label, ShortLinesFollowTheHorizontalAlignment) {
    struct Case {
        TextHAlignment alignment;
        float inkCentre;  // of the short line, as a share of the label's width
    };
    // One character of four fills a quarter of the width. Flush left its centre is at 1/8 = 0.125,
    // flush right at 7/8 = 0.875.
    for (const Case& c : {Case{TextHAlignment::Left, 0.125f}, Case{TextHAlignment::Center, 0.5f},
                          Case{TextHAlignment::Right, 0.875f}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Label* label = Label::createWithSystemFont("■\n■■■■", "Helvetica", 20, Size(), c.alignment);
        label->setAnchorPoint(Vec2());
        const int w = static_cast<int>(label->getContentSize().width * 2);
        auto renderer = SdlRenderer::createOffscreen(w, static_cast<int>(label->getContentSize().height * 2));
        label->visit(*renderer, Affine::identity());
        auto pixels = renderer->readPixels();
        ASSERT_TRUE(pixels);
        // Rows inked over less than half the width belong to the one-character line.
        int first = w, last = -1;
        for (int y = 0; y < pixels->height; ++y) {
            int rowFirst = w, rowLast = -1;
            for (int x = 0; x < w; ++x) {
                // Faint edge pixels are left out so that antialiasing does not widen the measured
                // ink.
                if (pixels->pixel(x, y)[3] < 128) continue;
                rowFirst = std::min(rowFirst, x);
                rowLast = std::max(rowLast, x);
            }
            // Skips blank rows, where rowLast is still -1, and rows of the four-character line,
            // whose ink spans more than half the width.
            if (rowLast < 0 || rowLast - rowFirst > w / 2) continue;
            first = std::min(first, rowFirst);
            last = std::max(last, rowLast);
        }
        ASSERT_GE(last, 0);
        // The tolerance of 0.08 of the width is far below the 0.375 between neighbouring
        // alignments, so a wrong alignment cannot pass.
        EXPECT_NEAR((first + last) / 2.0f, c.inkCentre * w, 0.08f * w);
    }
}

// Every character 10 units wide, so breaks are easy to predict.
float fixedWidth(const std::string& s) {
    // Counts characters and not bytes: "あ" takes three bytes in UTF-8 but is 10 units wide like
    // "a".
    return 10.0f * splitCharacters(s).size();
}

TEST(TextLayout, BreaksLikeTheLanguage) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // A line may fill the width exactly: "hello big" is 9 characters, 90 units, and fits in 90.
    // Spaces at a break are dropped, and a word too long for a line is cut. In "あいう。えお" at 30 a
    // plain cut would start the second line with "。", so "う" moves down with it. Width 0 breaks
    // only at newlines, and an empty line between two newlines is kept.
    const Case cases[] = {
        {"あいうえおかきくけこ", 40, {"あいうえ", "おかきく", "けこ"}},
        {"hello big world", 60, {"hello", "big", "world"}},
        {"hello big world", 90, {"hello big", "world"}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"あいう。えお", 30, {"あい", "う。え", "お"}},
        {"line one\nline two", 0, {"line one", "line two"}},
        {"a\n\nb", 50, {"a", "", "b"}},
        {"捕獲数:12 / ハネ数:300", 80, {"捕獲数:12 /", "ハネ数:300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(breakLines(c.text, c.width, fixedWidth), c.lines);
    }
}

TEST(TextLayout, SplitsCharactersSafely) {
    // Covers characters of one, three and four bytes; the last lies outside the range that fits in
    // 16 bits.
    EXPECT_EQ(splitCharacters("aあ𠮷"), (std::vector<std::string>{"a", "あ", "𠮷"}));
    // A cut multi-byte sequence counts byte by byte instead of running past the end.
    EXPECT_EQ(splitCharacters(std::string("\xe3\x81", 2)).size(), 2u);
}

}  // namespace
