#pragma once

#include <string>

// The desktop stand-in for sharing to a social app: the picture and the text are saved side by side
// in the "shares" folder of the data folder, under one new name per share.
class ShareFolder {
public:
    // Returns the saved picture's path, or "" (one log line) when the picture is missing or nothing
    // could be written.
    static std::string save(const std::string& text, const std::string& app, const std::string& picturePath);
    static std::string folder();
};
