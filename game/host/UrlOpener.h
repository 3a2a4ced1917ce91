#pragma once

#include <functional>
#include <string>

// Opens web pages in the desktop's browser. The program (xdg-open) is started directly, never
// through a shell, and only for plain http or https addresses.
class UrlOpener {
public:
    // True when the program was started. `onFailed` runs on the main thread when the page could not
    // be shown: the program could not start, or it ended with a failure (no browser configured).
    static bool open(const std::string& url, std::function<void()> onFailed = {});
    // http:// or https:// (any letter case), something after it, and no blanks or control bytes.
    static bool isWebAddress(const std::string& url);
    // The program to start; empty turns opening off (headless runs), leaving one log line per request.
    static void setProgram(const std::string& program);
};
