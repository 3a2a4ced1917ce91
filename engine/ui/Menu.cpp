/*
 * Routes touches and the Enter key to the items of a menu, and can lay its children out in a row
 * or column. The state shared by the handlers is pressed_: a touch sets it to the item it began
 * on, moves switch that item's pressed look, and release or cancelling clears it. While it is set,
 * a second touch and the Enter key are both refused. The listeners are registered in onEnter() and
 * removed in onExit(), which also cancels a press in progress.
 */
#include "engine/ui/Menu.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyCode.h"

namespace engine {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = makeAutoreleased<Menu>();
    for (MenuItem* item : items) menu->addChild(item);
    return menu;
}

Menu::Menu() {
    Size visible = Director::instance().getVisibleSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(visible);
    setPosition(Vec2(visible.width / 2, visible.height / 2));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

// Disabling the menu during a press also forgets the pressed item, so the release that follows
// activates nothing.
void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && pressed_) {
        pressed_->unselected();
        pressed_ = nullptr;
    }
}

void Menu::onEnter() {
    Node::onEnter();
    // The listeners are already registered; adding a second pair would handle each touch and key
    // twice.
    if (listener_) return;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    listener_ = listener;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event* event) {
        if (code != KeyCode::Enter) return;
        MenuItem* item = activeDefault();
        if (!item) return;
        // Stopped before activate(), whose callback may run arbitrary code. Without an active
        // default item the event is left to go on to other listeners.
        event->stopPropagation();
        item->activate();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    keys_ = keys;
}

MenuItem* Menu::activeDefault() const {
    if (!defaultItem_ || !enabled_ || pressed_) return nullptr;
    bool child = false;
    // Only compares pointers, so defaultItem_ is not dereferenced until it is known to be among
    // the current children; an item removed from the menu fails here.
    for (Node* node : getChildren()) child = child || node == defaultItem_;
    if (!child || !defaultItem_->isEnabled() || !defaultItem_->isVisible()) return nullptr;
    // Starts at the menu itself and goes up to the root, since a hidden ancestor hides the menu as
    // well.
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return nullptr;
    return defaultItem_;
}

void Menu::onExit() {
    if (listener_) {
        getEventDispatcher()->removeEventListener(listener_);
        listener_ = nullptr;
    }
    if (keys_) {
        getEventDispatcher()->removeEventListener(keys_);
        keys_ = nullptr;
    }
    onTouchCancelled();
    Node::onExit();
}

// Goes through the sorted children backwards, so where items overlap the last in that order wins.
// Hidden or disabled items and children that are not menu items are passed over, and an item
// beneath them can take the touch.
MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    const auto& children = sortedChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->worldRect().containsPoint(worldPoint))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!enabled_ || pressed_) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    pressed_ = itemAt(touch->getLocation());
    if (!pressed_) return false;
    pressed_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!pressed_) return;
    bool inside = pressed_->worldRect().containsPoint(touch->getLocation());
    // Calls the item only when the finger crosses its edge, not on each move. Sliding back in
    // restores the pressed look, and the release can then still activate the item.
    if (inside && !pressed_->isSelected()) pressed_->selected();
    if (!inside && pressed_->isSelected()) pressed_->unselected();
}

void Menu::onTouchEnded(Touch* touch) {
    MenuItem* item = pressed_;
    // Cleared before the callback runs, so a callback that disables the menu or takes it off the
    // scene finds no press left to cancel.
    pressed_ = nullptr;
    if (!item) return;
    item->unselected();
    // Checked again at release, because the menu or item may have been disabled, or the item moved
    // out of this menu, since the touch began.
    if (enabled_ && item->getParent() == this && item->isEnabled() &&
        item->worldRect().containsPoint(touch->getLocation()))
        item->activate();
}

void Menu::onTouchCancelled() {
    if (pressed_) pressed_->unselected();
    pressed_ = nullptr;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starts one padding short because the loop adds one for each child, while n children have n -
    // 1 gaps. Two items 20 high with padding 5 give -5 + 25 + 25 = 45, so y starts at 22.5 and
    // their positions are 12.5 and -12.5. These are centres, which fits the middle anchor that
    // MenuItem sets.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // The same sum along x, from left to right: widths 30 and 10 with padding 5 total 45, so x
    // starts at -22.5 and the positions are -7.5 and 17.5.
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

void Menu::describeState(NodeState& state) const {
    state.enabled = enabled_;
}

}  // namespace engine
