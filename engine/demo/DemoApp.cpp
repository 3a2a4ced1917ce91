/*
 * Sets up the director, starts the demo scene, and pairs the pausing of animation and music in the
 * background with their restart in the foreground.
 */
#include "engine/demo/DemoApp.h"

#include "engine/core/Director.h"
#include "engine/demo/DemoLayer.h"
#include "engine/svc/Audio.h"
#include "engine/svc/FileUtils.h"

using namespace engine;

namespace demo {

bool DemoApp::onLaunched() {
    Director& director = Director::instance();
    director.setContentScaleFactor(2);
    director.setDesignResolutionSize(320, 568);
    director.setAnimationInterval(1.0 / 60);
    FileUtils::instance().setSearchPaths({"hd", "particle"});
    // Must follow the resolution calls: building the scene runs layout code that reads the visible
    // size.
    director.runWithScene(DemoLayer::createScene());
    return true;
}

void DemoApp::onEnteredBackground() {
    Director::instance().stopAnimation();
    AudioEngine::instance().pauseBackgroundMusic();
}

void DemoApp::onWillEnterForeground() {
    Director::instance().startAnimation();
    AudioEngine::instance().resumeBackgroundMusic();
}

}  // namespace demo
