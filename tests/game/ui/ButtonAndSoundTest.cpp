/*
 * Checks the shared button press and the sound helpers. A press disables the menu and scales the
 * button at once, then runs its action after a delay that is tied to the button's life. The sound
 * tests compare the audio engine's play log with the sound setting and resolve the preloaded
 * effect names to files.
 */
#include "UiFixture.h"
#include "engine/svc/Audio.h"
#include "engine/svc/FileUtils.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/GameSound.h"

TEST_F(UiTest, PressPopsTheButtonDisablesItsMenuAndActsAfter045Seconds) {
    auto* menu = driver_.find("5");
    ASSERT_NE(menu, nullptr);
    auto* item = static_cast<engine::MenuItem*>(menu->getChildren().front());
    int actions = 0;
    pressButton(item, [&] { ++actions; });
    EXPECT_FALSE(static_cast<engine::Menu*>(menu)->isEnabled());
    EXPECT_FLOAT_EQ(item->getScale(), 1.1f);
    driver_.advance(0.1);
    // The pop goes 1.1, then 0.92 at 0.1 s, then back to 1.0 at 0.2 s.
    EXPECT_NEAR(item->getScale(), 0.92f, 0.001f);
    driver_.advance(0.1);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    // This makes 0.4 s in total, just short of the 0.45 s delay; the next 0.1 s passes it.
    driver_.advance(0.2);
    EXPECT_EQ(actions, 0);
    driver_.advance(0.1);
    EXPECT_EQ(actions, 1);
    driver_.advance(2);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(static_cast<engine::Menu*>(menu)->isEnabled()) << "the action re-enables, if it wants";
}

TEST_F(UiTest, PressedButtonRemovedBeforeItsDelayNeverActs) {
    auto* menu = driver_.find("5");
    auto* item = static_cast<engine::MenuItem*>(menu->getChildren().front());
    int actions = 0;
    pressButton(item, [&] { ++actions; });
    driver_.advance(0.3);
    // Removed at 0.3 s, while the action is still pending; the cleanup must cancel it.
    menu->removeFromParentAndCleanup(true);
    driver_.advance(1);
    EXPECT_EQ(actions, 0);
}

TEST_F(UiTest, SoundsPlayOnlyWhileTheSoundSettingIsOn) {
    auto& audio = engine::AudioEngine::instance();
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "sound on" : "sound off");
        settings::isSound.set(on);
        audio.clearPlayLog();
        GameSound::playEffect(GameSound::kButton);
        GameSound::playBackgroundMusic();
        // Stays empty for the silent case, so one comparison covers both settings.
        std::vector<std::string> expected;
        if (on) expected = {"effect:button55.mp3", "music:backmusic.mp3"};
        EXPECT_EQ(audio.playLog(), expected);
    }
    audio.clearPlayLog();
    GameSound::preloadCommonEffects();
    EXPECT_TRUE(audio.playLog().empty()) << "preloading plays nothing";
}

TEST_F(UiTest, EveryPreloadedEffectIsASoundTheArtGeneratorMade) {
    auto& files = engine::FileUtils::instance();
    files.setSearchRoots({std::string(BIRDS_CONTENT_DIR) + "/client"});
    for (const std::string& name : GameSound::commonEffects())
        EXPECT_NE(engine::AudioEngine::instance().resolveSoundFile(name), "") << name;
    // The file service is a shared instance, so the roots are cleared again for the tests that
    // follow.
    files.setSearchRoots({});
}
