/*
 * Works out the window's place and size from plain numbers. A remembered window is taken as it is
 * if enough of it lies on some display; otherwise a scale is chosen and the window is centred on
 * the first display.
 */
#include "engine/backend/WindowGeometry.h"

#include <algorithm>

namespace engine {

namespace {

// A window larger than the display sticks out evenly: 1200 on a width of 1000 starts 100 to the
// left.
WindowGeometry centred(const WindowGeometry& display, int width, int height) {
    return {display.x + (display.width - width) / 2, display.y + (display.height - height) / 2, width,
            height};
}

// At least a quarter of the window on the display, so that the player can reach it to move it.
bool reachable(const WindowGeometry& window, const WindowGeometry& display) {
    const int w =
        std::min(window.x + window.width, display.x + display.width) - std::max(window.x, display.x);
    const int h =
        std::min(window.y + window.height, display.y + display.height) - std::max(window.y, display.y);
    return w > 0 && h > 0 && w * 2 >= window.width && h * 2 >= window.height;
}

}  // namespace

int fittingScale(const Size& design, int usableWidth, int usableHeight) {
    if (design.width <= 0 || design.height <= 0) return 1;
    const int byWidth = static_cast<int>(usableWidth / design.width);
    const int byHeight = static_cast<int>(usableHeight / design.height);
    // A design of 480 x 320 in 1920 x 1040 fits 4 times across and 3 times down, so the scale is
    // 3. The lower limit of 1 lets a large design exceed the display.
    return std::max(1, std::min(byWidth, byHeight));
}

WindowGeometry chooseGeometry(const Size& design, float askedScale, const WindowGeometry& remembered,
                              const std::vector<WindowGeometry>& displays) {
    if (askedScale <= 0 && remembered.valid()) {
        for (const WindowGeometry& display : displays)
            if (reachable(remembered, display)) return remembered;
    }
    const int fit =
        displays.empty() ? 1 : fittingScale(design, displays.front().width, displays.front().height);
    const float scale = askedScale > 0 ? askedScale : static_cast<float>(fit);
    const int width = static_cast<int>(design.width * scale),
              height = static_cast<int>(design.height * scale);
    // Without a display the window is centred in an area of its own size, which puts it at 0, 0.
    return centred(displays.empty() ? WindowGeometry{0, 0, width, height} : displays.front(), width, height);
}

}  // namespace engine
