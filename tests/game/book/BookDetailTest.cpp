/*
 * Follows a caught bird from its button on a book page into the detail view, and from there into
 * the share popup and the files it writes. The tests act through the driver, which finds nodes by
 * paths of tags, and advance the clock by hand to let delayed steps happen. The text rows passed
 * to the book are edited beforehand, so the expected names, foods and numbers are known.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "BookWorld.h"
#include "engine/testing/NodeInfo.h"
#include "game/book/ListLayer.h"
#include "game/data/RandomSource.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"
#include "game/ui/MenuBadges.h"
#include "game/ui/SharePopup.h"

namespace {

namespace fs = std::filesystem;
using BookDetail = BookWorld;

// The first 999 is the book and the second the detail layer on it. Paths below 10001 lead nowhere
// until the delayed contents have been added.
const std::string kDetail = "999/999/10001/";

// Compares whole texts, so a label with anything before or after the wanted words does not count.
bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::vector<fs::path> sharedFiles(const std::string& dir, const std::string& ext) {
    std::vector<fs::path> found;
    // Nothing shared yet means no folder, and iterating over a missing folder would throw. Callers
    // get an empty list instead.
    if (!fs::exists(dir + "shares")) return found;
    for (const auto& entry : fs::directory_iterator(dir + "shares"))
        if (entry.path().extension() == ext) found.push_back(entry.path());
    return found;
}

// Width and height of a PNG from its header.
std::pair<int, int> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Filled with zeros, so a file that cannot be read gives 0 x 0.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // The four bytes are read highest first: 380 is stored as 0, 0, 1, 124, which gives 256 + 124.
    auto word = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {word(16), word(20)};
}

TEST_F(BookDetail, ANewKindsDetailClearsItsMarkAndLowersTheMenuBadgeByOne) {
    // Marks the first opening of the book as past; otherwise tutorial page 20 would come up with
    // it.
    settings::isFirstListView.store(true);
    TextRows rows = kinds();
    int first = kindAt(rows, 1);
    // Two kinds caught and not yet looked at, which is the 2 expected on the badge.
    catchKinds({first, kindAt(rows, 2)});
    open();
    map()->refreshBadgeLabel();
    EXPECT_EQ(badge(MenuBadges::kBookIndex), "2");
    ASSERT_TRUE(driver().tapNode("801/907"));
    driver().advance(0.5);
    ASSERT_TRUE(book());
    EXPECT_TRUE(book()->isFromMap());
    // Tags count birds by position: 10500 + n is the "new" mark of bird n, and 600 + n / 500 + n
    // its button.
    ASSERT_TRUE(driver().find(onBook("10501")));

    ASSERT_TRUE(driver().tapNode(onBook("601/501")));
    EXPECT_TRUE(played("dumping.mp3"));
    EXPECT_FALSE(driver().find(onBook("10501")));
    // The badge falls from 2 to 1 on the tap itself, before any time has passed.
    EXPECT_EQ(badge(MenuBadges::kBookIndex), "1");
    ASSERT_TRUE(driver().find("999/999")) << "the detail layer blocks touches at once";
    EXPECT_FALSE(driver().find(kDetail + "1")) << "its contents come 0.45 s later";
    driver().advance(0.5);
    ASSERT_TRUE(driver().find(kDetail + "1"));
    EXPECT_TRUE(enabled(onBook("601/501")));
    EXPECT_FALSE(driver().info("999/3400")->visible)
        << "the map's way back would lie over the detail's panel";
    // Rereading shows that the mark was stored and not just held in memory.
    rereadSettings();
    EXPECT_TRUE(settings::vergin_(first).get());

    // This return button belongs to the detail layer; 999/3400 without the second 999 is the one
    // of the book.
    ASSERT_TRUE(driver().tapNode("999/999/3400/3401"));
    driver().advance(0.5);
    EXPECT_FALSE(driver().find("999/999"));
    EXPECT_TRUE(driver().find("999")) << "the book itself stays";
    EXPECT_TRUE(driver().info("999/3400")->visible);
}

TEST_F(BookDetail, TheDetailShowsTheBookTextLikedFoodsRewardAndCatchCount) {
    settings::isFirstListView.store(true);
    TextRows rows = kinds(4);
    // Row 0 is the first bird. Column 0 is its name, column 6 its foods as numbers separated by
    // spaces, and column 10 its text, in which a slash stands for a line break.
    rows[0][0] = "テスト鳥";
    rows[0][2] = "35";
    rows[0][6] = "1 3 5";
    rows[0][10] = "一行目/二行目";
    int kind = kindAt(rows, 1);
    open();  // before the catches: enough of them bring the level-up popup over everything
    catchKinds({kind, kind, kind});
    openBook(rows);
    ASSERT_TRUE(driver().tapNode(onBook("601/501")));
    driver().advance(0.5);
    shot("book_detail");
    std::vector<std::string> shown = texts(kDetail + "2100");
    EXPECT_TRUE(contains(shown, "テスト鳥"));
    // The last line ends with a line break too, not only the one before the slash.
    EXPECT_TRUE(contains(shown, "一行目\n二行目\n"));
    EXPECT_TRUE(contains(shown, "35"));
    EXPECT_TRUE(contains(shown, "捕獲成功：3羽"));
    // Gathered in the order of the children, so the comparison checks the order of the food
    // pictures as well as the choice: "1 3 5" gives food01, food03 and food05.
    std::vector<std::string> foods;
    for (engine::Node* child : driver().find(kDetail + "2100")->getChildren()) {
        std::string frame = engine::testing::NodeInfo::of(child).frame.value_or("");
        if (frame.rfind("food", 0) == 0) foods.push_back(frame);
    }
    EXPECT_EQ(foods, (std::vector<std::string>{"food01.png", "food03.png", "food05.png"}));
}

TEST_F(BookDetail, IdlePosesFollowTheDrawsAndOnlyWhileABirdIsShown) {
    settings::isFirstListView.store(true);
    TextRows rows = kinds(4);
    catchKinds({kindAt(rows, 1)});
    openBook(rows);
    // Without a detail view nothing is drawn: the scripted values stay for the bird.
    RandomSource::setRandomHook(RandomSource::scripted({10, 1, 60, 30, 0}));
    ASSERT_TRUE(driver().tapNode(onBook("601/501")));
    // The contents arrive after 0.45 s, so the checks at 1.5, 2.5 and 3.5 s after the tap each
    // fall behind one further turn.
    driver().advance(0.5);
    auto bird = driver().info(kDetail + "1");
    ASSERT_TRUE(bird);
    EXPECT_FALSE(bird->flippedX);
    driver().advance(1.0);  // 10: stop, mirrored
    EXPECT_TRUE(driver().info(kDetail + "1")->flippedX);
    driver().advance(1.0);  // 60: nothing
    EXPECT_TRUE(driver().info(kDetail + "1")->flippedX);
    driver().advance(1.0);  // 30: the stop ends, not mirrored, turn2
    EXPECT_TRUE(driver().info(kDetail + "1")->flippedX);
}

TEST_F(BookDetail, HostAppCodesAndTheShareText) {
    EXPECT_EQ(SharePopup::hostAppCode(30021), 2);
    EXPECT_EQ(SharePopup::hostAppCode(30022), 1);
    EXPECT_EQ(SharePopup::hostAppCode(30023), 3);
    EXPECT_EQ(SharePopup::hostAppCode(30024), 4);
    // 30020 is the node that holds the buttons, not a button itself, and gets 0.
    EXPECT_EQ(SharePopup::hostAppCode(30020), 0);
    // Takes the button's tag, not the code from hostAppCode. The text for 30021 stops after the
    // first line; the one for 30022 adds the game's name and the hash tag.
    EXPECT_EQ(ListLayer::shareText("スズメ", 30021), "スズメを捕獲しました！\n");
    EXPECT_EQ(ListLayer::shareText("スズメ", 30022),
              "スズメを捕獲しました！\nぴよらんぶる【ぴよもり】\n#ぴよもり\n");
}

TEST_F(BookDetail, ASharedEntryIsTheCutOutPictureHandedOverOnlyOnceWritten) {
    settings::isFirstListView.store(true);
    TextRows rows = kinds(4);
    int kind = kindAt(rows, 1);
    catchKinds({kind});
    openBook(rows);
    ASSERT_TRUE(driver().tapNode(onBook("601/501")));
    driver().advance(0.5);
    ASSERT_TRUE(driver().tapNode(kDetail + "3310/3311"));
    driver().advance(0.5);
    ASSERT_TRUE(driver().find("999/994"));
    EXPECT_EQ(driver().info("999/994")->localZ, 1994);
    ASSERT_TRUE(driver().tapNode("999/994/2100/30020/30022"));
    // After 0.1 s the popup is already gone and both files are in place.
    driver().advance(0.1);
    EXPECT_FALSE(driver().find("999/994"));
    auto pictures = sharedFiles(dataPath(), ".png");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pngSize(pictures[0]), std::make_pair(380, 630)) << "190 x 315 points at two pixels each";
    auto notes = sharedFiles(dataPath(), ".txt");
    ASSERT_EQ(notes.size(), 1u);
    std::ifstream in(notes[0]);
    std::string note((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The bird's name is looked up by its kind, so the note must match the game's own text for the
    // bird that was caught.
    EXPECT_NE(note.find(Util::getAbout(kind)[0] + "を捕獲しました！"), std::string::npos) << note;
    EXPECT_NE(note.find("#ぴよもり"), std::string::npos);
}

TEST_F(BookDetail, AFailedSaveSharesNothing) {
    settings::isFirstListView.store(true);
    TextRows rows = kinds(4);
    catchKinds({kindAt(rows, 1)});
    fs::create_directory(dataPath() + ListLayer::kShotName);  // no file can be written there
    openBook(rows);
    ASSERT_TRUE(driver().tapNode(onBook("601/501")));
    driver().advance(0.5);
    // Called directly with a button's tag, without going through the popup.
    book()->saveScreenShot(30021);
    // Far longer than the 0.1 s in which a successful share is complete, so a late hand-over would
    // be noticed as well.
    driver().advance(1.5);
    EXPECT_TRUE(sharedFiles(dataPath(), ".png").empty());
    EXPECT_TRUE(sharedFiles(dataPath(), ".txt").empty());
}

}  // namespace
