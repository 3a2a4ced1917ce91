#include "tools/contentcheck/Report.h"

#include <cstdio>

namespace contentcheck {

void Report::fail(const std::string& file, int line, const std::string& message) {
    ++failures_;
    if (line > 0)
        std::printf("%s:%d: %s\n", file.c_str(), line, message.c_str());
    else
        std::printf("%s: %s\n", file.c_str(), message.c_str());
}

}  // namespace contentcheck
