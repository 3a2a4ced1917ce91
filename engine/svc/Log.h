#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

// Writes one formatted line (the newline is added). Safe from any thread.
// Without a log file every line goes to stderr. With one, every line goes to the file and stderr
// shows only warnings, unless verbose.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A line the person running the program should see even when the log is quiet.
void logWarning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Sends the log to a new file at `path`; the last run's file becomes "<path>.1". When the file reaches
// `maxBytes` it too becomes "<path>.1" and a new one starts, so the log never takes more than twice
// that. False when the file cannot be opened; the log then stays on stderr.
bool openLogFile(const std::string& path, size_t maxBytes);
void closeLogFile();
// Every line on stderr too, not only warnings.
void setLogVerbose(bool verbose);
bool logVerbose();

// Tests capture log lines here; an empty function restores the outputs above.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace engine
