/*
 * Opens the book on a chosen number of kinds and checks its pages: how many there are, how swipes,
 * keys and arrows turn them, how caught and uncaught birds look, and when a full page pays its
 * bonus. A page holds four birds, and the book hangs on the map under tag 999, so removing that
 * child closes it and openBook() starts again at page 1. The last two tests cover the tutorial
 * page shown at the first opening.
 */
#include "BookWorld.h"
#include "engine/testing/NodeInfo.h"
#include "game/book/ListLayer.h"
#include "game/data/SettingsKeys.h"
#include "game/map/MapLayer.h"
#include "game/tutorial/TutorialSeams.h"
#include "game/ui/CounterBar.h"

namespace {

using BookPages = BookWorld;

// Page p holds birds 4(p - 1) + 1 to 4p. With 30 kinds, page 8 covers 29 to 32, of which only 29
// and 30 exist, so the result is 2.
int birdsShown(engine::testing::Driver& driver, int page) {
    int shown = 0;
    for (int i = 4 * (page - 1) + 1; i <= 4 * page; ++i)
        if (driver.find(onBook(std::to_string(i)))) ++shown;
    return shown;
}

TEST_F(BookPages, PagesAndBirdsOnTheLastPageFollowTheKindCount) {
    struct Case {
        int kinds;
        int pages;
        int onLast;
    };
    settings::isFirstListView.store(true);
    // Four kinds to a page, rounded up, and at least one page: 30 kinds need 8 pages with 2 birds
    // on the last, 32 fill the same 8 exactly, and 0 still shows one empty page.
    for (Case c : {Case{0, 1, 0}, Case{3, 1, 3}, Case{30, 8, 2}, Case{32, 8, 4}}) {
        SCOPED_TRACE(c.kinds);
        TextRows rows = kinds(c.kinds);
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.kinds));
        ListLayer* layer = openBook(rows);
        EXPECT_EQ(layer->pageCount(), c.pages);
        EXPECT_EQ(text(onBook("200")), "1/" + std::to_string(c.pages));
        // The book opens on page 1, so pages - 1 turns reach the last one.
        for (int p = 1; p < c.pages; ++p) layer->pageChange(true);
        EXPECT_EQ(layer->page(), c.pages);
        EXPECT_EQ(birdsShown(driver(), c.pages), c.onLast);
        EXPECT_FALSE(driver().find("999/1999")) << "no bonus for a page without caught birds";
        // Closes the book so that the next case opens its own on a clean map.
        map()->removeChildByTag(999);
    }
    EXPECT_EQ(settings::goldCoin.get(), 0) << "an empty page pays nothing";
}

TEST_F(BookPages, SwipesOfMoreThanAHundredPointsTurnThePage) {
    settings::isFirstListView.store(true);
    ListLayer* layer = openBook();
    // Forgets the sounds made so far, so that only the swipes below can account for a page-turn
    // sound.
    driver().clearSounds();
    driver().swipe({200, 300}, {300, 300});  // back on page 1
    EXPECT_EQ(layer->page(), 1);
    EXPECT_FALSE(played("pageturn1.mp3"));
    // 250 - 150 = 100 does not turn the page; the next swipe starts one point further right and
    // covers 101, which does.
    driver().swipe({250, 300}, {150, 300});  // exactly 100
    EXPECT_EQ(layer->page(), 1);
    driver().swipe({251, 300}, {150, 300});
    EXPECT_EQ(layer->page(), 2);
    EXPECT_TRUE(played("pageturn1.mp3"));
    shot("book_page2");
    EXPECT_EQ(text(onBook("200")), "2/8");
    // 4010 holds the arrow back and exists only where there is an earlier page, as the end of this
    // test shows.
    EXPECT_TRUE(driver().find(onBook("4010/4000")));
    EXPECT_TRUE(driver().find(onBook("4011/4001")));
    ASSERT_TRUE(driver().tapNode(onBook("4010/4000")));
    driver().advance(0.1);
    EXPECT_EQ(layer->page(), 1);
    EXPECT_FALSE(driver().find(onBook("4010"))) << "no way back from page 1";
}

