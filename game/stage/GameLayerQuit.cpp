// The back key's quit confirmation.
#include "engine/core/Director.h"
#include "game/stage/GameLayer.h"
#include "game/ui/QuitDialog.h"

void GameLayer::viewQuitPopup() {
    if (!quitPopupLife_.expired()) return;
    quitPopup_ = QuitDialog::add(*this, [this](engine::Ref* sender) { onKeyReleasedYes(sender); });
    quitPopupLife_ = quitPopup_->lifeToken();
}

void GameLayer::onKeyReleasedYes(engine::Ref* sender) {
    bool yes = QuitDialog::answer(sender);
    if (!quitPopupLife_.expired()) quitPopup_->removeFromParentAndCleanup(true);
    quitPopup_ = nullptr;
    quitPopupLife_.reset();
    if (!isOverlayOpen()) refreshMenuBtn();
    if (yes) engine::Director::instance().end();
}

bool GameLayer::isOverlayOpen() const {
    for (engine::Node* child : getChildren()) {
        int tag = child->getTag();
        if (tag == kModalTag || (tag >= kOptionTag && tag <= kBookTag) || tag == kAfterCatchTag) return true;
    }
    return false;
}
