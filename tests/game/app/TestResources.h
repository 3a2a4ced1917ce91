#pragma once

#include <string>

// A temporary folder tree for one test, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    // Writes a file below the folder (parents made as needed); returns its path.
    std::string write(const std::string& relative, const std::string& bytes) const;

private:
    std::string path_;
};

// A 4 x 4 PNG picture.
std::string tinyPng();
