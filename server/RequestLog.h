#pragma once

#include <string>
#include <string_view>

// The one log line of a request on standard output.
namespace RequestLog {

// Control bytes (C0, DEL, C1 in UTF-8 or raw), bytes that are not UTF-8 and the backslash come out as
// \xNN, so a logged path can neither break the line nor drive a terminal. At most `maxBytes` are taken.
std::string escaped(std::string_view text, size_t maxBytes);

// "<UTC time> <address> <method> <path> <status> <body bytes>[ <note>]".
void write(const std::string& peer, std::string_view method, std::string_view path, int status, size_t bytes,
           const char* note = nullptr);

}  // namespace RequestLog
