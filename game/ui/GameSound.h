#pragma once

#include <string>
#include <vector>

// The game's sounds: effects only while the `isSound` setting is on, each played once; the one
// background tune looping. Main thread only.
class GameSound {
public:
    static constexpr const char* kBackgroundMusic = "backmusic.mp3";
    // Confirms or opens / closes / confirms purchases and the popups after a catch.
    static constexpr const char* kButton = "button55.mp3";
    static constexpr const char* kClose = "button12.mp3";
    static constexpr const char* kConfirm = "button35.mp3";

    // Plays the effect when `isSound` is on.
    static void playEffect(const std::string& name);
    // Starts the background music, looping, when `isSound` is on.
    static void playBackgroundMusic();
    // The effects the title screen loads once, so that the first press of a button is not late.
    static const std::vector<std::string>& commonEffects();
    static void preloadCommonEffects();
};
