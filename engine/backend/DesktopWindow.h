// The desktop program's window and frame loop on SDL2. Main thread only.
//
// Opens a high-DPI aware window (see WindowOptions for its size), draws with the hardware renderer when
// there is one (software otherwise), paces frames at the Director's animation interval, and turns SDL
// events into engine input: mouse and fingers become touches in design points, Escape and the back key
// key code 6, F11 toggles full screen, typed text (with the input method) goes to the focused text box,
// and a minimised or hidden window is the application's background.
#pragma once

#include <functional>
#include <string>

#include "engine/backend/WindowGeometry.h"

namespace engine {

class Application;

struct WindowOptions {
    std::string title = "Birds";
    // A PNG shown as the window's icon; none when empty or unreadable.
    std::string iconFile;
    // Window size = design size x scale, in screen units; 0 opens where the player left the window
    // last (`remembered`) or else at the largest whole scale that fits the screen.
    float scale = 0;
    WindowGeometry remembered;
    // The window's place and size when it closes, unless it was full screen then.
    std::function<void(const WindowGeometry&)> onClosed;
    bool fullscreen = false;
};

class DesktopWindow {
public:
    // What run() returns when there is no screen to show a window on.
    static constexpr int kNoDisplay = 3;
    // The line a program prints for kNoDisplay.
    static constexpr const char* kNoDisplayMessage =
        "no display: set DISPLAY or run with --headless --scenario FILE";

    // False when no X11 or Wayland display is named and no video driver is asked for
    // (SDL_VIDEODRIVER): a window would then open nowhere.
    static bool hasDisplay();

    // Calls app.onLaunched() once the window is up, then runs frames until Director::end() or the window
    // is closed. Returns the process exit status: 0, kNoDisplay, or 1 when no window could be made or
    // launch failed.
    static int run(Application& app, const WindowOptions& options);

    // A small dialog over the window; false when no window is open (headless).
    static bool showMessage(const std::string& title, const std::string& message);
    // A dialog even before any window is open, for the program's fatal start-up messages. False when
    // there is no display to show it on.
    static bool showStartupError(const std::string& title, const std::string& message);
};

}  // namespace engine
