// The life-cycle hooks the program implements. The window backend (or the test driver) calls them
// on the main thread. On the desktop a minimised or hidden window counts as the background.
#pragma once

namespace engine {

class Application {
public:
    virtual ~Application() = default;
    // Set up the display and run the first scene; false ends the program.
    virtual bool onLaunched() = 0;
    virtual void onEnteredBackground() = 0;
    virtual void onWillEnterForeground() = 0;
};

}  // namespace engine
