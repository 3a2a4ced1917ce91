#include "server/RequestLog.h"

#include <cstdio>
#include <ctime>

#include "server/GameCalendar.h"

namespace RequestLog {

namespace {

// Length of the well-formed UTF-8 sequence at s[i] (2..4), or 0.
size_t utf8Length(std::string_view s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    auto c1 = static_cast<unsigned char>(s[i + 1]);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
        (c == 0xF4 && c1 >= 0x90))
        return 0;
    // U+0080..U+009F are the C1 controls.
    if (c == 0xC2 && c1 <= 0x9F) return 0;
    return len;
}

}  // namespace

std::string escaped(std::string_view text, size_t maxBytes) {
    text = text.substr(0, maxBytes);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? (c < 0x20 || c == 0x7F || c == '\\' ? 0 : 1) : utf8Length(text, i);
        if (len == 0) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
            ++i;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
    }
    return out;
}

void write(const std::string& peer, std::string_view method, std::string_view path, int status, size_t bytes,
           const char* note) {
    // The time text changes once a second; formatting it takes a process-wide time zone lock.
    thread_local std::time_t shown = -1;
    thread_local std::string when;
    std::time_t now = std::time(nullptr);
    if (now != shown) {
        when = GameCalendar::utcText(now);
        shown = now;
    }
    std::string m = escaped(method, 16);
    std::string p = escaped(path, 200);
    // Only the path: bodies carry owner keys and the query string carries nothing of use. One printf is
    // one line: stdio locks the stream for the call.
    std::printf("%s %s %s %s %d %zu%s%s\n", when.c_str(), peer.c_str(), m.c_str(), p.c_str(), status, bytes,
                note ? " " : "", note ? note : "");
}

}  // namespace RequestLog
