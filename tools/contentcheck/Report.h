#pragma once

#include <string>
#include <vector>

namespace contentcheck {

// Prints each broken rule as "file:line: message" and keeps the messages.
class Report {
public:
    // line 0 means the rule concerns the file as a whole.
    void fail(const std::string& file, int line, const std::string& message);
    int failures() const { return static_cast<int>(messages_.size()); }
    const std::vector<std::string>& messages() const { return messages_; }
    // Tests read the messages instead of the printout.
    void setEcho(bool echo) { echo_ = echo; }

private:
    std::vector<std::string> messages_;
    bool echo_ = true;
};

}  // namespace contentcheck
