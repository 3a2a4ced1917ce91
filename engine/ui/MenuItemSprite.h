// A menu item shown by one of three images: normal, selected (while pressed) and disabled. The
// images become children of the item; its content size is the normal image's. Colour and opacity
// cascade to the images. Main thread only.
#pragma once

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    // `selected` and `disabled` may be nullptr (the normal image stands in).
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    void describeState(NodeState& state) const override;

    MenuItemSprite();

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImages();
    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine
