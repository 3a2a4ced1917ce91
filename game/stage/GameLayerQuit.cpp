// The back key's quit confirmation.
#include "game/stage/GameLayer.h"
#include "game/ui/ExitDialog.h"

// Opens the quit dialog and passes its answer on, keeping a life token so that an answer arriving
// after the dialog has gone does nothing.
void GameLayer::viewQuitPopup() {
    auto* dialog =
        ExitDialog::open(*this, kModalTag, [this](engine::Ref* sender) { onKeyReleasedYes(sender); });
    if (!dialog) return;
    quitPopup_ = dialog;
    quitPopupLife_ = dialog->lifeToken();
}

void GameLayer::onKeyReleasedYes(engine::Ref* sender) {
    if (quitPopupLife_.expired()) return;
    quitPopup_->onKeyReleasedYes(sender);
    quitPopup_ = nullptr;
    quitPopupLife_.reset();
    if (!isOverlayOpen()) refreshMenuBtn();
}

bool GameLayer::isOverlayOpen() const {
    for (engine::Node* child : getChildren()) {
        int tag = child->getTag();
        // Both ends of the range count, so a tag between kOptionTag and kBookTag is an overlay
        // too.
        if (tag == kModalTag || (tag >= kOptionTag && tag <= kBookTag) || tag == kAfterCatchTag) return true;
    }
    return false;
}