TEST_F(BookPages, ArrowKeysTurnPagesAsSwipesDo) {
    settings::isFirstListView.store(true);
    ListLayer* layer = openBook();
    // Already on page 1, so the key has no effect and does not wrap round to the last page.
    driver().key(engine::KeyCode::Left);
    EXPECT_EQ(layer->page(), 1);
    // Keys name the direction in the book: Right goes forward, while a swipe towards the right
    // goes back.
    driver().key(engine::KeyCode::Right);
    EXPECT_EQ(layer->page(), 2);
    driver().key(engine::KeyCode::Left);
    EXPECT_EQ(layer->page(), 1);
}

TEST_F(BookPages, UncaughtKindsAreBlackShadowsWithAClosedCageAndStarsShowTheRarity) {
    settings::isFirstListView.store(true);
    TextRows rows = kinds(4);
    // Column 1 is the rarity. 5 makes all five stars star1.png, and 0 makes all five star2.png.
    rows[0][1] = "5";
    rows[1][1] = "0";
    catchKinds({kindAt(rows, 1)});
    openBook(rows);
    auto caught = driver().info(onBook("1"));
    auto shadow = driver().info(onBook("2"));
    ASSERT_TRUE(caught && shadow);
    EXPECT_EQ(caught->opacity, 255);
    // Less than the full 255 of the caught bird, so the black shape is a little see-through.
    EXPECT_EQ(shadow->opacity, 180);
    EXPECT_EQ(shadow->color, engine::Color3B::BLACK);
    EXPECT_TRUE(enabled(onBook("601/501")));
    EXPECT_FALSE(enabled(onBook("602/502")));
    EXPECT_TRUE(driver().find(onBook("10501"))) << "caught and never looked at: new";
    EXPECT_FALSE(driver().find(onBook("10502")));

    // The first bird's five stars come first among the children tagged 4200..4204.
    std::vector<std::string> first, second;
    engine::Node* background = driver().find("999/10000");
    // Every bird uses the same five star tags, so a tag path cannot tell whose star it finds. The
    // order of the children does, and the loop stops after ten stars, before those of the third
    // bird.
    for (engine::Node* child : background->getChildren()) {
        if (child->getTag() < 4200 || child->getTag() > 4204) continue;
        auto frame = engine::testing::NodeInfo::of(child).frame.value_or("");
        (first.size() < 5 ? first : second).push_back(frame);
        if (second.size() == 5) break;
    }
    EXPECT_EQ(first, std::vector<std::string>(5, "star1.png"));
    EXPECT_EQ(second, std::vector<std::string>(5, "star2.png"));
}

TEST_F(BookPages, TheLastMissingKindOfAPagePaysFourEggsOnceAcrossReopenings) {
    settings::isFirstListView.store(true);
    settings::goldCoin.store(7);
    TextRows rows = kinds();
    open();  // before the catches: enough of them bring the level-up popup over everything
    // Page 3 holds birds 9 to 12; the twelfth is left out for now.
    catchKinds({kindAt(rows, 9), kindAt(rows, 10), kindAt(rows, 11)});
    ListLayer* layer = openBook(rows);
    layer->pageChange(true);
    layer->pageChange(true);
    EXPECT_FALSE(driver().find("999/1999")) << "one kind of page 3 is missing";
    map()->removeChildByTag(999);

    catchKinds({kindAt(rows, 12)});
    // Two forward turns lead from page 1 to page 3, and the bonus comes as that page is shown.
    layer = openBook(rows);
    layer->pageChange(true);
    layer->pageChange(true);
    ASSERT_TRUE(driver().find("999/1999"));
    // 7 + 4 eggs. The setting has changed at once, while the number in the head bar still shows 7
    // until it rolls.
    EXPECT_EQ(settings::goldCoin.get(), 11);
    driver().advance(0.7);
    EXPECT_EQ(text(std::to_string(CounterBar::kEggNumberTag)), "7") << "the head bar rolls at 0.8 s";
    driver().advance(2);
    shot("book_bonus");
    EXPECT_EQ(text(std::to_string(CounterBar::kEggNumberTag)), "11");
    ASSERT_TRUE(driver().tapNode("999/1999/2100/*/3500/3501"));
    driver().advance(0.5);
    EXPECT_FALSE(driver().find("999/1999"));

    // Tries both ways to see the page again, turning away and back and then closing and reopening
    // the book. Neither may pay a second time.
    layer->pageChange(false);
    layer->pageChange(true);
    map()->removeChildByTag(999);
    layer = openBook(rows);
    layer->pageChange(true);
    layer->pageChange(true);
    EXPECT_FALSE(driver().find("999/1999"));
    EXPECT_EQ(settings::goldCoin.get(), 11);

    rereadSettings();
    EXPECT_EQ(settings::goldCoin.get(), 11) << "the eggs and the page mark went out in one flush";
    // The mark is kept for each page by its number, and it is what has to survive a restart to
    // stop a second payment.
    EXPECT_TRUE(settings::page_(3).get());
}

