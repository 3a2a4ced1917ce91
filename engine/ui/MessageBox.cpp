/*
 * Offers each message to the installed hook first; unless the hook takes it, the message is logged
 * and then passed to the presenter, if one is set.
 */
#include "engine/ui/MessageBox.h"

#include "engine/svc/Log.h"

namespace engine {
namespace {

MessageBoxHook& hook() {
    static MessageBoxHook h;
    return h;
}

MessageBoxPresenter& presenter() {
    static MessageBoxPresenter p;
    return p;
}

}  // namespace

void setMessageBoxHook(MessageBoxHook h) {
    hook() = std::move(h);
}

void setMessageBoxPresenter(MessageBoxPresenter p) {
    presenter() = std::move(p);
}

void MessageBox(const std::string& message, const std::string& title) {
    // A copy: the hook may replace itself.
    if (MessageBoxHook h = hook(); h && h(message, title)) return;
    log("message box [%s] %s", title.c_str(), message.c_str());
    // The presenter takes the title first, the hook the message first.
    if (presenter()) presenter()(title, message);
}

}  // namespace engine
