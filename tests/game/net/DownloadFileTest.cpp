/*
 * Runs the download screen against a scripted server and checks files, database rows, caches and
 * the counter on screen. A test scripts the answers by path, prepares a registered owner and any
 * older local copies, then runs the screen until it finishes. The list in datadl.php comes as
 * groups of five fields; from the second on they are the file number, the name and two numbers,
 * the same values that regdlData takes. In dl_data, isDL is 1 for a file that is done and 0 for
 * one still pending.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameFixture.h"
#include "NetAnswers.h"
#include "ScriptedServer.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/svc/FileUtils.h"
#include "game/data/DB.h"
#include "game/data/SettingsKeys.h"
#include "game/net/DownloadFile.h"

namespace {

std::string contentFile(const std::string& relative) {
    return readFile(std::string(BIRDS_CONTENT_DIR) + "/server/" + relative);
}

// One frame "netframe.png" of `pixels` x `pixels` on the texture "netatlas.png".
std::string atlas(int pixels) {
    std::string size = std::to_string(pixels);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>netframe.png</key><dict><key>frame</key><string>{{0,0},{" +
           size + "," + size +
           "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
           "<key>sourceSize</key><string>{" +
           size + "," + size +
           "}</string></dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>netatlas.png</string></dict></dict></plist>\n";
}

class DownloadFileTest : public GameFixture {
protected:
    // Members are built before this body runs, so server_ already has its address here.
    DownloadFileTest() { useServer(server_.url()); }

    void launchRegistered() {
        // The settings must be open before the owner is written to them, and both must be done
        // before launch.
        openSettings();
        makeRegisteredOwner();
        launch();
    }
    void tapErrorButton() {
        ASSERT_TRUE(driver_.tapNode("*/650/*"));
        driver_.advance(0.5);
    }
    std::string counter() const {
        // An absent label and an empty one both read as an empty text, which countersUntilTitle
        // skips.
        auto info = driver_.info("100/102");
        return info && info->text ? *info->text : "";
    }
    // Every counter text shown until the screen is left or shows its popup, in order.
    std::vector<std::string> countersUntilTitle() {
        std::vector<std::string> shown;
        // The counter is sampled on each check, and a text equal to the last one is dropped, so
        // several frames of 1/3 add one entry. After 30 seconds it gives up and returns what it
        // saw.
        driver_.advanceUntil(
            [&] {
                if (driver_.mainLayerType() != "DownloadFile" || shownError()) return true;
                // The popup goes a frame before the scene does.
                if (!counter().empty() && (shown.empty() || shown.back() != counter()))
                    shown.push_back(counter());
                return false;
            },
            30);
        return shown;
    }

    ScriptedServer server_;
};

}  // namespace

TEST_F(DownloadFileTest, EachPendingFileIsTriedOncePerVisitAndTheCounterAlwaysCounts) {
    answerHealthyChecks(server_);
    server_.answer("datadl.php", "0,101,a.png,1,1,1,102,notes.csv,3,1,2,103,c.png,1,1");
    server_.answer("dl/hd/a.png", contentFile("dl/hd/bg01_01.png"));
    server_.answer("dl/notes.csv", "a,b\n");
    // c.png, listed last and so first in line, is missing on the server.
    launchRegistered();
    ASSERT_TRUE(advanceUntilScene("DownloadFile", 3));
    EXPECT_EQ(settings::reload_count.get(), 1);
    // The counter moves on for c.png although it fails: three files give 0/3 to 3/3, and success
    // is read from the database instead.
    EXPECT_EQ(countersUntilTitle(), (std::vector<std::string>{"0/3", "1/3", "2/3", "3/3"}));
    // A file stayed pending: the player is told before anything is tried again.
    ASSERT_TRUE(shownError());
    EXPECT_EQ(shownError()->code, 104);
    EXPECT_TRUE(shownError()->restart);
    // Ten seconds with the popup up must not bring a second request for c.png.
    driver_.advance(10);
    EXPECT_EQ(server_.bodiesOf("dl/hd/c.png").size(), 1u);
    tapErrorButton();
    EXPECT_EQ(driver_.mainLayerType(), "IntroLayer");

    EXPECT_EQ(server_.bodiesOf("dl/hd/c.png").size(), 1u);
    EXPECT_EQ(server_.bodiesOf("dl/hd/a.png"), std::vector<std::string>{""});
    EXPECT_EQ(server_.bodiesOf("dl/notes.csv").size(), 1u);
    EXPECT_EQ(sql("SELECT group_concat(fileno || ':' || isDL) FROM dl_data ORDER BY fileno"),
              "101:1,102:1,103:0");
    EXPECT_EQ(readFile(dataFile("a.png")), contentFile("dl/hd/bg01_01.png"));
    EXPECT_EQ(readFile(dataFile("notes.csv")), "a,b\n");
    EXPECT_FALSE(engine::FileUtils::instance().isFileExist(dataFile("c.png")));

    // The next visit tries the failed file again, and only it.
    ASSERT_TRUE(advanceUntilScene("DownloadFile", 5));
    EXPECT_EQ(settings::reload_count.get(), 2);
    // Only file 103 is left, so the total is now one. The script still has no answer for it, so
    // this visit adds one more failed request.
    EXPECT_EQ(countersUntilTitle(), (std::vector<std::string>{"0/1", "1/1"}));
    EXPECT_EQ(server_.bodiesOf("dl/hd/c.png").size(), 2u);
    EXPECT_EQ(server_.bodiesOf("dl/hd/a.png").size(), 1u);
}

TEST_F(DownloadFileTest, BrokenDownloadsKeepTheOldCopyAndMasterFilesAreImported) {
    answerHealthyChecks(server_);
    // File 1 ends in 2 here and in 1 in the row registered below, so it becomes pending again. The
    // three files cover a web page sent for a picture, a cut-off plist and a good table.
    server_.answer("datadl.php", "0,1,bg01_01.png,1,2,1,14,birds1.plist,2,1,2,27,level.csv,3,1");
    server_.answer("dl/hd/bg01_01.png", "<html>maintenance</html>");
    server_.answer("dl/hd/birds1.plist", "<plist><dict><key>frames</key>");
    server_.answer("dl/level.csv", contentFile("dl/level.csv"));
    openSettings();
    makeRegisteredOwner();
    // The old copy holds the bytes of another picture, so finding them later shows that it was
    // kept and not replaced.
    std::string old = contentFile("dl/hd/bg02_01.png");
    ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile(old, dataFile("bg01_01.png")));
    DB::regdlData(1, "bg01_01.png", 1, 1);
    // Marks the row as downloaded; a row that is only registered is pending already, whatever the
    // server's list says.
    DB::setisDLCheck(1, 1);
    launch();
    ASSERT_TRUE(advanceUntilScene("DownloadFile", 3));
    countersUntilTitle();

    EXPECT_EQ(readFile(dataFile("bg01_01.png")), old);
    EXPECT_FALSE(engine::FileUtils::instance().isFileExist(dataFile("birds1.plist")));
    EXPECT_EQ(sql("SELECT group_concat(fileno || ':' || isDL) FROM dl_data ORDER BY fileno"),
              "1:0,14:0,27:1");
    EXPECT_NE(sql("SELECT count(*) FROM level_about"), "0");
}

TEST_F(DownloadFileTest, ReDownloadedAtlasReplacesItsFrames) {
    answerHealthyChecks(server_);
    server_.answer("datadl.php", "0,50,netatlas.plist,2,2");
    server_.answer("dl/hd/netatlas.plist", atlas(4));
    openSettings();
    makeRegisteredOwner();
    auto& files = engine::FileUtils::instance();
    // The local atlas gives a 2 pixel frame and the server's a 4 pixel one, so the width tells
    // which one the cache holds.
    files.writeStringToFile(atlas(2), dataFile("netatlas.plist"));
    files.writeStringToFile(contentFile("dl/hd/bg01_01.png"), dataFile("netatlas.png"));
    DB::regdlData(50, "netatlas.plist", 2, 1);
    DB::setisDLCheck(50, 1);
    launch();
    auto* frame = engine::SpriteFrameCache::instance().getSpriteFrameByName("netframe.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getRectInPixels().size.width, 2);

    ASSERT_TRUE(advanceUntilScene("DownloadFile", 3));
    countersUntilTitle();
    ASSERT_TRUE(advanceUntilScene("MapLayer", 10));
    // The frame is looked up again, as the earlier pointer comes from the atlas before the
    // download.
    frame = engine::SpriteFrameCache::instance().getSpriteFrameByName("netframe.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getRectInPixels().size.width, 4);
}

TEST_F(DownloadFileTest, ReDownloadedPictureReplacesItsCachedTexture) {
    answerHealthyChecks(server_);
    server_.answer("datadl.php", "0,60,netpic.png,1,2");
    server_.answer("dl/hd/netpic.png", contentFile("dl/hd/bg_stageselect01.png"));
    openSettings();
    makeRegisteredOwner();
    engine::FileUtils::instance().writeStringToFile(contentFile("dl/hd/bg01_01.png"), dataFile("netpic.png"));
    DB::regdlData(60, "netpic.png", 1, 1);
    DB::setisDLCheck(60, 1);
    launch();
    auto& textures = engine::TextureCache::instance();
    // Loading the picture now puts it in the cache under its path. The same path must later give
    // 1280 pixels instead of 640, which cannot happen while the old entry is still served.
    ASSERT_TRUE(textures.addImage(dataFile("netpic.png")));
    EXPECT_EQ(textures.addImage(dataFile("netpic.png"))->getPixelsWide(), 640);

    ASSERT_TRUE(advanceUntilScene("DownloadFile", 3));
    countersUntilTitle();
    ASSERT_TRUE(textures.addImage(dataFile("netpic.png")));
    EXPECT_EQ(textures.addImage(dataFile("netpic.png"))->getPixelsWide(), 1280);
}

TEST_F(DownloadFileTest, NothingPendingReturnsAtOnceAndUnsafeRowsAreNeverFetched) {
    openSettings();
    makeRegisteredOwner();
    // The scene is run directly, without launch, so no start-up check can fill the download table
    // first.
    driver_.runScene(DownloadFile::createScene());
    driver_.frames(1);
    EXPECT_EQ(driver_.mainLayerType(), "IntroLayer");

    // A row from an older list whose name would leave the data folder.
    DB::regdlData(9, "../evil.png", 1, 1);
    driver_.runScene(DownloadFile::createScene());
    EXPECT_EQ(counter(), "0/1");
    EXPECT_EQ(countersUntilTitle(), (std::vector<std::string>{"0/1", "1/1"}));
    // The counter reaches 1/1 for this row, yet no request path may contain dl/, and the row keeps
    // its 0.
    for (const auto& r : server_.requests()) EXPECT_EQ(r.path.find("dl/"), std::string::npos) << r.path;
    EXPECT_EQ(sql("SELECT isDL FROM dl_data WHERE fileno = 9"), "0");
}

TEST_F(DownloadFileTest, AFileThatCannotBeWrittenStopsTheDownloadWithItsPopup) {
    answerHealthyChecks(server_);
    server_.answer("datadl.php", "0,101,a.png,1,1,0,102,b.png,1,1");
    server_.answer("dl/hd/a.png", contentFile("dl/hd/bg01_01.png"));
    server_.answer("dl/hd/b.png", contentFile("dl/hd/bg01_01.png"));
    // Whoever runs the test: a folder in the file's place cannot be replaced by the file.
    ASSERT_TRUE(engine::FileUtils::instance().createDirectory(dataFile("b.png")));
    launchRegistered();
    ASSERT_TRUE(advanceUntilScene("DownloadFile", 3));
    countersUntilTitle();
    ASSERT_TRUE(shownError());
    EXPECT_EQ(shownError()->code, 105);
    EXPECT_TRUE(shownError()->restart);
    // Time passes under the popup to show that the queue has stopped; both rows stay at 0.
    driver_.advance(10);
    EXPECT_TRUE(server_.bodiesOf("dl/hd/a.png").empty()) << "nothing more is fetched that could not be kept";
    EXPECT_EQ(sql("SELECT group_concat(fileno || ':' || isDL) FROM dl_data ORDER BY fileno"), "101:0,102:0");
}
