/*
 * Checks the error popup: the table that turns a code into a title and message, the popup's
 * layout, its blocking of touches and what its OK button does. The popup tests add a layer to the
 * fixture's screen, fill it through viewPopup() and then find its parts by tag path. The restart
 * flag given there ends up as the button's tag and decides whether OK merely closes the popup or
 * also starts a new title scene.
 */
#include "UiFixture.h"
#include "engine/core/Scene.h"
#include "game/ui/MyErrorLayer.h"

namespace {

constexpr int kPopupTag = 2000;

}  // namespace

TEST(MyErrorLayerTable, EveryCodeHasItsTitleAndMessage) {
    struct Case {
        int code;
        const char* title;
        const char* message;
    };
    // Codes without an entry share this pair. The cases at the end probe the edges of the known
    // ranges, such as 12 after 11, 79 and 83 around 80 to 82, and 109 after 108, as well as zero
    // and negative codes.
    const char* kOther = "エラー発生";
    const char* kOtherMessage = "改善しない場合は\nお問い合わせください";
    const Case cases[] = {
        {1, "購入できません", "餌エラー"},
        {2, "購入できません", "ハネの枚数が不足してます"},
        {3, "購入できません", "タマゴの個数が不足してます"},
        {4, "設置数オーバー", "設置済み仕掛け数が上限に達しています"},
        {5, "利用できません", "ハネの枚数が不足してます"},
        {6, "利用できません", "鍵の数が足りません"},
        {7, "選択できません", "ヒマワリの種を選択してください"},
        {8, "利用できません", "矢印の差す罠を選択してください"},
        {9, "選択できません", "チュートリアル中です。\nオーナーの案内に従ってください"},
        {10, "利用できません", "障害物があるので設置できません"},
        {11, "選択できません", "矢印の差すエサを選択してください"},
        {80, "ニックネームを入力してください", "10文字以内で設定ください"},
        {81, "ニックネームが長すぎます", "10文字以内で設定ください"},
        {82, "ニックネームが使えません", "使用不可の文字が含まれてます"},
        {100, "通信に失敗しました", "電波の良いところで\n再度試してください"},
        {101, "設定時刻エラー", "端末の時刻設定を\n修正してください"},
        {102, "メンテナンス中です", "申し訳ございませんが\n完了をお待ちください"},
        {103, "課金処理エラーが発生", "正しく完了していない場合は\nお問い合わせください"},
        {104, "ダウンロードが完了しません", "時間をおいて\n再度試してください"},
        {105, "保存できません", "空き容量が不足しているか\n書き込めないフォルダです"},
        {106, "データを修復しました", "保存データが壊れていたため\n修復しました"},
        {107, "データを初期化しました", "保存データが壊れていたため\n新しく作り直しました"},
        {108, "設定を復元しました", "設定ファイルが壊れていたため\n前回の状態に戻しました"},
        {0, kOther, kOtherMessage},
        {12, kOther, kOtherMessage},
        {79, kOther, kOtherMessage},
        {83, kOther, kOtherMessage},
        {99, kOther, kOtherMessage},
        {109, kOther, kOtherMessage},
        {-1, kOther, kOtherMessage},
        {-9999, kOther, kOtherMessage},
    };
    for (const Case& c : cases) {
        MyErrorLayer::ErrorText text = MyErrorLayer::ReErrorArr(c.code);
        // The code is streamed into the failure text because all cases share these two checks.
        EXPECT_EQ(text.title, c.title) << c.code;
        EXPECT_EQ(text.message, c.message) << c.code;
    }
}

// Adds a way to open the popup on the fixture's screen.
class ErrorPopupTest : public UiTest {
protected:
    MyErrorLayer* open(int code, bool restart) {
        auto* popup = MyErrorLayer::create();
        // The same number serves as z order and tag, which is why the paths below begin with 2000.
        screen_->addChild(popup, kPopupTag, kPopupTag);
        popup->viewPopup(code, restart);
        // Runs one frame so the popup is in place before a test looks it up or taps it.
        driver_.frames(1);
        return popup;
    }
};

