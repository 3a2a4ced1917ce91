/*
 * Opens an SDL window and renderer, runs the frame loop on them and takes everything down in
 * reverse order. Each pass of the loop drains the events, follows the text focus, refits the
 * viewport, steps the Director, draws if something changed and waits out the rest of the frame.
 * Pointer positions are converted to design points on the way to the Director, while typed text
 * goes to the focused text box. The open window is also kept in a file-level pointer, which the
 * message dialogs use as their parent.
 */
#include "engine/backend/DesktopWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/backend/SdlGraphics.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/svc/Log.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TextInputReceiver.h"

namespace engine {
namespace {

// Set only while the loop runs. Null makes showMessage refuse and leaves showStartupError's dialog
// without a parent.
SDL_Window* openWindow = nullptr;

// Mouse and finger positions arrive in window units; the renderer works in pixels (high DPI).
class InputMapper {
public:
    explicit InputMapper(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

    // Scales by output pixels per window unit before converting: with a window 800 units wide and
    // an output of 1600 pixels, x = 100 becomes pixel 200. The lower bound of 1 keeps a window of
    // size zero from dividing by zero.
    Vec2 fromWindowUnits(float x, float y) const {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        return Director::instance().convertToDesign(Vec2(x * pw / std::max(ww, 1), y * ph / std::max(wh, 1)));
    }
    // Finger positions are fractions of the window, so they need only the output size: x = 0.5 on
    // 1600 pixels is pixel 800.
    Vec2 fromNormalised(float x, float y) const {
        int pw = 1, ph = 1;
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        return Director::instance().convertToDesign(Vec2(x * pw, y * ph));
    }

private:
    SDL_Window* window_;
    SDL_Renderer* renderer_;
};

// Owns the SdlRenderer but only borrows the application, the window and the raw SDL renderer, so
// it must be gone before the window is destroyed.
class Loop {
public:
    Loop(Application& app, SDL_Window* window, std::unique_ptr<SdlRenderer> renderer, SDL_Renderer* sdl)
        : app_(app), window_(window), renderer_(std::move(renderer)), input_(window, sdl), sdl_(sdl) {}

    int run() {
        // Done once before the launch so that the application already finds the real frame size in
        // the Director.
        fitViewport();
        // Creating the window and its renderer hides and shows it; that is no trip to the background.
        SDL_PumpEvents();
        // The pump first brings waiting system events into the queue; without it they would arrive
        // after this flush and look like a real hide and show.
        SDL_FlushEvent(SDL_WINDOWEVENT);
        if (!app_.onLaunched()) {
            logWarning("window: the application did not launch");
            return 1;
        }
        Director& director = Director::instance();
        Uint64 last = SDL_GetPerformanceCounter();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        while (!director.isEndRequested()) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) handle(event);
            // An event may just have asked for the end; leaving here avoids stepping one more
            // frame.
            if (director.isEndRequested()) break;
            followTextFocus();
            const Uint64 now = SDL_GetPerformanceCounter();
            // A long stall (dragging the window, a breakpoint) must not fling the game forward.
            const float dt = static_cast<float>(std::min((now - last) / frequency, 0.1));
            // The whole stall is dropped, not caught up later: after 3 seconds the game moves 0.1
            // seconds, and the next step is measured from here.
            last = now;
            // Comes after the events and before the step, so a resize counts in the same frame
            // that steps and draws.
            fitViewport();
            director.mainLoop(dt);
            // A frame in which nothing moved looks like the last one: it is neither drawn nor shown.
            if (!background_ && director.isAnimating() && director.needsRedraw()) {
                director.drawScene(*renderer_);
                renderer_->present();
            }
            pace(now, frequency);
        }
        // The reset happens while the renderer and the window still exist, since both outlive this
        // call.
        director.reset();
        return 0;
    }

private:
    // Brings the Director and the renderer in line with the output size. A redraw is asked for
    // only when the size changed, but the viewport is rebuilt on each call, so changes to the
    // visible area reach the renderer too.
    void fitViewport() {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(sdl_, &pw, &ph);
        Director& director = Director::instance();
        const Size output(static_cast<float>(pw), static_cast<float>(ph));
        if (!(director.getFrameSize() == output)) {
            director.setFrameSize(output);
            director.setNeedsRedraw();
        }
        const Director::Letterbox box = director.letterbox(output);
        Renderer::Viewport viewport;
        viewport.visible = Rect(director.getVisibleOrigin(), director.getVisibleSize());
        viewport.pixelsPerPoint = box.pixelsPerPoint;
        viewport.offsetPixels = box.offsetPixels;
        viewport.outputWidth = pw;
        viewport.outputHeight = ph;
        renderer_->setViewport(viewport);
    }

