#pragma once

#include <functional>
#include <string>

namespace engine {

// Writes one formatted line to stderr (the newline is added). Safe from any thread.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Tests capture log lines here; an empty function restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace engine
