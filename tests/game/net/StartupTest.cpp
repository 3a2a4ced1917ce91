/*
 * Drives the whole start of the game, from the terms and the nickname form through registration
 * and the server checks to the map, against a scripted server on the loopback port. A test scripts
 * the answers, launches or restarts the game and steps the driver until a layer or an error popup
 * shows. It then compares the popup, the stored settings, the database and the server's log with
 * what is expected. Settings last across a restart, so loops over cases carry state from one round
 * into the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "GameFixture.h"
#include "NetAnswers.h"
#include "ScriptedServer.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/HttpClient.h"
#include "game/data/DB.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/net/NicknameRules.h"
#include "game/net/OwnerKey.h"

namespace {

class StartupTest : public GameFixture {
protected:
    // Members are built before this body runs, so the server is already listening and its port is
    // known.
    StartupTest() { useServer(server_.url()); }

    // Launches a registered owner and lets the chain run until the map or an error.
    void launchRegistered() {
        // The settings have to be open before the owner is written to them, and the owner has to
        // be there before the launch reads it.
        openSettings();
        makeRegisteredOwner();
        launch();
    }
    // True means only that the start has come to an end, with an error as well as with the map, so
    // callers still have to check which one it was.
    bool settled(double maxSeconds = 12) {
        return driver_.advanceUntil([&] { return shownError() || driver_.mainLayerType() == "MapLayer"; },
                                    maxSeconds);
    }
    void tapErrorButton() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(driver_.tapNode("*/650/*"));
        driver_.advance(0.1);
    }

    ScriptedServer server_;
};

}  // namespace

TEST_F(StartupTest, RefusedTermsComeBackOneSecondLater) {
    launch();
    ASSERT_TRUE(driver_.find("994/1100"));
    ASSERT_TRUE(driver_.tapNode("994/**/60"));
    // The looks at 0.5, 1.3 and 1.6 seconds after the tap place the return of the popup between
    // the last two.
    driver_.advance(0.5);
    EXPECT_FALSE(driver_.find("994"));
    driver_.advance(0.8);
    EXPECT_FALSE(driver_.find("994"));
    driver_.advance(0.3);
    EXPECT_TRUE(driver_.find("994/1100"));
    EXPECT_FALSE(settings::isPolicyOk.get());
    // Without accepted terms nothing may be sent.
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(StartupTest, NicknameRulesInTheirOrder) {
    // Length is counted in characters, not bytes: ten kana pass although they take 30 bytes, and
    // eleven characters of either kind give 81. A plus and a blank are allowed.
    struct Case {
        const char* name;
        int code;
    } cases[] = {{"", 80},    {"あいうえおかきくけこ", 0}, {"あいうえおかきくけこさ", 81},
                 {"a&b", 82}, {"%;:'\"?&!,", 82},          {"12345678901", 81},
                 {"a+b c", 0}};
    for (const auto& c : cases) EXPECT_EQ(NicknameRules::check(c.name), c.code) << c.name;

    launch();
    agreeToTerms();
    // The comma is caught on the device: the popup does not restart the game and no registration
    // goes out.
    enterNickname("a,b");
    auto error = shownError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 82);
    EXPECT_FALSE(error->restart);
    EXPECT_TRUE(driver_.find("2000/700"));
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(StartupTest, RegistrationWritesTheListedSettingsAndTheOwnerKey) {
    server_.answer("owners.php", " 123\n");
    server_.answer("getlist.php", "[]");
    // The checks are scripted now because the game runs on into them by itself after registering.
    answerHealthyChecks(server_);
    launch();
    agreeToTerms();
    // Earlier sounds are dropped so that the first one heard below belongs to the button of the
    // form.
    driver_.clearSounds();
    enterNickname("とり+鳥 1");
    EXPECT_EQ(driver_.sounds().front(), "effect:button35.mp3");
    ASSERT_TRUE(driver_.advanceUntil([] { return settings::ownerNo.get() != 0; }, 2));

    // Exactly the registration's keys, next to the accepted terms.
    std::set<std::string> keys;
    // The file itself is read, not the store, so that unexpected keys show up too. A setting's
    // line is a one-letter kind, the name and the value; lines that begin with a longer word are
    // skipped.
    std::istringstream file(readFile(dataFile(GameSession::kSettingsFile)));
    std::string kind, name, rest;
    while (file >> kind >> name && std::getline(file, rest))
        if (kind.size() == 1) keys.insert(name);
    EXPECT_EQ(keys, (std::set<std::string>{"isPolicyOk", "ownerNo", "ownerKey", "silverCoin", "goldCoin",
                                           "owner", "login_count", "level_no", "isSound", "isPush", "step_no",
                                           "isNextStep", "version", "ownerConfirmed"}));
    EXPECT_EQ(settings::ownerNo.get(), 123);
    // The key is in the file already, but with the value false.
    EXPECT_FALSE(settings::ownerConfirmed.get()) << "until the server accepts the number";
    EXPECT_EQ(settings::silverCoin.get(), 2000);
    EXPECT_EQ(settings::goldCoin.get(), 0);
    EXPECT_EQ(settings::owner.get(), "とり+鳥 1");
    EXPECT_EQ(settings::login_count.get(), 1);
    EXPECT_EQ(settings::level_no.get(), 1);
    EXPECT_TRUE(settings::isSound.get());
    EXPECT_TRUE(settings::isPush.get());
    EXPECT_EQ(settings::step_no.get(), 1);
    EXPECT_TRUE(settings::isNextStep.get());
    EXPECT_EQ(settings::version.get(), 111);
    EXPECT_EQ(sql("SELECT count(*) FROM stage_data WHERE area_no = 1 AND stage_no = 1"), "1");
    EXPECT_EQ(sql("SELECT count(*) FROM item_data WHERE item_type = 1 AND item_no = 1"), "1");
    EXPECT_EQ(driver_.mainLayerType(), "IntroLayer");
    ASSERT_TRUE(advanceUntilScene("SendAppInfoLayer", 3.5));

    // The nickname travels percent-encoded, with the key that is now kept.
    std::string key = OwnerKey::current();
    // The key is compared with the one in the request, so a key made anew after sending would be
    // noticed.
    ASSERT_EQ(key.size(), 32u);
    auto bodies = server_.bodiesOf("owners.php");
    ASSERT_EQ(bodies.size(), 1u);
    // The plus typed by the player has to arrive as %2B and the blank as %20.
    EXPECT_EQ(bodies[0].find("&ownerName=%E3%81%A8%E3%82%8A%2B%E9%B3%A5%201&uuid="), 0u) << bodies[0];
    EXPECT_NE(bodies[0].find("&key=" + key), std::string::npos) << bodies[0];

    // Partner check, then the title screen and its checks, each naming the owner with the key.
    ASSERT_TRUE(advanceUntilScene("MapLayer", 15));
    for (const char* path :
         {"adRatio.php", "check_weekly_ranking.php", "event_bird.php", "ntimer_2016.php"}) {
        auto sent = server_.bodiesOf(path);
        ASSERT_EQ(sent.size(), 1u) << path;
        // Some checks call the field owner and others ownerNo; "=123&" fits both.
        EXPECT_NE(sent[0].find("=123&"), std::string::npos) << sent[0];
        EXPECT_NE(sent[0].find("&key=" + key), std::string::npos) << sent[0];
    }
}

