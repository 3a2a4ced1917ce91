#pragma once

#include <string>

namespace contentcheck {

// Prints each broken rule as "file:line: message" and counts them.
class Report {
public:
    // line 0 means the rule concerns the file as a whole.
    void fail(const std::string& file, int line, const std::string& message);
    int failures() const { return failures_; }

private:
    int failures_ = 0;
};

}  // namespace contentcheck
