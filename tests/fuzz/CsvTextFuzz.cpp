// The text reader of the master and resource files.
#include <cstdint>
#include <string>

#include "common/CsvTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    common::CsvTable::parse(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