// The return key submits the form as the OK button does, once; no tap on OK is needed.
TEST_F(StartupTest, ReturnKeyInTheNicknameBoxRegistersOnce) {
    server_.answer("owners.php", " 321\n");
    server_.answer("getlist.php", "[]");
    answerHealthyChecks(server_);
    launch();
    agreeToTerms();
    ASSERT_TRUE(driver_.tapNode("200"));
    // Typing ends with the return key.
    ASSERT_TRUE(driver_.type("とりのすけ"));
    ASSERT_TRUE(driver_.advanceUntil([] { return settings::ownerNo.get() != 0; }, 2));
    EXPECT_EQ(settings::ownerNo.get(), 321);
    EXPECT_EQ(settings::owner.get(), "とりのすけ");
    int registrations = 0;
    // The comparison adds 1 for each registration in the log, so a form submitted twice would give
    // 2.
    for (const auto& request : server_.requests()) registrations += request.path == "owners.php";
    EXPECT_EQ(registrations, 1);
}

TEST_F(StartupTest, RegistrationAnswersThatAreNoOwnerNumberWriteNothing) {
    // "-9999" is the server's refusal and gives 102; anything else that is no positive number
    // gives 100. The last case has a usable number, but its status 500 outweighs it.
    struct Case {
        const char* body;
        int status;
        int code;
    } cases[] = {{"<html><body>error</body></html>", 200, 100},
                 {"", 200, 100},
                 {"0", 200, 100},
                 {"-12", 200, 100},
                 {"12abc", 200, 100},
                 {"-9999", 200, 102},
                 {"55", 500, 100}};
    // Launching and agreeing happen once: the accepted terms are kept, so each restart leads
    // straight back to the form.
    launch();
    agreeToTerms();
    for (const auto& c : cases) {
        server_.answer("owners.php", c.body, c.status);
        enterNickname("bird");
        ASSERT_TRUE(driver_.advanceUntil([&] { return shownError().has_value(); }, 3)) << c.body;
        EXPECT_EQ(shownError()->code, c.code) << c.body;
        EXPECT_TRUE(shownError()->restart) << c.body;
        // The loading popup stays under the restarting popup.
        EXPECT_TRUE(driver_.find("900")) << c.body;
        EXPECT_EQ(settings::ownerNo.get(), 0) << c.body;
        // A key goes out with the registration, but it must not be kept when no owner number comes
        // back.
        EXPECT_EQ(OwnerKey::current(), "") << c.body;
        EXPECT_EQ(settings::owner.get(), "") << c.body;
        // The button of this popup restarts the game, which gives the next case a fresh form.
        tapErrorButton();
        driver_.advance(0.6);
        ASSERT_EQ(driver_.mainLayerType(), "IntroLayer");
        ASSERT_TRUE(driver_.find("200")) << "the form comes back after the restart";
    }
}

