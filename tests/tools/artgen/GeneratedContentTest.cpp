/*
 * Checks the content folder made by the build against the names, sizes and places the game relies
 * on. Suite setup loads sizes.csv and locations.csv into two static maps shared by the fixture's
 * tests; sizes are in points, and the pictures on disk hold two pixels per point. The tests then
 * follow a name from those maps to a PNG or an atlas frame, and compare the manifest, sounds and
 * property lists with the files beside them. The last fixture test runs the generator again into a
 * scratch folder and compares bytes, while the plist round trip needs no generated content at all.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "GeneratedContent.h"
#include "common/TextFormat.h"
#include "engine/svc/Plist.h"
#include "tests/support/TempDir.h"
#include "tools/artgen/AtlasPacker.h"

namespace fs = std::filesystem;

namespace {

// Width and height in points as listed in sizes.csv; multiply by 2 to compare with pixels in a PNG
// or an atlas frame.
struct Size {
    double w = 0, h = 0;
};

// Each entry of `last` is the highest trap number of its type, so the first entry not below the
// trap decides. Trap 5 is above 4 but within 6, giving type 2; trap 9 gives type 3 and trap 20
// type 8. The entries must stay in ascending order.
int trapType(int trap) {
    const int last[] = {4, 6, 9, 12, 14, 16, 18, 20};
    for (int t = 0; t < 8; ++t)
        if (trap <= last[t]) return t + 1;
    return 8;
}

// The pieces each trap type builds from its own number.
std::vector<int> piecesOfType(int type) {
    // Type 8 takes the default branch, so traps 19 and 20 ask for pieces 1 and 2 here.
    switch (type) {
        case 1:
            return {1};
        case 2:
            return {1, 2, 3};
        case 3:
            return {1, 2};
        case 4:
            return {1, 2, 3, 4};
        case 5:
            return {1, 2, 3, 4};
        case 6:
            return {1, 2, 3, 4, 5};
        case 7:
            return {1, 2, 3, 4, 5, 6, 7};
        default:
            return {1, 2};
    }
}

// Shares one load of the size and location tables between its tests. A missing sizes.csv is only
// recorded during suite setup; SetUp then asserts on it, which fails each test with the same
// message before its body runs.
class GeneratedContentTest : public ::testing::Test {
protected:
    // The content the build made; the determinism test compares a fresh run against it.
    static void SetUpTestSuite() {
        out_ = BIRDS_CONTENT_DIR;
        if (!fs::exists(out_ + "/sizes.csv"))
            error_ = "no generated content in " + out_ + ": build the content target";
        // Rows are name, width, height. Generated tables end lines in line feeds, so the '\n' must
        // be passed; the default of csv() is meant for the master files.
        for (const auto& row : GeneratedContent::csv(out_ + "/sizes.csv", '\n'))
            if (row.size() == 3) sizes_[row[0]] = {std::atof(row[1].c_str()), std::atof(row[2].c_str())};
        for (const auto& row : GeneratedContent::csv(out_ + "/locations.csv", '\n'))
            if (row.size() == 2) locations_[row[0]] = row[1];
    }
    void SetUp() override { ASSERT_EQ(error_, "") << "the generator must run"; }

    static std::string master(const std::string& name) {
        return std::string(BIRDS_SOURCE_DIR) + "/content/master/" + name;
    }

    // Every picture name the game asks for: the fixed list plus the patterns expanded over the master data.
    static std::set<std::string> requiredPictures() {
        std::set<std::string> names;
        for (const auto& line :
             GeneratedContent::lines(std::string(ARTGEN_TEST_DIR) + "/required_pictures.txt"))
            names.insert(line);
        // Ten frames per bird kind, numbered by the kind in the second column and not by row
        // position: kind 7 asks for bird007_1.png to bird007_10.png.
        for (const auto& row : GeneratedContent::csv(master("bird_kinds.csv")))
            for (int f = 1; f <= 10; ++f)
                names.insert(common::formatText("bird%03d_%d.png", std::atoi(row.at(1).c_str()), f));
        // Food pictures are numbered by counting rows that have a name, so a row with an empty
        // second column uses up no number. If the third of four rows is blank, the fourth asks for
        // food03.png. Prizes below are counted the same way.
        int food = 0;
        for (const auto& row : GeneratedContent::csv(master("food.csv")))
            if (row.size() > 1 && !row[1].empty()) names.insert(common::formatText("food%02d.png", ++food));
        int prize = 0;
        for (const auto& row : GeneratedContent::csv(master("gacha_prize.csv")))
            if (row.size() > 1 && !row[1].empty()) names.insert(common::formatText("item%02d.png", ++prize));
        // Trap pieces carry the trap's own number: trap 5 is type 2 and asks for trap05_1.png to
        // trap05_3.png.
        for (int trap = 1; trap <= 20; ++trap)
            for (int piece : piecesOfType(trapType(trap)))
                names.insert(common::formatText("trap%02d_%d.png", trap, piece));
        for (const auto& row :
             GeneratedContent::csv(std::string(BIRDS_SOURCE_DIR) + "/content/resources/about_game.csv"))
            if (row.size() > 1 && !row[1].empty()) names.insert(row[1] + ".png");
        return names;
    }

    static std::string error_, out_;
    // Looking up an unknown name with [] adds a 0 by 0 entry that later tests of the same run also
    // see, so use count() where presence itself is the question.
    static std::map<std::string, Size> sizes_;
    static std::map<std::string, std::string> locations_;
};

std::string GeneratedContentTest::error_;
std::string GeneratedContentTest::out_;
std::map<std::string, Size> GeneratedContentTest::sizes_;
std::map<std::string, std::string> GeneratedContentTest::locations_;

TEST_F(GeneratedContentTest, EveryPictureTheGameNamesIsAFileOrAnAtlasFrame) {
    // Keeps parsed atlases by path, because many names share one plist and parsing it again for
    // each name would be wasted work.
    std::map<std::string, AtlasFile> atlases;
    for (const auto& name : requiredPictures()) {
        // These two checks come before any [] lookup, which would insert an empty entry and make a
        // missing name look present.
        ASSERT_TRUE(sizes_.count(name)) << name << " has no size";
        ASSERT_TRUE(locations_.count(name)) << name << " has no location";
        const std::string where = out_ + "/" + locations_[name];
        ASSERT_TRUE(fs::exists(where)) << name << " lives in missing " << where;
        // A location ending in .plist means the picture is a frame of that atlas, looked up by its
        // name. Otherwise the location is the picture itself, and its file name must equal the
        // requested name.
        if (where.size() > 6 && where.compare(where.size() - 6, 6, ".plist") == 0) {
            if (!atlases.count(where)) atlases[where] = GeneratedContent::readAtlas(where);
            EXPECT_TRUE(atlases[where].frames.count(name)) << name << " is not a frame of " << where;
        } else {
            EXPECT_EQ(fs::path(where).filename().string(), name);
        }
    }
}

TEST_F(GeneratedContentTest, ScreensLoadTheirPicturesFromTheRightSide) {
    // Files the design creates from a file name, atlases the title screen loads, and downloaded content.
    const std::map<std::string, std::string> expected = {
        {"tittle01.png", "client/hd/tittle01.png"},
        {"bg_menu.png", "client/hd/bg_menu.png"},
        {"popupA.png", "client/hd/parts"},
        {"button_ok.png", "client/hd/parts"},
        {"bg01_01.png", "server/dl/hd/bg01_01.png"},
        {"bg_stageselect06.png", "server/dl/hd/bg_stageselect06.png"},
        {"bird001_1.png", "server/dl/hd/birds"},
        {"bird090_1.png", "server/dl/hd/birds"},
        {"piyomori_snsimg.png", "client/hd/piyomori_snsimg.png"}};
    // rfind with position 0 can only match at the start, so this is a prefix test. It lets
    // "client/hd/parts" match an atlas whatever follows in its file name, and a name without a
    // location fails because its empty string has no such prefix.
    for (const auto& [name, prefix] : expected)
        EXPECT_EQ(locations_[name].rfind(prefix, 0), 0u) << name << " is at " << locations_[name];
}

// Pictures that screens centre at fixed places must stay on the 320-point screen and clear each other.
TEST_F(GeneratedContentTest, PicturesFitWhereTheScreensPutThem) {
    struct Placed {
        std::string name;
        double x;
    };
    const std::vector<Placed> placed = {
        {"counter_pt1.png", 44},      {"counter_pt2.png", 142},     {"counter_lv.png", 237},
        {"level_egg.png", 293},       {"icon_time.png", 297},       {"icon_mission.png", 252},
        {"icon_pelet.png", 207},      {"title_stage.png", 40},      {"yokoku2.png", 280},
        {"sikake_tapestry.png", 290}, {"gacha_tapestry1.png", 30},  {"gacha_tapestry2.png", 290},
        {"button_areanext.png", 270}, {"button_areanext2.png", 50}, {"icon_stage01.png", 92},
        {"icon_stage02.png", 228},    {"button_return.png", 26},    {"arrow.png", 294},
        {"button_share.png", 294},    {"trap19_4.png", 84},         {"trap19_5.png", 234}};
    // x is the centre of the picture, so half the width goes to each side. The limits allow 5
    // points of overhang beyond the 320-point screen: at x 294 a picture may be up to 62 wide, as
    // 294 + 31 = 325.
    for (const auto& p : placed) {
        const Size s = sizes_[p.name];
        EXPECT_GE(p.x - s.w / 2, -5) << p.name << " leaves the screen on the left";
        EXPECT_LE(p.x + s.w / 2, 325) << p.name << " leaves the screen on the right";
    }
    const auto right = [&](const std::string& n, double x) { return x + sizes_[n].w / 2; };
    const auto left = [&](const std::string& n, double x) { return x - sizes_[n].w / 2; };
    // The first two counters are centred 98 points apart, so their half widths together may not
    // exceed 98. Touching edges are accepted.
    EXPECT_LE(right("counter_pt1.png", 44), left("counter_pt2.png", 142));
    EXPECT_LE(right("counter_pt2.png", 142), left("counter_lv.png", 237));
    EXPECT_LE(right("icon_stage01.png", 92), left("icon_stage02.png", 228));
    EXPECT_LE(sizes_["icon_stage01.png"].h, 80) << "area icons stand 80 apart";
    EXPECT_GE(sizes_["counter_lv.png"].w, 62) << "holds the 43-point gauge at x 9.6";
    EXPECT_LE(sizes_["button_item.png"].w, 115);
    EXPECT_GE(sizes_["trap01_3.png"].w, 80) << "the trigger must show 40 points at x 323";
    EXPECT_LT(sizes_["trap19_4.png"].w, 70);
    for (int rank = 1; rank <= 5; ++rank)
        EXPECT_LT(sizes_[common::formatText("gacha_egg%d.png", rank)].w, 66);
    // On the area view at rest (background from x 0), no stage's star row, 28 below its icon and 20
    // apart, may run into the back button at (26, 568/2 - 145).
    const Size star = sizes_["stageicon_star1.png"], back = sizes_["button_return.png"];
    for (const auto& row : GeneratedContent::csv(master("stage.csv"))) {
        if (row.at(3) == "0") continue;  // gates carry no stars
        const double x = std::atof(row.at(13).c_str()), y = std::atof(row.at(14).c_str()) - 28;
        // Two boxes are apart if they clear each other on one axis, so either test is enough. The
        // three stars are centred at x - 20, x and x + 20, and only the outer edges matter. With
        // stars 12 wide and a button 40 wide, a stage clears it on the right from x 72, since 72 -
        // 20 - 6 = 26 + 20.
        const bool apartX = x - 20 - star.w / 2 >= 26 + back.w / 2 || x + 20 + star.w / 2 <= 26 - back.w / 2;
        const bool apartY = y - star.h / 2 >= 139 + back.h / 2 || y + star.h / 2 <= 139 - back.h / 2;
        EXPECT_TRUE(apartX || apartY) << "stars of stage " << row.at(0) << "-" << row.at(1);
    }
    // The stage popup's corner buttons (10 in) sit level with its star row (30 below the top), 47 apart.
    const double panelW = sizes_["popupB.png"].w, starW = sizes_["mission_star1_1.png"].w;
    // Measured from the panel's left edge, the star row is centred on the middle with its outer
    // stars 47 to each side. A 300-point panel with 30-point stars leaves 150 - 47 - 15 = 88 on
    // the left, so the ranking button could be 78 wide at most.
    EXPECT_LE(10 + sizes_["button_ranking.png"].w, panelW / 2 - 47 - starW / 2);
    EXPECT_GE(panelW - 10 - sizes_["button_close.png"].w, panelW / 2 + 47 + starW / 2);
    for (const auto& row : GeneratedContent::csv(master("trap.csv"))) {
        // The type is read from the trap table here and not worked out with trapType. The height
        // of trap09_3.png serves as the cord length for all three types that pass the filter.
        const int no = std::atoi(row.at(0).c_str()), type = std::atoi(row.at(2).c_str());
        if (type != 2 && type != 3 && type != 7) continue;
        // The cord hangs from 60 above the body and must reach the swipe line above y 400.
        const double startY = std::atof(row.at(8).c_str());
        EXPECT_GT(startY + 60 + sizes_["trap09_3.png"].h, 400) << "trap " << no;
    }
}

TEST_F(GeneratedContentTest, AtlasFramesMatchTheirTexturesAndTheSizeList) {
    int atlases = 0;
    for (const auto& dir : {out_ + "/client/hd", out_ + "/server/dl/hd"})
        for (const auto& e : fs::directory_iterator(dir)) {
            // Only the two picture folders themselves are searched, not folders below them. The
            // texture name in a plist is relative to the folder of that plist, hence the
            // parent_path() below.
            if (e.path().extension() != ".plist") continue;
            ++atlases;
            const AtlasFile a = GeneratedContent::readAtlas(e.path().string());
            int tw = 0, th = 0;
            ASSERT_TRUE(GeneratedContent::pngSize((e.path().parent_path() / a.texture).string(), tw, th))
                << e.path() << " names a missing texture " << a.texture;
            EXPECT_EQ(tw, a.width);
            EXPECT_EQ(th, a.height);
            ASSERT_FALSE(a.frames.empty());
            for (const auto& [name, f] : a.frames) {
                // A frame may touch the right or bottom edge, as x + w equal to the texture width
                // still lies inside it.
                EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.w <= tw && f.y + f.h <= th)
                    << name << " leaves the texture";
                // The source size must equal the frame size, so frames are stored untrimmed and a
                // picture's listed size is also its area in the texture.
                EXPECT_EQ(f.sourceW, f.w);
                EXPECT_EQ(f.sourceH, f.h);
                ASSERT_TRUE(sizes_.count(name)) << name;
                // Listed points times two must give the frame's pixels: a picture listed as 60 by
                // 40 needs a frame of 120 by 80.
                EXPECT_EQ(f.w, static_cast<int>(sizes_[name].w * 2)) << name;
                EXPECT_EQ(f.h, static_cast<int>(sizes_[name].h * 2)) << name;
            }
        }
    // Keeps the test from passing on folders without atlases, where the loop would check nothing.
    EXPECT_GE(atlases, 3);
}

TEST_F(GeneratedContentTest, StandalonePicturesHaveTheListedSizeAndFixedScreenSizes) {
    for (const auto& [name, where] : locations_) {
        // Names that live in an atlas have a .plist location and are left to the atlas test.
        if (where.size() < 4 || where.compare(where.size() - 4, 4, ".png") != 0) continue;
        int w = 0, h = 0;
        ASSERT_TRUE(GeneratedContent::pngSize(out_ + "/" + where, w, h)) << where;
        EXPECT_EQ(w, static_cast<int>(sizes_[name].w * 2)) << name;
        EXPECT_EQ(h, static_cast<int>(sizes_[name].h * 2)) << name;
    }
    struct Case {
        std::string name;
        double w, h;
    };
    // These sizes are fixed numbers, so a change made to both a picture and sizes.csv is still
    // caught here. The stage select backgrounds are 640 wide, twice the screen.
    std::vector<Case> fixed = {{"bg_menu.png", 320, 568}, {"tittle01.png", 320, 568}};
    for (int area = 1; area <= 6; ++area) {
        fixed.push_back({common::formatText("bg%02d_01.png", area), 320, 568});
        fixed.push_back({common::formatText("bg_stageselect%02d.png", area), 640, 568});
    }
    for (const auto& c : fixed) {
        EXPECT_EQ(sizes_[c.name].w, c.w) << c.name;
        EXPECT_EQ(sizes_[c.name].h, c.h) << c.name;
    }
    // Five menu buttons of 60 points sit side by side under badges 60 apart.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(sizes_[common::formatText("button_main%d_%d.png", i, 1)].w, 60);
}

// Standing frames keep the feet on the bottom edge and fill their box, so that the box is the bird.
TEST_F(GeneratedContentTest, BirdFramesShareOneSizeAndStandOnTheBottomEdge) {
    // Holds one decoded surface per atlas, since many frames share a texture. The map owns the
    // surfaces, which are destroyed after the loop.
    std::map<std::string, std::pair<cairo_surface_t*, AtlasFile>> textures;
    for (const auto& row : GeneratedContent::csv(master("bird_kinds.csv"))) {
        const int kind = std::atoi(row.at(1).c_str());
        const Size first = sizes_[common::formatText("bird%03d_%d.png", kind, 1)];
        // Both sides must fall in the same class. 100 by 100 is big and 60 by 60 small, while 80
        // by 80 or 90 by 70 is neither and fails.
        const bool big = first.w >= 85 && first.h >= 85, small = first.w <= 75 && first.h <= 75;
        EXPECT_TRUE(big || small) << "kind " << kind << " is neither clearly big nor clearly small";
        for (int f = 1; f <= 10; ++f) {
            const std::string name = common::formatText("bird%03d_%d.png", kind, f);
            EXPECT_EQ(sizes_[name].w, first.w) << name;
            EXPECT_EQ(sizes_[name].h, first.h) << name;
            const std::string plist = out_ + "/" + locations_[name];
            if (!textures.count(plist)) {
                AtlasFile a = GeneratedContent::readAtlas(plist);
                const std::string png = (fs::path(plist).parent_path() / a.texture).string();
                textures[plist] = {cairo_image_surface_create_from_png(png.c_str()), a};
            }
            auto& [surface, atlas] = textures[plist];
            ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
            const FrameRect r = atlas.frames.at(name);
            // Cairo's 32-bit pixels are native-endian with alpha in the top byte, which is byte 3
            // on a little-endian machine. Rows must be stepped by the stride and not by four times
            // the width, because cairo may pad them.
            const unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            // The box starts inside out, so the first pixel that counts sets all four sides and a
            // bottom still at -1 means an empty frame. Pixels with alpha of 64 or less out of 255
            // are ignored, which keeps faint edges from widening the box.
            int top = r.h, bottom = -1, left = r.w, right = -1;
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x)
                    if (data[(r.y + y) * stride + (r.x + x) * 4 + 3] > 64) {
                        top = std::min(top, y), bottom = std::max(bottom, y);
                        left = std::min(left, x), right = std::max(right, x);
                    }
            ASSERT_GE(bottom, 0) << name << " is empty";
            // Frames 5, 6 and 9 are not held to the bottom edge. For the others up to 4 empty
            // pixel rows, or 2 points, are allowed: in a frame 120 high the lowest drawn row must
            // be 115 or below it.
            const bool standing = f == 1 || f == 2 || f == 3 || f == 4 || f == 7 || f == 8 || f == 10;
            if (standing) {
                EXPECT_LE(r.h - 1 - bottom, 4) << name << " does not stand on the bottom edge";
            }
            // Only the first frame must fill its box. At 120 by 120 pixels the drawn part has to
            // span about 102 columns and 96 rows.
            if (f == 1) {
                EXPECT_GE(right - left + 1, r.w * 0.85) << name << " leaves a wide margin";
                EXPECT_GE(bottom - top + 1, r.h * 0.8) << name << " leaves a tall margin";
            }
        }
    }
    for (auto& [path, t] : textures) cairo_surface_destroy(t.first);
}

TEST_F(GeneratedContentTest, ManifestListsEveryServedFileOnceWithItsType) {
    const auto rows = GeneratedContent::csv(out_ + "/server/manifest.csv", '\n');
    // csv() drops the header, so the header is checked through lines() instead.
    EXPECT_EQ(GeneratedContent::lines(out_ + "/server/manifest.csv").front(), "fileno,name,type,ver");
    std::set<int> numbers;
    std::map<std::string, int> types;
    // regex_match needs the whole name to fit, so an empty name, a space or a slash fails.
    const std::regex safe("[A-Za-z0-9._-]+");
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 4u);
        const int no = std::atoi(r[0].c_str()), ver = std::atoi(r[3].c_str());
        EXPECT_GE(no, 1);
        // insert() reports false in `second` when the number is already present, which is how
        // duplicates are found; emplace() does the same for names below.
        EXPECT_TRUE(numbers.insert(no).second) << "file number " << no << " given twice";
        EXPECT_GE(ver, 1);
        EXPECT_TRUE(std::regex_match(r[1], safe)) << r[1];
        EXPECT_TRUE(types.emplace(r[1], std::atoi(r[2].c_str())).second) << r[1] << " listed twice";
    }
    std::set<std::string> served;
    for (const auto& e : fs::directory_iterator(out_ + "/server/dl"))
        if (e.is_regular_file()) {
            served.insert(e.path().filename().string());
            // Files directly under dl must have type 3. A file the manifest lacks reads as type 0
            // through [] and fails here.
            EXPECT_EQ(types[e.path().filename().string()], 3) << e.path();
        }
    for (const auto& e : fs::directory_iterator(out_ + "/server/dl/hd")) {
        const std::string name = e.path().filename().string();
        served.insert(name);
        // In the hd folder a plist is type 2 and anything else type 1, the same numbers that
        // fileTypeOf gives for .plist and .png.
        EXPECT_EQ(types[name], e.path().extension() == ".plist" ? 2 : 1) << name;
        if (e.path().extension() == ".plist") {
            EXPECT_TRUE(types.count(GeneratedContent::readAtlas(e.path().string()).texture))
                << "texture of " << name;
        }
    }
    // The loops above went from files to the manifest; equal counts cover the other way, as a
    // listed name without a file leaves `types` larger than `served`.
    EXPECT_EQ(served.size(), types.size());
    for (const char* table :
         {"bird_kinds.csv", "stage.csv", "trap.csv", "food.csv", "level.csv", "gacha_prize.csv", "block.csv"})
        EXPECT_EQ(types[table], 3) << table;
}

TEST_F(GeneratedContentTest, ServedVersionsNeverFallBelowTheCommittedTable) {
    std::map<std::string, std::pair<int, int>> committed;  // name -> fileno, ver
    // Column order differs between the tables: the committed one has the version third, the
    // manifest has the type third and the version fourth.
    for (const auto& r :
         GeneratedContent::csv(std::string(BIRDS_SOURCE_DIR) + "/content/art/versions.csv", '\n'))
        if (r.size() >= 4) committed[r[1]] = {std::atoi(r[0].c_str()), std::atoi(r[2].c_str())};
    for (const auto& r : GeneratedContent::csv(out_ + "/server/manifest.csv", '\n')) {
        auto it = committed.find(r[1]);
        if (it == committed.end()) continue;
        EXPECT_EQ(std::atoi(r[0].c_str()), it->second.first) << r[1] << " changed its file number";
        const int ver = std::atoi(r[3].c_str());
        // A changed file is one version above the committed table, however often the content is
        // built. With 7 committed, 7 and 8 pass, while 6 and 9 fail.
        EXPECT_TRUE(ver == it->second.second || ver == it->second.second + 1) << r[1] << " ver " << ver;
    }
}

TEST_F(GeneratedContentTest, EverySoundIsAShortPlayableWave) {
    for (const auto& name : GeneratedContent::lines(std::string(ARTGEN_TEST_DIR) + "/required_sounds.txt")) {
        // The list gives names with a three-letter extension, which is swapped for .wav:
        // backmusic.mp3 is looked up as backmusic.wav.
        const std::string path = out_ + "/client/sound/" + name.substr(0, name.size() - 4) + ".wav";
        const std::string b = GeneratedContent::bytes(path);
        // Must come before the header checks and the subtraction below: a missing file reads as
        // empty, substr(8, 8) would throw on it and the unsigned size - 44 would wrap around.
        ASSERT_GT(b.size(), 44u) << path;
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        // Counts 2 bytes per sample at 22050 samples a second after a 44-byte header, so one
        // second is 44100 bytes. The rate is assumed and not read from the header; generating
        // sounds in another format means changing this line too.
        const double seconds = (b.size() - 44) / (2.0 * 22050);
        EXPECT_GT(seconds, 0.03) << name;
        if (name != "backmusic.mp3") {
            EXPECT_LT(seconds, 3.0) << name;
        } else {
            EXPECT_GT(seconds, 10.0);
        }
    }
}

TEST_F(GeneratedContentTest, ParticleDefinitionsNameTexturesBesideThem) {
    for (const char* name : {"gold.plist", "silver.plist", "tairyou2.plist"}) {
        const auto plist = engine::parsePlist(GeneratedContent::bytes(out_ + "/client/particle/" + name));
        ASSERT_TRUE(plist) << name;
        const auto* texture = plist->get("textureFileName");
        ASSERT_TRUE(texture) << name;
        int w = 0, h = 0;
        EXPECT_TRUE(GeneratedContent::pngSize(out_ + "/client/particle/" + texture->asString(), w, h))
            << texture->asString();
        // The parser keeps integers and reals apart, so the plist tag matters as well as the
        // value: these keys must be written as integers and those in the next loop as reals.
        for (const char* key : {"maxParticles", "emitterType", "blendFuncSource"})
            EXPECT_TRUE(plist->get(key) && plist->get(key)->isInt()) << name << " " << key;
        for (const char* key : {"particleLifespan", "startParticleSize", "finishColorAlpha", "duration"})
            EXPECT_TRUE(plist->get(key) && plist->get(key)->isReal()) << name << " " << key;
    }
}

TEST_F(GeneratedContentTest, EveryPropertyListReadsBackThroughTheEngine) {
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out_)) {
        if (e.path().extension() != ".plist") continue;
        ++files;
        const auto plist = engine::parsePlist(GeneratedContent::bytes(e.path().string()));
        ASSERT_TRUE(plist && plist->isDict()) << e.path();
    }
    // The three particle definitions plus the three atlases that the atlas test asks for at least.
    EXPECT_GE(files, 6);
}

TEST(AtlasPlist, NamesWithMarkupCharactersReadBackUnchanged) {
    // The first name holds &, <, > and quotes, which have a meaning in XML. It only comes back
    // unchanged if the writer escapes them and the parser undoes that.
    artgen::PackedAtlas atlas{64, 32, {{"a&b<c>\"d\".png", 1, 2, 30, 20}, {"plain.png", 32, 0, 8, 8}}};
    const auto plist = engine::parsePlist(artgen::atlasPlist(atlas, "t&<.png"));
    ASSERT_TRUE(plist);
    const auto& frames = plist->get("frames")->asDict();
    ASSERT_EQ(frames.size(), 2u);
    // This is the rectangle form that readAtlas scans, so a change of format has to be made there
    // as well.
    EXPECT_EQ(frames.at("a&b<c>\"d\".png").get("frame")->asString(), "{{1,2},{30,20}}");
    EXPECT_EQ(frames.at("plain.png").get("sourceSize")->asString(), "{8,8}");
    EXPECT_EQ(plist->get("metadata")->get("textureFileName")->asString(), "t&<.png");
}

TEST_F(GeneratedContentTest, TheSameSourcesGiveTheSameBytes) {
    TempDir scratch("artgen-test");
    const std::string& second = scratch.path();
    ASSERT_EQ(GeneratedContent::generate(second), "");
    // Walks the build's folder, so a file found only in the fresh run is not compared. Names
    // starting with a dot are skipped. A file the fresh run did not write reads as empty and
    // differs from any original with content.
    for (const auto& e : fs::recursive_directory_iterator(out_)) {
        if (!e.is_regular_file() || e.path().filename().string()[0] == '.') continue;
        const std::string rel = fs::relative(e.path(), out_).string();
        EXPECT_EQ(GeneratedContent::bytes(e.path().string()), GeneratedContent::bytes(second + rel)) << rel;
    }
}

}  // namespace
