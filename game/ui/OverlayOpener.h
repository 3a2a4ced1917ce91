#pragma once

namespace engine {
class Node;
}
class CounterBar;

// The screen an overlay was opened from: the map or a stage. An overlay keeps the reference it was
// created with and reaches its opener's counters, badges, menu bar and tutorial only through it.
// Main thread only.
class OverlayOpener {
public:
    virtual ~OverlayOpener() = default;

    // Stores (when asked) and animates the balances of feathers and eggs.
    virtual void pointChange(int feathers, int eggs, bool store, float delay) = 0;
    virtual void refreshBadgeLabel() = 0;
    // Releases the menu bar's sections after an overlay closed.
    virtual void refreshMenuBtn() = 0;
    // The screen's own tutorial dispatcher: what follows a tapped step.
    virtual void tutorialView(int step) = 0;
    // Opens the tutorial overlay directly on that page.
    virtual void showTutorialPage(int no) = 0;
    // The head bar's counters; null while the screen has none.
    virtual CounterBar* counterBar() = 0;
    // The layer overlays are added to.
    virtual engine::Node& screen() = 0;
    virtual bool isMapScreen() const = 0;
};
