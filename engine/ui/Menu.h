// A group of menu items with one touch listener. A touch that begins on an enabled, visible item is
// swallowed; the item shows its pressed look while the finger stays on it and fires on release inside
// the item the touch started on. Colour and opacity cascade to the items. Main thread only.
//
// Like layers, a menu fills the visible area and ignores its anchor for positioning; items are placed
// relative to the menu's position (the screen centre by default).
//
// A menu may have a default item: the Enter key activates the default item of the frontmost shown,
// enabled menu that has one, and no other listener behind it hears that Enter.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/ui/MenuItem.h"

namespace engine {

class EventListenerKeyboard;
class EventListenerTouchOneByOne;

class Menu : public Node {
public:
    // Menu::create(a, b, c) or with a trailing nullptr.
    template <class... Items>
    static Menu* create(Items... items) {
        std::vector<MenuItem*> list;
        (add(list, items), ...);
        return createWithArray(list);
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Rows / columns centred on the menu's origin, `padding` points between items.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsHorizontallyWithPadding(float padding);

    // `item` must be one of this menu's items; null clears it.
    void setDefaultItem(MenuItem* item) { defaultItem_ = item; }

    void onEnter() override;
    void onExit() override;
    void describeState(NodeState& state) const override;

    Menu();

private:
    static void add(std::vector<MenuItem*>& list, MenuItem* item) {
        if (item) list.push_back(item);
    }
    static void add(std::vector<MenuItem*>&, std::nullptr_t) {}
    MenuItem* itemAt(const Vec2& worldPoint) const;
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();
    // The default item while it is still an enabled, visible item of this shown, enabled menu.
    MenuItem* activeDefault() const;

    bool enabled_ = true;
    MenuItem* pressed_ = nullptr;
    EventListenerTouchOneByOne* listener_ = nullptr;
    EventListenerKeyboard* keys_ = nullptr;
    MenuItem* defaultItem_ = nullptr;
};

}  // namespace engine
