/*
 * Tests the parts the content checker reads its input with: the CSV reader, the field parsers, the
 * bird scale by height and the picture set. Most tests feed short literals; the picture set reads
 * real files from a temporary folder. Line ends and empty values get the most attention, because
 * the formats treat them differently.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"
#include "tools/contentcheck/CsvFile.h"
#include "tools/contentcheck/Fields.h"
#include "tools/contentcheck/PictureRules.h"
#include "tools/contentcheck/PictureSet.h"
#include "tools/contentcheck/Report.h"

using namespace contentcheck;

TEST(CsvFile, ReadsLikeTheGameCuttingAtCarriageReturnsOnly) {
    // The line feed after y has no carriage return before it, so it stays inside the field and
    // counts as a line feed but not as a CR LF pair.
    const auto file = CsvFile::parse("t.csv", "a,b,c\r1,,x,\r2,y\n,z\r");
    ASSERT_EQ(file.rows().size(), 2u);  // the final carriage return adds no line
    EXPECT_EQ(file.rows()[0].line, 2);
    EXPECT_EQ(file.rows()[0].fields, (std::vector<std::string>{"1", "", "x"}));  // final empty field dropped
    EXPECT_EQ(file.rows()[1].fields, (std::vector<std::string>{"2", "y\n", "z"}));
    EXPECT_TRUE(file.hasLineFeed());
    EXPECT_FALSE(file.hasCrLf());
    EXPECT_TRUE(CsvFile::parse("t.csv", "h\r\n1\r\n").hasCrLf());
    EXPECT_TRUE(CsvFile::parse("t.csv", "").rows().empty());
}

TEST(Fields, ListsNeedSingleSpacesAndWholeNumbers) {
    EXPECT_EQ(fields::intList("1 12 3"), (std::vector<int>{1, 12, 3}));
    // An empty text is a valid list without entries, unlike the texts below, which give no value
    // at all.
    EXPECT_EQ(fields::intList(""), std::vector<int>{});
    for (const char* bad : {"1  2", " 1", "1 ", "1,2", "a", "1.5", "1/2"})
        EXPECT_FALSE(fields::intList(bad)) << bad;
    EXPECT_EQ(fields::integer("-12"), -12);
    EXPECT_FALSE(fields::integer("12a"));
    EXPECT_FALSE(fields::integer(" 3"));
    EXPECT_EQ(fields::real("0.35"), 0.35);
    EXPECT_FALSE(fields::real("0,35"));
    // Split keeps an empty last part, while the CSV reader above drops an empty last field.
    EXPECT_EQ(fields::split("a//b/", '/'), (std::vector<std::string>{"a", "", "b"}));
}

// The scale shrinks as y grows but not evenly: 150 and 155 share 0.68, and 395 to 400 drops from
// 0.30 to 0.28. The tolerance only absorbs floating-point noise, so the results must be rounded to
// two decimals as in the table.
TEST(PictureRules, BirdScaleFollowsTheHeightTable) {
    const std::pair<double, double> table[] = {
        {120, 0.75}, {135, 0.70}, {150, 0.68}, {155, 0.68}, {160, 0.67}, {165, 0.66}, {175, 0.64},
        {225, 0.54}, {230, 0.53}, {235, 0.53}, {240, 0.52}, {300, 0.46}, {305, 0.46}, {325, 0.44},
        {330, 0.43}, {335, 0.42}, {390, 0.31}, {395, 0.30}, {400, 0.28}};
    for (const auto& [y, scale] : table) EXPECT_NEAR(PictureRules::birdScale(y), scale, 1e-9) << "y " << y;
}

TEST(PictureSet, FindsFilesAtlasFramesAndSizesEitherLineEnd) {
    TempDir dir("contentcheck-pictures");
    // The temporary stream closes at the end of the statement, so the file is complete before load
    // reads it. Its content is no real image; the size has to come from sizes.csv.
    std::ofstream(dir.file("tittle01.png")) << "png";
    std::ofstream(dir.file("parts.plist"))
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>popupA.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict>"
           "</dict><key>metadata</key><dict><key>textureFileName</key><string>parts.png</string></dict>"
           "</dict></plist>";
    // One row ends in CR LF and the other in a line feed alone, and both must be read.
    std::ofstream(dir.file("sizes.csv"))
        << "name,width_points,height_points\npopupA.png,290,330\r\ntittle01.png,320,568\n";
    PictureSet set;
    Report report;
    report.setEcho(false);
    EXPECT_TRUE(set.load({dir.path()}, dir.file("sizes.csv"), report));
    EXPECT_TRUE(set.has("tittle01.png"));
    EXPECT_TRUE(set.has("popupA.png"));
    // The atlas names parts.png only as its texture, not as a frame, and no such file lies in the
    // folder.
    EXPECT_FALSE(set.has("parts.png"));
    ASSERT_TRUE(set.size("popupA.png"));
    EXPECT_EQ(set.size("popupA.png")->width, 290);
    EXPECT_EQ(set.size("tittle01.png")->height, 568);
    EXPECT_EQ(report.failures(), 0);

    PictureSet missing;
    EXPECT_FALSE(missing.load({dir.file("nowhere")}, dir.file("none.csv"), report));
    // The report is the one used above and stood at 0, so the missing folder and the missing size
    // file count one failure each.
    EXPECT_EQ(report.failures(), 2);
}
