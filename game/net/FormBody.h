#pragma once

#include <string>

// The body of a request to the game server: "&key=value&key=value...". Integers go in decimal;
// texts are percent-encoded byte by byte, except the unreserved ASCII letters, digits and "-._~", so
// plain alphanumeric values keep their byte form and no value can end or split a pair.
class FormBody {
public:
    FormBody& integer(const std::string& key, long long value);
    FormBody& text(const std::string& key, const std::string& value);
    const std::string& str() const { return body_; }

    static std::string percentEncode(const std::string& value);

private:
    std::string body_;
};