TEST_F(BookPages, PageOnesBonusFromTheMenuBarLiesOverTheReturnButton) {
    settings::isFirstListView.store(true);
    TextRows rows = kinds();
    open();
    // Birds 1 to 4 complete page 1, so the bonus is due as soon as the book opens, without turning
    // a page.
    catchKinds({kindAt(rows, 1), kindAt(rows, 2), kindAt(rows, 3), kindAt(rows, 4)});
    // Opened from the menu bar and not by openBook(), because the opener's return button at
    // 999/3400 is what the popup has to cover.
    ASSERT_TRUE(driver().tapNode("801/907"));
    driver().advance(0.6);
    ASSERT_TRUE(driver().find("999/1999"));
    // tapNode succeeds because the button exists, but the touch lands on whatever lies on top at
    // that spot.
    ASSERT_TRUE(driver().tapNode("999/3400/3401")) << "the opener's return button, under the popup";
    driver().advance(0.6);
    EXPECT_TRUE(book()) << "the tap went to the popup";
    EXPECT_TRUE(driver().find("999/1999"));

    ASSERT_TRUE(driver().tapNode("999/1999/2100/*/3500/3501"));
    driver().advance(0.5);
    ASSERT_FALSE(driver().find("999/1999"));
    // The same button as before; with the popup closed it now receives the tap and closes the
    // book.
    ASSERT_TRUE(driver().tapNode("999/3400/3401"));
    driver().advance(0.6);
    EXPECT_FALSE(book());
}

TEST_F(BookPages, Page20sTapOnTheMapEndsTheChain) {
    installTutorialSeams();
    // isFirstListView is not set here, unlike in the paging tests, so this opening brings up page
    // 20.
    openBook();
    auto shown = driver().info("2001/2000/333");
    ASSERT_TRUE(shown) << "page 20 on the map, above the book";
    // Finding the phrase at position 0 means the text begins with it. A node without text fails
    // the check instead of raising an error.
    EXPECT_EQ(shown->text.value_or("").rfind("これは図鑑だよ", 0), 0u);
    ASSERT_TRUE(driver().tapNode("2001/2000/3400/3401"));
    driver().advance(0.6);
    EXPECT_FALSE(driver().find("2001")) << "21 ends on the map";
    EXPECT_TRUE(book());
}

TEST_F(BookPages, TheFirstOpeningShowsTutorialPage20OnTheOpenerOnce) {
    openBook();
    EXPECT_EQ(countCalls("tutorial 20"), 1);
    map()->removeChildByTag(999);
    openBook();
    // Counted over both openings: the second one added no call.
    EXPECT_EQ(countCalls("tutorial 20"), 1);
    // Read back from storage, so the page stays away after a restart too.
    rereadSettings();
    EXPECT_TRUE(settings::isFirstListView.get());
}

}  // namespace
