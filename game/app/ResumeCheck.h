#pragma once

// What happens after the game returns from the background, once the music is back: the stage
// screen decides from the stored bird times whether to rebuild itself or restart from the title.
class ResumeCheck {
public:
    static void run();
};
