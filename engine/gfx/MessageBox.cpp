/*
 * Offers a message to the installed hook first; if there is none, or it returns false, the text
 * goes to the log and then to the desktop window as a dialog.
 */
#include "engine/gfx/MessageBox.h"

#include "engine/backend/DesktopWindow.h"
#include "engine/svc/Log.h"

namespace engine {
namespace {
MessageBoxHook& hook() {
    static MessageBoxHook h;
    return h;
}
}  // namespace

void setMessageBoxHook(MessageBoxHook h) {
    hook() = std::move(h);
}

void MessageBox(const std::string& message, const std::string& title) {
    // A copy: the hook may replace itself.
    if (MessageBoxHook h = hook(); h && h(message, title)) return;
    log("message box [%s] %s", title.c_str(), message.c_str());
    DesktopWindow::showMessage(title, message);
}

}  // namespace engine