    // Sleeps for what is left of the animation interval, counted from the start of the frame. With
    // an interval of 1/60 second and 4 ms spent, 12.67 ms remain and the cast makes that a delay
    // of 12 ms, so rounding never lengthens the frame.
    void pace(Uint64 frameStart, double frequency) {
        const double interval = Director::instance().getAnimationInterval();
        const double spent = (SDL_GetPerformanceCounter() - frameStart) / frequency;
        // Vsync usually paces already; this keeps 60 fps where it does not (software, no vsync).
        if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
        // In the background the loop blocks until an event comes or 100 ms pass, which keeps a
        // hidden window from using much processor time. The null pointer leaves the event in the
        // queue for the next poll.
        if (background_) SDL_WaitEventTimeout(nullptr, 100);
    }

    // Compares the focus with the last known state once per frame and calls SDL only on a change,
    // so moving from one text box to another within a frame does not restart the input method.
    void followTextFocus() {
        const bool wanted = TextInputReceiver::focused() != nullptr;
        if (wanted == textInput_) return;
        textInput_ = wanted;
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }

    // Minimising, hiding and the system's own notices can report the same change more than once;
    // the first test lets the application hear of each switch once. Touches are cancelled before
    // the application is told, so no press stays held while the window is away. Coming back asks
    // for a redraw because nothing was drawn in the meantime.
    void setBackground(bool background) {
        if (background == background_) return;
        background_ = background;
        if (background) {
            Director::instance().getEventDispatcher()->cancelAllTouches(
                Director::instance().getRunningScene());
            app_.onEnteredBackground();
        } else {
            Director::instance().setNeedsRedraw();
            app_.onWillEnterForeground();
        }
    }

    // The screens act on the release, once per key stroke: a held key's repeats are not strokes.
    static void deliver(Director& director, KeyCode code, bool down, bool repeat) {
        // Only repeated presses are dropped; the release passes, so a long hold gives one press
        // and one release.
        if (down && repeat) return;
        down ? director.keyPressed(code) : director.keyReleased(code);
    }

