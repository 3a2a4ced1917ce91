#pragma once
#include <string>

// A scratch file of this process for readers that take a path; removed with the object.
class FuzzFile {
public:
    explicit FuzzFile(const std::string& stem);
    ~FuzzFile();
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;
    const std::string& path() const { return path_; }
    void write(const char* data, size_t size) const;

private:
    std::string path_;
};

// A scratch folder of this process for readers that take a folder; removed with everything in it.
class FuzzFolder {
public:
    explicit FuzzFolder(const std::string& stem);
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;
    // Ends with '/'.
    const std::string& path() const { return path_; }
    void write(const std::string& name, const char* data, size_t size) const;

private:
    std::string path_;
};
