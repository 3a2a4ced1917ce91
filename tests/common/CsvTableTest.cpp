/*
 * Pins how CsvTable reads text: lines end at a carriage return unless another end is given, and
 * quotes have no meaning. Unusual bytes stay in the fields, while flags tell a stricter reader
 * about them.
 */
#include <gtest/gtest.h>

#include "common/CsvTable.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvTable, ReadsEveryRuleOfTheGamesFormat) {
    struct Case {
        const char* rule;
        std::string text;
        Rows rows;
    };
    // The header is not among the rows, so the expected rows start with the second line. For
    // example, "h\r\n1,x\r\n" is cut at each \r into "h", "\n1,x" and "\n", so the last line feed
    // becomes a row of its own.
    const Case cases[] = {
        {"the first line is the header", "a,b\r1,2\r", {{"1", "2"}}},
        {"a final carriage return adds no line", "h\r1\r2", {{"1"}, {"2"}}},
        {"an empty text has no rows", "", {}},
        {"a header alone has no rows", "h,i", {}},
        {"an empty field between commas counts", "h\r1,,3\r", {{"1", "", "3"}}},
        {"an empty field after a final comma does not", "h\r1,2,\r", {{"1", "2"}}},
        {"an empty line is a row without fields", "h\r1\r\r2\r", {{"1"}, {}, {"2"}}},
        {"no quoting: quotes are kept, commas inside them cut", "h\r\"a,b\"\r", {{"\"a", "b\""}}},
        {"a line feed after a carriage return starts the next line", "h\r\n1,x\r\n", {{"\n1", "x"}, {"\n"}}},
        {"a lone line feed stays inside its field", "h\r1,two\nlines\r", {{"1", "two\nlines"}}},
        {"a byte-order mark stays in the first header field", "\xEF\xBB\xBFh\r1\r", {{"1"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(common::CsvTable::parse(c.text).rows, c.rows) << c.rule;
}

TEST(CsvTable, ReportsWhatAStricterReaderRejects) {
    const auto plain = common::CsvTable::parse("h\r1\r");
    EXPECT_FALSE(plain.hasLineFeed || plain.hasCrLf || plain.hasByteOrderMark);
    // A line feed right after a carriage return sets both flags; one inside a field, as in the
    // next text, sets only hasLineFeed.
    const auto crlf = common::CsvTable::parse("h\r\n1\r\n");
    EXPECT_TRUE(crlf.hasLineFeed);
    EXPECT_TRUE(crlf.hasCrLf);
    const auto inText = common::CsvTable::parse("h\r1,a\nb\r");
    EXPECT_TRUE(inText.hasLineFeed);
    EXPECT_FALSE(inText.hasCrLf);
    // The mark is reported but not removed, so a lookup of the first column by its plain name
    // would miss it.
    const auto marked = common::CsvTable::parse("\xEF\xBB\xBFh,i\r1\r");
    EXPECT_TRUE(marked.hasByteOrderMark);
    EXPECT_EQ(marked.header, (std::vector<std::string>{"\xEF\xBB\xBFh", "i"}));
}

TEST(CsvTable, ToolTablesNameTheirLineFeedLineEnd) {
    // As with the carriage return, the final line end adds no empty row.
    const auto table = common::CsvTable::parse("fileno,name\n1,a.png\n2,b.png\n", '\n');
    EXPECT_EQ(table.header, (std::vector<std::string>{"fileno", "name"}));
    EXPECT_EQ(table.rows, (Rows{{"1", "a.png"}, {"2", "b.png"}}));
}

TEST(CsvTable, AMissingFileIsNoTable) {
    EXPECT_FALSE(common::CsvTable::read("/nonexistent/table.csv"));
}

}  // namespace
