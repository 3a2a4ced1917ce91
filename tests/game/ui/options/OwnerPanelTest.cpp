/*
 * Tests the owner panel opened from the option menu: the user id, the sound and push switches, and
 * renaming the owner through the edit box. A scripted server stands in for the game server, so a
 * test sets the answer first, opens the panel, sends a name with rename() or typeName(), and then
 * compares the popup, the stored name and the bodies the server received. Time moves through the
 * driver, and the checks depend on how far it has been advanced.
 */
#include "OptionsWorld.h"
#include "ScriptedServer.h"
#include "engine/core/Node.h"
#include "engine/ui/EditBox.h"
#include "game/data/SettingsKeys.h"
#include "game/host/GameConfig.h"
#include "game/options/EditLayer.h"
#include "game/ui/MyErrorLayer.h"

namespace {

constexpr const char* kPanel = "996/991";

class OwnerPanel : public OptionsWorld {
protected:
    // Members are built before this body runs, so `server_` already has its address, and the
    // configuration is in place before a test opens the panel.
    OwnerPanel() { GameConfig::configure(server_.url()); }

    void openPanel() {
        openOptions();
        press(2062);
        ASSERT_TRUE(driver_->find(kPanel));
    }
    std::string path(const std::string& below) const { return std::string(kPanel) + "/" + below; }
    // Null when there is no node at the path or when it is not an edit box, which is why rename()
    // and typeName() assert it first.
    engine::EditBox* nameBox() const { return dynamic_cast<engine::EditBox*>(driver_->find(path("200"))); }
    // The name is put in the box and sent with the OK button (typing ends with the return key, which
    // sends it by itself).
    void rename(const std::string& name) {
        ASSERT_TRUE(nameBox());
        nameBox()->setText(name);
        ASSERT_TRUE(driver_->tapNode(path("2100/300/30011")));
        driver_->frames(1);
    }
    // Types `name` into the emptied box; the typing ends with the return key.
    void typeName(const std::string& name) {
        ASSERT_TRUE(nameBox());
        nameBox()->setText("");
        nameBox()->openKeyboard();
        ASSERT_TRUE(driver_->type(name));
    }
    // The error popup on the panel: its code, with restart or not; 0 when none.
    std::pair<int, bool> shownError() const {
        // Needs an open panel, as the found node is used directly. The first popup among its
        // children decides the result.
        for (engine::Node* child : driver_->find(kPanel)->getChildren()) {
            auto* popup = dynamic_cast<MyErrorLayer*>(child);
            if (!popup) continue;
            // Stays -1 for a popup whose title fits none of the listed codes, which keeps it apart
            // from 0, no popup at all.
            int code = -1;
            // The code is worked out backwards: the text shown in the popup is compared with the
            // title belonging to each candidate code.
            for (engine::Node* n : popup->getChildren())
                if (n->getTag() == MyErrorLayer::kTextTag)
                    for (int c : {80, 81, 82, 100, 102})
                        if (MyErrorLayer::ReErrorArr(c).title == engine::testing::NodeInfo::of(n).text)
                            code = c;
            auto* menu = popup->getChildByTag(MyErrorLayer::kMenuTag);
            // A restart popup is told by its first button having a tag other than 0; the plain OK
            // button has tag 0.
            bool restart = menu && !menu->getChildren().empty() && menu->getChildren().front()->getTag() != 0;
            return {code, restart};
        }
        return {0, false};
    }
    int boxes() const {
        int n = 0;
        for (engine::Node* child : driver_->find(kPanel)->getChildren())
            if (dynamic_cast<engine::EditBox*>(child)) ++n;
        return n;
    }

