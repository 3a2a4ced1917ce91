// The message box: a small dialog where the platform can show one, a log line otherwise. The host may
// take certain titles as commands instead (opening a page, showing an advert). Main thread only.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Returns true when it took the message, so that no dialog appears.
using MessageBoxHook = std::function<bool(const std::string& message, const std::string& title)>;
void setMessageBoxHook(MessageBoxHook hook);

// How the platform shows a dialog; true when it did. The desktop window sets one while it is open.
using MessageBoxPresenter = std::function<bool(const std::string& title, const std::string& message)>;
void setMessageBoxPresenter(MessageBoxPresenter presenter);

void MessageBox(const std::string& message, const std::string& title);

}  // namespace engine
