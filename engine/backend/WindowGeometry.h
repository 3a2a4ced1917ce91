// Where the desktop window opens and how large. Pure: no SDL, so it is tested without a display.
#pragma once

#include <vector>

#include "engine/core/Types.h"

namespace engine {

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool valid() const { return width > 0 && height > 0; }
};

// The largest whole scale, at least 1, at which a window of `design` fits `usable`.
int fittingScale(const Size& design, int usableWidth, int usableHeight);

// An asked scale (above 0) wins, centred on the first display; then the geometry the player left the
// window at, when it still lies on a display; then the fitting whole scale, centred. `displays` are
// the usable areas of the displays (the first one is the primary); none means a 1 x design window.
WindowGeometry chooseGeometry(const Size& design, float askedScale, const WindowGeometry& remembered,
                              const std::vector<WindowGeometry>& displays);

}  // namespace engine
