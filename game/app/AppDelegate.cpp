/*
 * Brings the game up and carries it through background and foreground. The launch hook sets the
 * display and the search paths, installs the screens' openers and makers, settles the gacha prizes
 * and runs the title scene last, so that everything is in place before a screen appears.
 */
#include "game/app/AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/svc/Audio.h"
#include "engine/svc/FileUtils.h"
#include "game/app/OverlayScreens.h"
#include "game/app/ResumeCheck.h"
#include "game/app/SceneMakers.h"
#include "game/map/MapScreens.h"
#include "game/net/IntroLayer.h"
#include "game/options/OptionScreens.h"
#include "game/ranking/RankingScreens.h"
#include "game/selection/SelectionScreens.h"
#include "game/tutorial/TutorialSeams.h"

bool AppDelegate::onLaunched() {
    auto& director = engine::Director::instance();
    director.setContentScaleFactor(kContentScale);
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight);
    // Pictures come from "hd" (double density), particles from "particle", sounds from "sound".
    engine::FileUtils::instance().setSearchPaths({"hd", "particle", "sound"});
    director.setAnimationInterval(kFrameInterval);
    installMapScreens();
    installRankingScreens();
    installOptionScreens();
    installOverlayScreens();
    installSelectionScreens();
    installTutorialSeams();
    installSceneMakers();
    // The data folder is known by now: GameSession::launch opens its services before it calls this
    // hook.
    settleGachaPrizes();
    // Whatever was shown when the game last ran, a launch always starts at the title screen.
    director.runWithScene(IntroLayer::createScene());
    return true;
}

void AppDelegate::onEnteredBackground() {
    engine::Director::instance().stopAnimation();
    engine::AudioEngine::instance().pauseBackgroundMusic();
}

void AppDelegate::onWillEnterForeground() {
    engine::Director::instance().startAnimation();
    engine::AudioEngine::instance().resumeBackgroundMusic();
    // Last, once the animation and the music have been started again.
    ResumeCheck::run();
}