TEST_F(StartupTest, RegisteredOwnerRunsEveryCheckThenOpensTheMap) {
    answerHealthyChecks(server_);
    // These replace two of the healthy answers, with values other than zero so that a setting that
    // was never written cannot pass.
    server_.answer("check_weekly_ranking.php", "1,4,120");
    server_.answer("event_bird.php", "2,3,1,9");
    launchRegistered();
    // The flag is up while the checks run and is taken down by the time the map is open.
    EXPECT_TRUE(settings::isStopLayer.get());
    ASSERT_TRUE(settled());
    ASSERT_EQ(driver_.mainLayerType(), "MapLayer");
    EXPECT_FALSE(settings::isStopLayer.get());
    EXPECT_EQ(settings::adRatio.get(), 5);
    EXPECT_TRUE(settings::isWeekRankUpdate.get());
    EXPECT_EQ(settings::point_rank.get(), 4);
    EXPECT_EQ(settings::shipment_rank.get(), 120);
    EXPECT_EQ(settings::event_area_no.get(), 2);
    EXPECT_EQ(settings::event_stage_no.get(), 3);
    EXPECT_EQ(settings::event_bird_type.get(), 1);
    EXPECT_EQ(settings::event_appear_time.get(), 9);
    // The 2 is the first field that serverTimeAnswer() writes before the date.
    EXPECT_EQ(settings::weather_no.get(), 2);
    EXPECT_TRUE(settings::isGPIDSend.get());
    std::vector<std::string> order;
    for (const auto& r : server_.requests()) order.push_back(r.path);
    // The log holds each check once and in this sequence, so a repeated or early request would
    // fail here.
    EXPECT_EQ(order, (std::vector<std::string>{"datadl.php", "adRatio.php", "check_weekly_ranking.php",
                                               "event_bird.php", "ntimer_2016.php"}));
    // The cash value is not fixed here, so only the part of the body in front of it is compared.
    EXPECT_EQ(server_.bodiesOf("datadl.php")[0].find("&m=16&p=1%2Cstart&cash="), 0u);

    // A second event the same day does not replace the first.
    server_.answer("event_bird.php", "5,1,0,3");
    restart();
    ASSERT_TRUE(settled());
    EXPECT_EQ(settings::event_area_no.get(), 2);
}

