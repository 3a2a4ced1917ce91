#pragma once

#include "engine/core/Application.h"

// The engine's life-cycle hooks: display set-up and the title screen at launch, the music paused in
// the background and resumed (then the resume check) in the foreground. No state of its own.
class AppDelegate : public engine::Application {
public:
    static constexpr float kDesignWidth = 320;
    static constexpr float kDesignHeight = 568;
    static constexpr float kContentScale = 2.0f;
    static constexpr double kFrameInterval = 1.0 / 60;
    // The title of the window the program opens for the game.
    static constexpr const char* kWindowTitle = "Birds";
    // The window's icon among the resources, drawn by the art generator.
    static constexpr const char* kWindowIcon = "birds-icon.png";

    bool onLaunched() override;
    void onEnteredBackground() override;
    void onWillEnterForeground() override;
};
