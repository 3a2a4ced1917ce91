#pragma once

namespace engine {
class Node;
}

// The red count badges over a menu bar, the same on the map and on a stage: the bird book's button
// (index 2) counts the caught kinds not yet opened in the book, the gacha's button (index 3) the
// day's free turn and the unseen machine. Badge i is "badge.png" (tag kTagBase + i, z kZ) at
// (60 i + 55, 60), or y 110 on the tall screen. Main thread only.
class MenuBadges {
public:
    static constexpr int kTagBase = 3800;
    static constexpr int kZ = 1300;
    static constexpr int kBookIndex = 2;
    static constexpr int kGachaIndex = 3;
    static constexpr int kButtons = 5;

    // Caught kinds of the bird table whose book entry has not been opened, counted over the kinds'
    // own numbers (the event birds' numbers lie beyond the table's length).
    static int newBookKinds();
    // 0 until a bird has been caught; otherwise the day's gacha check, plus 1 while the machine has
    // never been opened. The day check also counts the login day, so it runs on every call.
    static int gachaCount();

    // Draws the badges whose count is above 0.
    static void setBadge(engine::Node& screen, bool tallScreen);
    // One badge with its count; it bounces when the count differs from the one last shown, which is
    // then stored.
    static void setBadgeLabel(engine::Node& screen, int index, int count, bool tallScreen);
    static void delBadgeLabel(engine::Node& screen, int index);
    // Removes every badge and draws them again from the current counts.
    static void refresh(engine::Node& screen, bool tallScreen);
};