TEST_F(ErrorPopupTest, PopupShowsFrameTextsAndButtonAtTheirPlaces) {
    open(101, true);
    auto frame = driver_.info("2000/700");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->position, engine::Vec2(160, 304));
    EXPECT_EQ(frame->localZ, 50);
    EXPECT_EQ(frame->frame, "popupA.png");

    // Both texts carry tag 750, so a single lookup could not tell them apart. They are told apart
    // by their order: title first, message second.
    auto texts = driver_.findAll("2000/750");
    ASSERT_EQ(texts.size(), 2u);
    auto title = engine::testing::NodeInfo::of(texts[0]);
    auto message = engine::testing::NodeInfo::of(texts[1]);
    EXPECT_EQ(title.text, "設定時刻エラー");
    EXPECT_EQ(title.position, engine::Vec2(160, 336));
    EXPECT_EQ(message.text, "端末の時刻設定を\n修正してください");
    EXPECT_EQ(message.position, engine::Vec2(160, 309));
    EXPECT_EQ(title.localZ, 51);

    auto menu = driver_.info("2000/650");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->position, engine::Vec2(160, 264));
    EXPECT_EQ(menu->localZ, 51);
    ASSERT_NE(driver_.find("2000/650/1"), nullptr) << "the button's tag is the restart flag";
    EXPECT_EQ(driver_.info("2000/650/1")->frame, "button_ok.png");
}

TEST_F(ErrorPopupTest, PopupBlocksTouchesToTheScreenBelowUntilClosed) {
    open(4, false);
    // One tap lands on the screen's own button and one on an empty spot; neither may count as a
    // press.
    driver_.tap(Screen::kButtonAt);
    driver_.tap({300, 550});
    EXPECT_EQ(screen_->presses, 0);
    // Opened without restart, so the button's tag is 0.
    ASSERT_TRUE(driver_.tapNode("2000/650/0"));
    driver_.frames(1);
    EXPECT_EQ(driver_.find("2000"), nullptr);
    driver_.tap(Screen::kButtonAt);
    EXPECT_EQ(screen_->presses, 1);
}

TEST_F(ErrorPopupTest, OkClosesAndRestartsFromANewTitleScreenOnlyWithTheFlag) {
    struct Case {
        bool restart;
        const char* sceneAfter;
    };
    for (const Case& c : {Case{false, "Screen"}, Case{true, "IntroLayer"}}) {
        SCOPED_TRACE(c.restart ? "restart" : "no restart");
        // The framework has already run this once. Running it again gives each case a new scene
        // and Screen, so the first case leaves nothing for the second. The scene pointer must be
        // read after it.
        SetUp();
        engine::Scene* before = driver_.runningScene();
        open(100, c.restart);
        ASSERT_TRUE(driver_.tapNode(c.restart ? "2000/650/1" : "2000/650/0"));
        driver_.advance(0.5);
        EXPECT_EQ(driver_.mainLayerType(), c.sceneAfter);
        // Without the flag the very same scene keeps running; with it the scene object must be
        // another one.
        EXPECT_EQ(driver_.runningScene() != before, c.restart);
        EXPECT_EQ(driver_.find("2000"), nullptr);
    }
    // A title screen that restarts builds yet another title screen.
    engine::Scene* title = driver_.runningScene();
    // The loop ends with the restart case, so the running scene here is already a title screen.
    // The popup is added to its main layer by hand because open() would use the fixture's screen.
    auto* popup = MyErrorLayer::create();
    title->getMainLayer()->addChild(popup, 40000, 40000);
    popup->viewPopup(102, true);
    driver_.frames(1);
    ASSERT_TRUE(driver_.tapNode("40000/650/1"));
    driver_.advance(0.5);
    EXPECT_EQ(driver_.mainLayerType(), "IntroLayer");
    // The type is IntroLayer before and after, so only the changed scene pointer proves that a
    // restart took place.
    EXPECT_NE(driver_.runningScene(), title);
}
