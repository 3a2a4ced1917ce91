/*
 * Shows a menu item through up to three image nodes, held as its children, with at most one
 * visible at a time. The image setters go through replaceImage(), and the overrides for enabling
 * and pressing first let MenuItem store its flag; both ways lead to updateImages(), which picks
 * the image from those flags.
 */
#include "engine/ui/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    MenuItemSprite* item = makeAutoreleased<MenuItemSprite>();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite::MenuItemSprite() = default;

// The slot is a reference to one of the image fields, so assigning it changes the item itself.
// Setting the same image again returns early, before it would be removed and added back.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2());
        image->setPosition(Vec2());
        addChild(image);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // The content size also sets the area that reacts to touches, through the bounding box.
    // Clearing the normal image keeps the last size.
    if (normal_) setContentSize(normal_->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selected_, image);
}
void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

// Being disabled outranks being pressed: a disabled item shows its disabled image, or the normal
// one if it has none, even while selected. Without a fitting image or a normal one, nothing is
// shown.
void MenuItemSprite::updateImages() {
    Node* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selected_)
        shown = selected_;
    for (Node* image : {normal_, selected_, disabled_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::describeState(NodeState& state) const {
    MenuItem::describeState(state);
    Node* shown = nullptr;
    for (Node* image : {normal_, selected_, disabled_})
        if (image && image->isVisible()) shown = image;
    if (shown) {
        // Uses a separate state so that only the frame is taken from the image, and its other
        // values do not overwrite the item's own.
        NodeState imageState;
        shown->describeState(imageState);
        state.frame = imageState.frame;
    }
}

}  // namespace engine