TEST_F(StartupTest, ServerFailuresShowTheirCodes) {
    // A refusal gives 102 without a restart, also behind a byte order mark. The time check is the
    // exception: there "-9999" is just a malformed date and gives 100 with a restart, as a bad
    // status or unusable text does.
    struct Case {
        const char* path;
        const char* body;
        int status;
        int code;
        bool restart;
    } cases[] = {
        {"datadl.php", "0", 500, 100, true},
        {"datadl.php", "-9999", 200, 102, false},
        {"datadl.php", "\xEF\xBB\xBF-9999", 200, 102, false},
        {"datadl.php", "<html>", 200, 100, true},
        {"datadl.php", "", 200, 100, true},
        {"datadl.php", "-1,3,a.png,1,1", 200, 100, true},
        {"adRatio.php", "-9999", 200, 102, false},
        {"adRatio.php", "5", 404, 100, true},
        {"check_weekly_ranking.php", "-9999", 200, 102, false},
        {"event_bird.php", "-9999", 200, 102, false},
        {"ntimer_2016.php", "-9999", 200, 100, true},
        {"ntimer_2016.php", "1,2026-12-23 11:00:0", 200, 100, true},
        {"ntimer_2016.php", "1,2026-12-23 11:00:00:00", 200, 100, true},
        {"ntimer_2016.php", "1,not a date at all here", 200, 100, true},
    };
    openSettings();
    makeRegisteredOwner();
    for (const auto& c : cases) {
        // All answers are made healthy again before one is spoiled. This undoes the case before,
        // and in the reverse order the bad answer would be overwritten.
        answerHealthyChecks(server_);
        server_.answer(c.path, c.body, c.status);
        restart();
        ASSERT_TRUE(settled()) << c.path << " " << c.body;
        auto error = shownError();
        ASSERT_TRUE(error) << c.path << " " << c.body;
        EXPECT_EQ(error->code, c.code) << c.path << " " << c.body;
        EXPECT_EQ(error->restart, c.restart) << c.path << " " << c.body;
        // Start-up checks take the loading popup away before they show an error.
        EXPECT_FALSE(driver_.find("900")) << c.path;
        // A failed check keeps the game on the first layer with the stop flag still up.
        EXPECT_EQ(driver_.mainLayerType(), "IntroLayer");
        EXPECT_TRUE(settings::isStopLayer.get());
    }
}

TEST_F(StartupTest, ShortWeeklyAndEventAnswersStoreNothingAndGoOn) {
    answerHealthyChecks(server_);
    // The single field says that there is a new result, but without the two ranks nothing may be
    // stored, so isWeekRankUpdate has to stay false. Unlike a refusal, a short answer does not
    // stop the start.
    server_.answer("check_weekly_ranking.php", "1");
    server_.answer("event_bird.php", "2,3");
    launchRegistered();
    ASSERT_TRUE(settled());
    EXPECT_EQ(driver_.mainLayerType(), "MapLayer");
    EXPECT_FALSE(settings::isWeekRankUpdate.get());
    EXPECT_EQ(settings::event_area_no.get(), 0);
}

TEST_F(StartupTest, ClockOffByHalfAnHourStopsAtError101) {
    // The limit itself counts as too far: 1800 seconds either way stops the start, while 1799
    // passes.
    struct Case {
        double serverMinusDevice;
        bool passes;
    } cases[] = {{-31 * 60, false}, {-1800, false}, {1800, false}, {-1799, true}, {1799, true}, {0, true}};
    openSettings();
    makeRegisteredOwner();
    for (const auto& c : cases) {
        // The time is worked out when the request arrives, so each restart gets an answer that
        // fits the clock at that moment.
        answerHealthyChecks(server_, c.serverMinusDevice);
        restart();
        ASSERT_TRUE(settled()) << c.serverMinusDevice;
        if (c.passes) {
            EXPECT_EQ(driver_.mainLayerType(), "MapLayer") << c.serverMinusDevice;
        } else {
            ASSERT_TRUE(shownError()) << c.serverMinusDevice;
            EXPECT_EQ(shownError()->code, 101);
            EXPECT_TRUE(shownError()->restart);
        }
    }
}

