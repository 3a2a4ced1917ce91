/*
 * Turns printf-style calls into text and routes it to the sink, the log file or stderr. log() and
 * logWarning() format on the caller's thread without the lock, then emit() picks the outputs under
 * the mutex of the one shared LogState. File lines pass through writeToFile(), which rotates first
 * and then counts the bytes it wrote.
 */
#include "engine/svc/Log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogSink sink;
    std::FILE* file = nullptr;
    std::string path;
    size_t maxBytes = 0;
    size_t written = 0;
    bool verbose = false;
};

LogState& state() {
    static LogState s;
    return s;
}

// The first vsnprintf only measures and uses up its argument list, so it gets a copy. For "%d"
// with 42 it returns 2; the buffer takes 3 for the closing null and the string keeps 2.
std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (length <= 0) return "";
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

// Called with the mutex held.
void rotateIfFull(LogState& s) {
    if (s.written < s.maxBytes) return;
    std::fclose(s.file);
    std::rename(s.path.c_str(), (s.path + ".1").c_str());
    s.file = std::fopen(s.path.c_str(), "w");
    s.written = 0;
}

void writeToFile(LogState& s, const std::string& line, bool warning) {
    rotateIfFull(s);
    // Rotation may have failed to reopen the file; emit() then sees the null and uses stderr.
    if (!s.file) return;
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
    std::string text = std::string(stamp, n) + (warning ? "warning: " : "") + line + '\n';
    std::fwrite(text.data(), 1, text.size(), s.file);
    std::fflush(s.file);
    s.written += text.size();
}

void emit(const std::string& line, bool warning) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The sink replaces both outputs and runs with the mutex held, so it must not log itself.
    if (s.sink) {
        s.sink(line);
        return;
    }
    if (s.file) writeToFile(s, line, warning);
    if (!s.file || warning || s.verbose) {
        std::string text = line + '\n';
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = format(fmt, args);
    va_end(args);
    emit(line, false);
}

void logWarning(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = format(fmt, args);
    va_end(args);
    emit(line, true);
}

bool openLogFile(const std::string& path, size_t maxBytes) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Renamed before the open, since mode "w" would empty the last run's file; a missing file just
    // makes the rename fail.
    std::rename(path.c_str(), (path + ".1").c_str());
    s.file = std::fopen(path.c_str(), "w");
    s.path = path;
    s.maxBytes = maxBytes;
    s.written = 0;
    return s.file != nullptr;
}

void closeLogFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void setLogVerbose(bool verbose) {
    std::lock_guard lock(state().mutex);
    state().verbose = verbose;
}

bool logVerbose() {
    std::lock_guard lock(state().mutex);
    return state().verbose;
}

void setLogSink(LogSink sink) {
    std::lock_guard lock(state().mutex);
    state().sink = std::move(sink);
}

}  // namespace engine
