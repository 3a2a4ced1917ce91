// The message box: a small dialog on the desktop, a log line when there is no window. The host may
// take certain titles as commands instead (opening a page, showing an advert). Main thread only.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Returns true when it took the message, so that no dialog appears.
using MessageBoxHook = std::function<bool(const std::string& message, const std::string& title)>;
void setMessageBoxHook(MessageBoxHook hook);

void MessageBox(const std::string& message, const std::string& title);

}  // namespace engine
