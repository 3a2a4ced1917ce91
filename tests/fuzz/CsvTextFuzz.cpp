// The text reader of the master and resource files.
#include <cstdint>
#include <string>

#include "game/data/CsvText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CsvText::rows(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