TEST_F(StartupTest, SilentServerTimesOutIntoError100) {
    // The client gives up after one second while the server holds its answer for three, so it is
    // the timeout that ends the request, not the late empty answer.
    engine::HttpClient::instance().setTimeouts(1, 1);
    server_.stall("datadl.php", 3);
    launchRegistered();
    bool shown = driver_.advanceUntil([&] { return shownError().has_value(); }, 5);
    // The client is shared, so its timeouts are put back before the ASSERT, which could leave the
    // test and let the short ones reach later tests.
    engine::HttpClient::instance().setTimeouts();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shownError()->code, 100);
    EXPECT_TRUE(shownError()->restart);
    EXPECT_FALSE(driver_.find("900"));
}

TEST_F(StartupTest, OldVersionUpdatesTheTablesOnce) {
    answerHealthyChecks(server_);
    openSettings();
    makeRegisteredOwner();
    // makeRegisteredOwner() has stored 111, so the older version has to be written after it.
    settings::version.store(110);
    // createTable() runs the statement it is given, so it can drop a table as well.
    Util::createTable("DROP TABLE event_data;");
    ASSERT_EQ(sql("SELECT count(*) FROM sqlite_master WHERE name = 'event_data'"), "0");
    restart();
    // The table is back right after the restart, before the server checks have finished.
    EXPECT_EQ(sql("SELECT count(*) FROM sqlite_master WHERE name = 'event_data'"), "1");
    EXPECT_EQ(settings::version.get(), 111);
    ASSERT_TRUE(settled());
    // With the version now at 111 the update must not run again, which shows in the dropped table
    // staying away.
    Util::createTable("DROP TABLE event_data;");
    restart();
    EXPECT_EQ(sql("SELECT count(*) FROM sqlite_master WHERE name = 'event_data'"), "0");
}

TEST_F(StartupTest, SixthReloadDeletesAllContentFirstOnlyForDamagedContentAndOnceADay) {
    answerHealthyChecks(server_);
    openSettings();
    makeRegisteredOwner();
    auto& files = engine::FileUtils::instance();
    // Two stored files with their rows give the reset something to delete, both on disk and in
    // dl_data.
    ASSERT_TRUE(files.writeStringToFile("a,b\n", dataFile("level.csv")));
    ASSERT_TRUE(files.writeStringToFile("x", dataFile("bg01_01.png")));
    DB::regdlData(27, "level.csv", 3, 1);
    DB::setisDLCheck(27, 1);
    DB::regdlData(1, "bg01_01.png", 1, 1);
    // A row from an older list whose name leads out of the data folder: the row goes, the file stays.
    ASSERT_TRUE(files.writeStringToFile("keep", root_ + "outside.txt"));
    DB::regdlData(3, "../outside.txt", 3, 1);
    settings::reload_count.store(6);
    // Failed transfers are no reason to delete what is stored, and a reset done today is not repeated.
    struct Case {
        bool contentFailed;
        std::string resetDay;
    };
    // The first ten characters are the date without the time, the form in which dlResetDay is
    // kept.
    std::string today = Util::nowDateStr().substr(0, 10);
    server_.answer("datadl.php", "0,27,level.csv,3,1,0,1,bg01_01.png,1,1");
    // Each case lacks one condition for the reset: the first has no damaged content, the second
    // has already had its reset today.
    for (const Case& c : {Case{false, ""}, Case{true, today}}) {
        // The count is written again for each case, so that both begin at six.
        settings::reload_count.store(6);
        settings::dlContentFailed.store(c.contentFailed);
        settings::dlResetDay.store(c.resetDay);
        restart();
        EXPECT_TRUE(files.isFileExist(dataFile("level.csv"))) << c.contentFailed;
        EXPECT_TRUE(files.isFileExist(dataFile("bg01_01.png"))) << c.contentFailed;
        EXPECT_EQ(sql("SELECT count(*) FROM dl_data WHERE fileno = 27"), "1") << c.contentFailed;
        // An unchanged day shows that no reset was noted either.
        EXPECT_EQ(settings::dlResetDay.get(), c.resetDay);
    }

    // Stored content that failed its checks six visits in a row: everything is fetched anew, once.
    server_.answer("datadl.php", "0");
    settings::reload_count.store(6);
    settings::dlContentFailed.store(true);
    // Any day other than today will do; it lifts the limit of one reset a day.
    settings::dlResetDay.store("2016-09-06");
    restart();
    EXPECT_FALSE(files.isFileExist(dataFile("level.csv")));
    EXPECT_FALSE(files.isFileExist(dataFile("bg01_01.png")));
    EXPECT_EQ(readFile(root_ + "outside.txt"), "keep");
    EXPECT_EQ(sql("SELECT count(*) FROM dl_data"), "0");
    // The count starts again and today is noted, so the next start does not delete everything a
    // second time.
    EXPECT_EQ(settings::reload_count.get(), 0);
    EXPECT_EQ(settings::dlResetDay.get(), today);
    ASSERT_TRUE(settled());
    EXPECT_EQ(driver_.mainLayerType(), "MapLayer");
}

