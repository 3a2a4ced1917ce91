#pragma once

#include <string>

// The return from the background: the stage that was open is rebuilt after a short absence; a long
// one, or a clock that went back, restarts from the title screen. Main thread only.
class StageResume {
public:
    enum class Target { Stay, Stage, Title };

    // Seconds since the last bird position of the stage last shown (or nothing to decide).
    static Target decide(int lastViewPlace, bool stopLayer, bool hasLiveBirds, double secondsSinceUpdate);

    // Reads the settings and the stage's birds and replaces the running scene accordingly. While the
    // running stage has the result of a sprung trap pending, the check waits until it is finished.
    static void run();
};
