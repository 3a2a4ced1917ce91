// Where typed text goes: the focused text box registers itself. The window backend and the test
// driver deliver text here. Main thread only.
#pragma once

#include <string>

namespace engine {

class TextInputReceiver {
public:
    virtual ~TextInputReceiver();
    virtual void insertText(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
    // The return key ("done").
    virtual void finishInput() = 0;

    // nullptr when no text box has the focus.
    static TextInputReceiver* focused();
    static void setFocused(TextInputReceiver* receiver);
};

}  // namespace engine
