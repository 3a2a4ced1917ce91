/*
 * Keeps one shared pointer to the receiver that has the focus, without owning it.
 */
#include "engine/ui/TextInputReceiver.h"

namespace engine {

namespace {
TextInputReceiver* focusedReceiver = nullptr;
}

TextInputReceiver::~TextInputReceiver() {
    // Focus that has already moved to another receiver must survive this one's end.
    if (focusedReceiver == this) focusedReceiver = nullptr;
}

TextInputReceiver* TextInputReceiver::focused() {
    return focusedReceiver;
}

void TextInputReceiver::setFocused(TextInputReceiver* receiver) {
    focusedReceiver = receiver;
}

}  // namespace engine