    ScriptedServer server_;
};

TEST_F(OwnerPanel, UserIdIsTheHexOf100000000LessTheOwnerNumber) {
    // 100000000 - 1 = 99999999, which is 5f5e0ff in hex; the other end of the range, 100000000 -
    // 100000000, gives "0".
    EXPECT_EQ(EditLayer::userId(1), "5f5e0ff");
    EXPECT_EQ(EditLayer::userId(100000000), "0");
    openPanel();
    EXPECT_EQ(text(path("2100/220")), "5f5e0ff");
    // The current name is shown as the placeholder, not as the text of the box.
    EXPECT_EQ(dynamic_cast<engine::EditBox*>(driver_->find(path("200")))->getPlaceHolder(), "とりのすけ");
}

TEST_F(OwnerPanel, SoundSwitchStopsAndRestartsTheMusicAndPushSwitchTellsTheHost) {
    openPanel();
    // Drops the sounds made while opening, because the list below is compared as a whole.
    driver_->clearSounds();
    ASSERT_TRUE(driver_->tapNode(path("2100/200")));
    EXPECT_FALSE(settings::isSound.get());
    EXPECT_EQ(driver_->info(path("2100/200"))->frame, "off.png");
    ASSERT_TRUE(driver_->tapNode(path("2100/200")));
    EXPECT_TRUE(settings::isSound.get());
    EXPECT_EQ(driver_->info(path("2100/200"))->frame, "on.png");
    EXPECT_EQ(driver_->sounds(), (std::vector<std::string>{"music-stop", "music:backmusic.mp3"}));

    ASSERT_TRUE(driver_->tapNode(path("2100/210")));
    EXPECT_FALSE(settings::isPush.get());
    ASSERT_TRUE(driver_->tapNode(path("2100/210")));
    EXPECT_TRUE(settings::isPush.get());
    EXPECT_EQ(commands, (std::vector<std::string>{"PushNotification OFF", "PushNotification ON"}));
    EXPECT_EQ(driver_->info(path("2100/210"))->frame, "on.png");
}

TEST_F(OwnerPanel, NamesBreakingTheRulesShowTheirErrorAndSendNothing) {
    openPanel();
    struct Case {
        std::string name;
        int code;
    };
    // One case for each error: no name gives 80, eleven kana give 81 and a name with an ampersand
    // gives 82.
    for (const Case& c : {Case{"", 80}, Case{"あいうえおかきくけこさ", 81}, Case{"a&b", 82}}) {
        if (!c.name.empty()) {
            rename(c.name);
        } else {
            ASSERT_TRUE(driver_->tapNode(path("2100/300/30011")));
            driver_->frames(1);
        }
        EXPECT_EQ(shownError(), std::make_pair(c.code, false)) << c.name;
        EXPECT_TRUE(driver_->find(path("996"))) << c.name;
        // Closes the popup and gives it time to go, or shownError() could still find it in the
        // next case.
        ASSERT_TRUE(driver_->tapNode(path("996/**/0")));
        driver_->advance(0.5);
    }
    // Another second lets a late request arrive before the check that there was none.
    driver_->advance(1);
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_EQ(settings::owner.get(), "とりのすけ");
}

TEST_F(OwnerPanel, AnEmptyAnswerIsNoConnectionWithRestartAndKeepsTheName) {
    server_.answer("owner_name.php", "");
    openPanel();
    rename("ぴよ");
    // Stops as soon as any popup shows, or after 5 s, so a missing popup fails below and does not
    // hang the test.
    driver_->advanceUntil([&] { return shownError().first != 0; }, 5);
    EXPECT_EQ(shownError(), std::make_pair(100, true));
    EXPECT_EQ(settings::owner.get(), "とりのすけ");
    EXPECT_EQ(server_.bodiesOf("owner_name.php").size(), 1u);
}

TEST_F(OwnerPanel, AcceptedRenamesBecomeThePlaceholderWithOneBoxEachTime) {
    server_.answer("owner_name.php", "1");
    openPanel();
    // The second round shows that a rebuilt panel can be renamed again and that the rebuild leaves
    // no old box or menu behind.
    for (const std::string name : {"ぴよ", "ぴよまる"}) {
        rename(name);
        // The loading node is still there after 0.6 s and gone after 0.6 + 3.1 = 3.7 s.
        driver_->advance(0.6);
        EXPECT_TRUE(driver_->find(path("900"))) << "loading while the panel is rebuilt";
        driver_->advance(3.1);
        EXPECT_FALSE(driver_->find(path("900")));
        EXPECT_EQ(settings::owner.get(), name);
        EXPECT_EQ(boxes(), 1) << name;
        EXPECT_EQ(dynamic_cast<engine::EditBox*>(driver_->find(path("200")))->getPlaceHolder(), name);
        EXPECT_EQ(driver_->findAll(path("2100")).size(), 1u);
    }
    auto bodies = server_.bodiesOf("owner_name.php");
    ASSERT_EQ(bodies.size(), 2u);
    // rfind with position 0 is a prefix test, so what follows the owner number is left open. Each
    // kana is three bytes in UTF-8, so the four of the second name become twelve escapes.
    EXPECT_EQ(bodies[1].rfind("&owner=%E3%81%B4%E3%82%88%E3%81%BE%E3%82%8B&ownerNo=1&", 0), 0u) << bodies[1];
}

// The return key sends the name as OK does, but not again while the change is on its way or while a
// name error is open.
TEST_F(OwnerPanel, TheReturnKeySendsTheNameAsOkDoesOnce) {
    server_.answer("owner_name.php", "1");
    openPanel();
    typeName("ぴよ");
    driver_->advance(0.1);
    EXPECT_TRUE(driver_->find(path("900")));
    // This name and the next are typed while the loading node is up, so both are dropped: one
    // request goes out and the first name is the one stored.
    typeName("ぴよぴよ");
    driver_->advance(0.6);
    EXPECT_TRUE(driver_->find(path("900")));
    typeName("ぴよまる");
    driver_->advance(3.1);
    EXPECT_FALSE(driver_->find(path("900")));
    EXPECT_EQ(settings::owner.get(), "ぴよ");
    ASSERT_EQ(server_.bodiesOf("owner_name.php").size(), 1u);
    EXPECT_EQ(nameBox()->getPlaceHolder(), "ぴよ");

    typeName("a&b");
    EXPECT_EQ(shownError(), std::make_pair(82, false));
    // This name would be accepted by itself, but the popup for 82 is still open, so nothing is
    // sent and no second popup appears.
    typeName("ぴよまる");
    driver_->advance(1);
    EXPECT_EQ(shownError(), std::make_pair(82, false));
    EXPECT_EQ(driver_->findAll(path("996")).size(), 1u);
    EXPECT_EQ(server_.bodiesOf("owner_name.php").size(), 1u);
    EXPECT_EQ(settings::owner.get(), "ぴよ");
}

}  // namespace
