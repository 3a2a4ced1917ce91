/*
 * Builds a request body by appending pairs in the order of the calls. Keys and integers go in as
 * they are; only text values are encoded.
 */
#include "game/net/FormBody.h"

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

FormBody& FormBody::integer(const std::string& key, long long value) {
    body_ += '&' + key + '=' + std::to_string(value);
    return *this;
}

FormBody& FormBody::text(const std::string& key, const std::string& value) {
    body_ += '&' + key + '=' + percentEncode(value);
    return *this;
}

std::string FormBody::percentEncode(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Unsigned, so that a byte from 0x80 up still shifts to a table index of 0 to 15: 0xE3 becomes
    // "%E3".
    for (unsigned char c : value) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}