TEST_F(StartupTest, AgreeingAsARegisteredOwnerStillPreparesTheStoredContent) {
    answerHealthyChecks(server_);
    server_.answer("datadl.php", "0,14,birds1.plist,2,1,0,29,trap.csv,3,1,0,30,gone.png,1,1");
    openSettings();
    makeRegisteredOwner();
    // Terms not yet accepted and an old version send a registered owner through the terms popup,
    // with the update of the tables still to be done.
    settings::isPolicyOk.store(false);
    settings::version.store(110);
    // A stored atlas, and a stored master file whose table is empty.
    auto& files = engine::FileUtils::instance();
    files.writeStringToFile(readFile(std::string(BIRDS_CONTENT_DIR) + "/server/dl/hd/birds1.plist"),
                            dataFile("birds1.plist"));
    files.writeStringToFile(readFile(std::string(BIRDS_CONTENT_DIR) + "/server/dl/hd/birds1.png"),
                            dataFile("birds1.png"));
    // The file has a heading but no rows, and its table is empty too, so its mark as downloaded
    // cannot be trusted.
    files.writeStringToFile("no,name\n", dataFile("trap.csv"));
    DB::regdlData(14, "birds1.plist", 2, 1);
    DB::setisDLCheck(14, 1);
    DB::regdlData(29, "trap.csv", 3, 1);
    DB::setisDLCheck(29, 1);
    // And a stored picture whose file has gone.
    DB::regdlData(30, "gone.png", 1, 1);
    DB::setisDLCheck(30, 1);
    // The cache outlives a single test, so it is emptied to make sure that the frame found below
    // was loaded by this start.
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    restart();
    ASSERT_TRUE(driver_.find("994"));
    agreeToTerms();
    EXPECT_TRUE(settings::isStopLayer.get());
    EXPECT_EQ(settings::version.get(), 111);
    EXPECT_TRUE(engine::SpriteFrameCache::instance().getSpriteFrameByName("bird001_1.png"));
    // The master file with the empty table and the missing picture lose their mark and count as
    // not downloaded; the atlas, whose files are there, keeps it.
    EXPECT_EQ(sql("SELECT isDL FROM dl_data WHERE fileno = 29"), "0");
    EXPECT_EQ(sql("SELECT isDL FROM dl_data WHERE fileno = 30"), "0");
    EXPECT_EQ(sql("SELECT isDL FROM dl_data WHERE fileno = 14"), "1");
    // The start has gone on to the download list after the terms, and has asked for it once.
    EXPECT_EQ(server_.bodiesOf("datadl.php").size(), 1u);
}

TEST_F(StartupTest, HttpsAddressNeverFallsBackToPlainHttp) {
    // The scripted peer speaks plain HTTP only: the TLS handshake fails and the request is not retried
    // without it.
    useServer("https://127.0.0.1:" + server_.url().substr(server_.url().rfind(':') + 1));
    // The answers are healthy, so a retry over plain HTTP would succeed and appear in the log;
    // error 100 and an empty log together show that there was none.
    answerHealthyChecks(server_);
    launchRegistered();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(shownError());
    EXPECT_EQ(shownError()->code, 100);
    EXPECT_TRUE(server_.requests().empty());
}
