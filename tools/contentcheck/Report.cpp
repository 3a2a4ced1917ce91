/*
 * Formats a broken rule as one line of text, prints it if echo is on, and stores it either way.
 */
#include "tools/contentcheck/Report.h"

#include <cstdio>
#include <string>
#include <utility>

namespace contentcheck {

void Report::fail(const std::string& file, int line, const std::string& message) {
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line);
    text += ": " + message;
    if (echo_) std::printf("%s\n", text.c_str());
    messages_.push_back(std::move(text));
}

}  // namespace contentcheck
