// Key codes delivered to keyboard listeners. Escape and the Android back key share code 6, so a
// "back" handler also serves the desktop's Escape key.
#pragma once

namespace engine {

enum class KeyCode : int {
    None = 0,
    Back = 6,
    Escape = 6,
    Up = 19,
    Down = 20,
    Left = 21,
    Right = 22,
    Enter = 66,
};

}  // namespace engine
