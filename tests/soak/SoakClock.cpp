#include "tests/soak/SoakClock.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "server/GameCalendar.h"

void writeGameTime(const std::string& file, std::time_t utc) {
    // Written beside and renamed, so a reader never sees half a number.
    const std::string next = file + ".next";
    {
        std::ofstream out(next, std::ios::trunc);
        out << static_cast<long long>(utc) << "\n";
    }
    std::error_code ignored;
    std::filesystem::rename(next, file, ignored);
}

std::time_t readGameTime(const std::string& file) {
    std::ifstream in(file);
    long long utc = 0;
    return in >> utc ? static_cast<std::time_t>(utc) : 0;
}

std::string timeAnswerAt(const std::string& body, std::time_t utc) {
    int weather = 0;
    // A refusal ("-9999") has no comma and stays a refusal.
    if (utc <= 0 || body.find(',') == std::string::npos || std::sscanf(body.c_str(), "%d,", &weather) != 1)
        return body;
    return std::to_string(weather) + ',' + GameCalendar::utcText(utc);
}