    void handleKey(const SDL_KeyboardEvent& key, bool down) {
        Director& director = Director::instance();
        switch (key.keysym.sym) {
            case SDLK_ESCAPE:
            case SDLK_AC_BACK:
                down ? director.keyPressed(KeyCode::Back) : director.keyReleased(KeyCode::Back);
                return;
            case SDLK_F11:
                // Repeats are ignored, or holding the key would flip the window in and out of full
                // screen.
                if (down && !key.repeat) {
                    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                return;
            case SDLK_BACKSPACE:
                // Backspace does not arrive as typed text, so it is passed on here. Repeats count,
                // so holding the key keeps deleting.
                if (down && TextInputReceiver::focused()) TextInputReceiver::focused()->deleteBackward();
                return;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                // A focused text box takes Enter first: the press finishes its input and the
                // Director does not see it.
                if (TextInputReceiver::focused()) {
                    if (down) TextInputReceiver::focused()->finishInput();
                    return;
                }
                deliver(director, KeyCode::Enter, down, key.repeat);
                return;
            case SDLK_LEFT:
                deliver(director, KeyCode::Left, down, key.repeat);
                return;
            case SDLK_RIGHT:
                deliver(director, KeyCode::Right, down, key.repeat);
                return;
            case SDLK_UP:
                deliver(director, KeyCode::Up, down, key.repeat);
                return;
            case SDLK_DOWN:
                deliver(director, KeyCode::Down, down, key.repeat);
                return;
            default:
                return;
        }
    }

    void handle(const SDL_Event& e) {
        Director& director = Director::instance();
        switch (e.type) {
            case SDL_QUIT:
                // This only makes the request; events still in the queue are handled before run()
                // looks at it and leaves the loop.
                director.end();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Fingers arrive as finger events too; the mouse copies would double them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                // The left button acts as touch 0. A release counts only after a press seen here,
                // so each touchEnded has its touchBegan.
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    mouseDown_ = true;
                    director.touchBegan(0, input_.fromWindowUnits(e.button.x, e.button.y));
                } else if (mouseDown_) {
                    mouseDown_ = false;
                    director.touchEnded(0, input_.fromWindowUnits(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Without a held button the pointer only hovers, and a touch has no such state.
                if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
                    director.touchMoved(0, input_.fromWindowUnits(e.motion.x, e.motion.y));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger ids start above 0, the mouse's id: finger 0 becomes 1 and finger 2005
                // becomes 6.
                const int id = static_cast<int>(e.tfinger.fingerId % 1000) + 1;
                const Vec2 at = input_.fromNormalised(e.tfinger.x, e.tfinger.y);
                if (e.type == SDL_FINGERDOWN) director.touchBegan(id, at);
                if (e.type == SDL_FINGERMOTION) director.touchMoved(id, at);
                if (e.type == SDL_FINGERUP) director.touchEnded(id, at);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                handleKey(e.key, e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                // One event can carry several characters, for instance a word completed by the
                // input method.
                if (TextInputReceiver::focused()) TextInputReceiver::focused()->insertText(e.text.text);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setBackground(true);
                break;
            case SDL_APP_WILLENTERFOREGROUND:
                setBackground(false);
                break;
            case SDL_WINDOWEVENT:
                // Exposed, resized, restored: the window's picture must be drawn again.
                director.setNeedsRedraw();
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    setBackground(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                    setBackground(false);
                }
                break;
            default:
                break;
        }
    }

    Application& app_;
    SDL_Window* window_;
    std::unique_ptr<SdlRenderer> renderer_;
    InputMapper input_;
    // The same renderer that renderer_ wraps, kept to ask for the output size in pixels.
    SDL_Renderer* sdl_;
    // True from a left press until its release; motion and release events are ignored while it is
    // false.
    bool mouseDown_ = false;
    bool background_ = false;
    // Mirrors whether SDL's text input is on. It starts false because DesktopWindow::run turns
    // text input off before the loop is made.
    bool textInput_ = false;
};

// Gives null only when the software renderer fails as well. That one is made without vsync, so
// Loop::pace alone sets its frame rate.
SDL_Renderer* makeRenderer(SDL_Window* window) {
    if (SDL_Renderer* r =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
        return r;
    }
    logWarning("window: no hardware renderer (%s); drawing in software", SDL_GetError());
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// A variable that is set but empty counts as not named.
bool namedInEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// SDL falls back to drivers that draw nowhere when no display answers; only a caller who asks for
// one by name gets them.
bool drawsNowhere(const char* driver) {
    if (namedInEnvironment("SDL_VIDEODRIVER") || !driver) return false;
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

// Usable bounds leave out areas such as task bars. A display that cannot report them is skipped,
// and a failed count is negative, so the list may be empty.
std::vector<WindowGeometry> usableDisplays() {
    std::vector<WindowGeometry> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    return displays;
}

// Must run before the window is destroyed, as it reads the place and size from it. The full screen
// bit tested here is also part of the desktop full screen flag, so both modes are left out and a
// screen-filling size is not reported as the player's choice.
void reportGeometry(SDL_Window* window, const WindowOptions& options) {
    if (!options.onClosed || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) return;
    WindowGeometry g;
    SDL_GetWindowPosition(window, &g.x, &g.y);
    SDL_GetWindowSize(window, &g.width, &g.height);
    if (g.valid()) options.onClosed(g);
}

// A missing icon is logged and the window opens without it. SDL keeps its own copy of the pixels,
// so the surface can be freed at once.
void setIcon(SDL_Window* window, const std::string& file) {
    if (file.empty()) return;
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) {
        logWarning("window: no icon (%s)", IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

bool DesktopWindow::hasDisplay() {
    return namedInEnvironment("DISPLAY") || namedInEnvironment("WAYLAND_DISPLAY") ||
           namedInEnvironment("SDL_VIDEODRIVER");
}

int DesktopWindow::run(Application& app, const WindowOptions& options) {
    // Comes before the display check, so it has taken effect even when the function returns
    // kNoDisplay.
    useSdlGraphics();
    if (!hasDisplay()) return kNoDisplay;
    // SDL reads this hint when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logWarning("window: cannot start video: %s", SDL_GetError());
        return 1;
    }
    // The driver is known only after SDL_Init has chosen one, which is why hasDisplay alone cannot
    // settle the question.
    if (drawsNowhere(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return kNoDisplay;
    }
    // The displays can be listed only once video has started, so the geometry is chosen here and
    // not earlier.
    const WindowGeometry place = chooseGeometry(Director::instance().getWinSize(), options.scale,
                                                options.remembered, usableDisplays());
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (!window) {
        logWarning("window: cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    setIcon(window, options.iconFile);
    SDL_Renderer* sdl = makeRenderer(window);
    // From here on a failure has to undo the window as well as the video start.
    if (!sdl) {
        logWarning("window: no renderer at all: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    // SDL may start with text input on. Turning it off makes the real state match Loop's
    // textInput_, or the first focus change would be judged against a wrong one.
    SDL_StopTextInput();
    openWindow = window;
    setMessageBoxPresenter(&DesktopWindow::showMessage);
    int status = 0;
    {
        // The enclosing block destroys the Loop, and with it the SdlRenderer, before the window
        // goes.
        Loop loop(app, window, std::make_unique<SdlRenderer>(sdl, nullptr), sdl);
        status = loop.run();
    }
    setMessageBoxPresenter(nullptr);
    openWindow = nullptr;
    // Reported after the loop, when the player's last move or resize is in, and while the window
    // can still be asked.
    reportGeometry(window, options);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return status;
}

bool DesktopWindow::showMessage(const std::string& title, const std::string& message) {
    if (!openWindow) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), openWindow) ==
           0;
}

bool DesktopWindow::showStartupError(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), openWindow) == 0;
}

}  // namespace engine
