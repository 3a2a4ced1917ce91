// The server's form-body parser: every value it hands out is bounded by the limits.
#include <cstdint>
#include <string>

#include "server/FormFields.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FormFields::Limits limits;
    auto form = FormFields::parse(std::string(reinterpret_cast<const char*>(data), size), limits);
    if (!form) return 0;
    for (const char* key : {"owner_no", "owner_key", "nickname", "stage_no", "point", "k"}) {
        if (auto text = form->text(key)) FUZZ_CHECK(text->size() <= limits.maxValueBytes);
        form->integer(key);
    }
    return 0;
}
