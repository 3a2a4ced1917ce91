// The desktop loop on SDL's dummy video driver: launch, input mapping, background hooks and the end.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/DesktopWindow.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/ui/EditBox.h"

using namespace engine;

namespace {

// SDL copies the event into its queue, so a caller may change its own and push it again.
void push(SDL_Event e) {
    SDL_PushEvent(&e);
}

// Queues its input while launching and notes what comes back through listeners, delegate and
// hooks. The test reads these records after DesktopWindow::run has returned.
class ProbeApp : public Application, public EditBoxDelegate {
public:
    bool onLaunched() override {
        // A refused launch returns before a scene, a listener or an event exists.
        if (!launch) return false;
        Scene* scene = Scene::create();
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            began.push_back(t->getLocation());
            return true;
        };
        touches->onTouchEnded = [this](Touch* t, Event*) { ended.push_back(t->getLocation()); };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode code, Event*) { released.push_back(static_cast<int>(code)); };
        Director::instance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
        Director::instance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        box = EditBox::create(Size(100, 20), nullptr);
        box->setPosition(Vec2(160, 100));
        box->setDelegate(this);
        scene->addChild(box);
        Director::instance().runWithScene(scene);
        box->openKeyboard();

        // A click at window (160, 468) is design point (160, 100) in a 320 x 568 window.
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.x = 160;
        // Window y counts down from the top and design y up from the bottom: 568 - 468 = 100, the
        // height at which the box was placed.
        down.button.y = 468;
        push(down);
        // The copy keeps button and position, so the release falls on the same point as the press.
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        push(up);
        SDL_Event key{};
        key.type = SDL_KEYUP;
        key.key.keysym.sym = SDLK_ESCAPE;
        push(key);
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        // The two characters take six bytes in UTF-8 and, with the terminator, fit SDL's fixed
        // text array.
        SDL_strlcpy(text.text.text, "ぴよ", sizeof(text.text.text));
        push(text);
        SDL_Event window{};
        window.type = SDL_WINDOWEVENT;
        window.window.event = SDL_WINDOWEVENT_MINIMIZED;
        push(window);
        // The same event serves again with only its kind changed. Minimizing goes first, as the
        // test expects "background" before "foreground".
        window.window.event = SDL_WINDOWEVENT_RESTORED;
        push(window);
        scene->schedule([this](float) { ++frames; }, "count");
        // Ends the loop, without which run() would not return to the test.
        scene->schedule([](float) { Director::instance().end(); }, 0.2f, "stop");
        return true;
    }
    void onEnteredBackground() override { hooks.push_back("background"); }
    void onWillEnterForeground() override { hooks.push_back("foreground"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { typed = text; }

    bool launch = true;
    EditBox* box = nullptr;
    std::vector<Vec2> began, ended;
    std::vector<int> released;
    std::vector<std::string> hooks;
    std::string typed;
    int frames = 0;
};

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before SDL starts its video, which is when the driver is chosen. The 1
        // overrides a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The Director is one instance for the whole program, so the scene of an earlier test is
        // cleared first.
        Director::instance().reset();
    }
};

TEST_F(DesktopWindowTest, RunsFramesAndMapsInput) {
    ProbeApp app;
    ASSERT_EQ(DesktopWindow::run(app, WindowOptions{}), 0);
    ASSERT_EQ(app.began.size(), 1u);
    EXPECT_NEAR(app.began[0].x, 160, 0.5);
    EXPECT_NEAR(app.began[0].y, 100, 0.5);
    ASSERT_EQ(app.ended.size(), 1u);
    EXPECT_EQ(app.released, std::vector<int>{6});
    // Typed text reaches the focused box; the tap on the box kept its focus.
    EXPECT_EQ(app.typed, "ぴよ");
    EXPECT_EQ(app.hooks, (std::vector<std::string>{"background", "foreground"}));
    // 0.2 s of game time: paced at 60 frames a second, not as fast as the machine can go.
    EXPECT_GE(app.frames, 2);
    // At 60 frames a second 0.2 s makes about 12 frames; the bounds leave room for a slow machine
    // yet catch an unpaced loop.
    EXPECT_LT(app.frames, 30);
}

// F11 pressed twice: the window goes to full screen and back, once per press (key repeats ignored).
class FullScreenApp : public Application {
public:
    bool onLaunched() override {
        Scene* scene = Scene::create();
        Director::instance().runWithScene(scene);
        scene->schedule([this](float) { record(); }, 0.05f, "look");
        scene->schedule([](float) { Director::instance().end(); }, 0.3f, "stop");
        return true;
    }
    // Notes the state first and presses F11 afterwards, so each look shows the effect of the press
    // before it: false at first, true after one press, false after two. The third look presses
    // nothing.
    void record() {
        SDL_Window* window = nullptr;
        // The app is given no window handle, so ids are tried upwards from 1; SDL uses 0 for no
        // window.
        for (Uint32 id = 1; id < 1000 && !window; ++id) window = SDL_GetWindowFromID(id);
        if (!window) return;
        // The desktop flag is made of several bits and includes the plain full-screen one, so the
        // whole mask is compared; a test for non-zero would accept either mode.
        seen.push_back((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                       SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (seen.size() > 2) return;
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F11;
        push(key);
        // Were this repeat taken as a press, the window would toggle twice per look and the second
        // look would see false.
        key.key.repeat = 1;
        push(key);
    }
    void onEnteredBackground() override {}
    void onWillEnterForeground() override {}
    std::vector<bool> seen;
};

TEST_F(DesktopWindowTest, F11TogglesFullScreen) {
    FullScreenApp app;
    ASSERT_EQ(DesktopWindow::run(app, WindowOptions{}), 0);
    // Must stop the test here if it fails, because begin() + 3 below needs three entries. Later
    // looks, whose number depends on timing, are not compared.
    ASSERT_GE(app.seen.size(), 3u);
    EXPECT_EQ(std::vector<bool>(app.seen.begin(), app.seen.begin() + 3),
              (std::vector<bool>{false, true, false}));
}

TEST_F(DesktopWindowTest, FailedLaunchEndsWithStatusOne) {
    ProbeApp app;
    app.launch = false;
    EXPECT_EQ(DesktopWindow::run(app, WindowOptions{}), 1);
}

}  // namespace
