/*
 * Gives a fuzz harness a scratch file or folder whose path is made of the caller's stem and the
 * process id. Writing replaces the old content, so one object serves many inputs, and the
 * destructors delete what is on disk.
 */
#include "tests/fuzz/FuzzFile.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Memory-backed where the system has it: the readers run once per input, thousands of times a second.
std::filesystem::path scratchFolder() {
    std::error_code error;
    // With the error code, a system without this folder gives false instead of an exception.
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}  // namespace

// The process id keeps parallel fuzzers apart; within one process, each object needs its own stem.
FuzzFile::FuzzFile(const std::string& stem)
    : path_((scratchFolder() / (stem + "-" + std::to_string(getpid()))).string()) {}

FuzzFile::~FuzzFile() {
    std::remove(path_.c_str());
}

void FuzzFile::write(const char* data, size_t size) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

FuzzFolder::FuzzFolder(const std::string& stem)
    : path_((scratchFolder() / (stem + "-" + std::to_string(getpid()))).string() + "/") {
    std::error_code error;
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(path_, error);
    std::filesystem::create_directories(path_, error);
}

FuzzFolder::~FuzzFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

void FuzzFolder::write(const std::string& name, const char* data, size_t size) const {
    std::ofstream out(path_ + name, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}
