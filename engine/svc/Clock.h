#pragma once

#include <ctime>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

// The one wall clock of the process. Tests fix it and step it; nothing else reads the system time.
// Safe from any thread.
class Clock {
public:
    static Clock& instance();

    // UTC epoch seconds.
    std::time_t now() const;
    // UTC epoch seconds with fractions.
    double nowPrecise() const;

    // A fixed clock stands still until step() moves it.
    void fixAt(std::time_t utc);
    // "YYYY-MM-DD HH:MM:SS" in the process time zone; false (clock untouched) when unreadable.
    bool fixAtLocal(const std::string& localDate);
    // Moves the clock by the given seconds; on a running clock this shifts it against the system time.
    void step(double seconds);
    // Back to the system time without offset.
    void release();
    bool isFixed() const;

    // Calendar conversions; local uses the process time zone (TZ).
    static std::tm local(std::time_t t);
    static std::tm utc(std::time_t t);
    // Reads "YYYY-MM-DD HH:MM:SS" as local time.
    static std::optional<std::time_t> parseLocal(const std::string& localDate);

private:
    Clock() = default;

    mutable std::mutex mutex_;
    bool fixed_ = false;
    double fixedAt_ = 0;
    double offset_ = 0;
};

}  // namespace engine
