#pragma once

#include <string>

// A fresh folder under the system's temporary folder for one test, removed with everything in it when
// the object goes. A folder that cannot be made fails the test.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "birds-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends with '/'.
    const std::string& path() const { return path_; }
    std::string file(const std::string& relative) const { return path_ + relative; }
    // Writes a whole file below the folder, making its folders first; returns its path.
    std::string write(const std::string& relative, const std::string& bytes) const;
    // The whole file below the folder; "" when there is none.
    std::string read(const std::string& relative) const;

private:
    std::string path_;
};

// Writes a whole file, making its folders first.
void writeFile(const std::string& path, const std::string& bytes);
