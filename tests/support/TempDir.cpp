/*
 * Makes a uniquely named folder, reads and writes files by paths relative to it, and deletes it on
 * destruction.
 */
#include "TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards; on failure
    // path_ stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data()))
        path_ = pattern + "/";
    else
        ADD_FAILURE() << "cannot make a temporary folder " << pattern;
}

TempDir::~TempDir() {
    // Passing an error_code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& relative, const std::string& bytes) const {
    std::string path = file(relative);
    writeFile(path, bytes);
    return path;
}

std::string TempDir::read(const std::string& relative) const {
    std::ifstream in(file(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the return.
    std::ofstream(path, std::ios::binary) << bytes;
}
