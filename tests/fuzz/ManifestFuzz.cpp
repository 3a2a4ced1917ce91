// The server's manifest reader. The input is "manifest.csv", optionally followed by a NUL and the
// folder's "stage.csv"; the folder holds a few data files and pictures. The download list names only
// safe, present, distinct files, and a manifest written back from it reads to the same list.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "server/ContentCatalog.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFile.h"

namespace {

class ContentFolder {
public:
    ContentFolder() : folder_("birds-fuzz-manifest") {
        std::filesystem::create_directories(folder_.path() + "dl/hd");
        for (const char* name :
             {"dl/food.csv", "dl/level.csv", "dl/hd/bird1.png", "dl/hd/bird.plist", "dl/hd/.hidden"})
            folder_.write(name, "x\r", 2);
    }
    const std::string& dir() const { return folder_.path(); }
    void write(const std::string& name, const std::string& bytes) const {
        folder_.write(name, bytes.data(), bytes.size());
    }

private:
    FuzzFolder folder_;
};

// The download list back as a manifest: a header line, then "fileno,name,type,ver" per group.
std::string manifestOf(const std::vector<std::string>& fields) {
    std::string out = "fileno,name,type,ver\n";
    for (size_t i = 0; i + 4 < fields.size(); i += 5)
        out += fields[i + 1] + ',' + fields[i + 2] + ',' + fields[i + 3] + ',' + fields[i + 4] + '\n';
    return out;
}

std::vector<std::string> fieldsOf(const std::string& list) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(list.substr(start, comma - start));
    fields.push_back(list.substr(start));
    return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ContentFolder folder;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    folder.write("manifest.csv", input.substr(0, nul));
    folder.write("dl/stage.csv", nul == std::string::npos ? std::string() : input.substr(nul + 1));
    const ContentCatalog catalog = ContentCatalog::load(folder.dir());
    for (const auto& stage : catalog.eventStages())
        FUZZ_CHECK(stage.area >= 1 && stage.area <= 6 && stage.stage >= 1);
    const std::string& list = catalog.downloadList();
    if (list == "0") return 0;
    const std::vector<std::string> fields = fieldsOf(list);
    FUZZ_CHECK(fields.size() % 5 == 0);
    std::set<std::string> filenos;
    for (size_t i = 0; i < fields.size(); i += 5) {
        FUZZ_CHECK(fields[i] == std::to_string(i / 5));
        FUZZ_CHECK(filenos.insert(fields[i + 1]).second);
        FUZZ_CHECK(ContentCatalog::isSafeName(fields[i + 2]));
        FUZZ_CHECK(fields[i + 3] == "1" || fields[i + 3] == "2" || fields[i + 3] == "3");
        FUZZ_CHECK(catalog.listedFilePath(fields[i + 3] != "3", fields[i + 2]).has_value());
    }
    folder.write("manifest.csv", manifestOf(fields));
    FUZZ_CHECK(ContentCatalog::load(folder.dir()).downloadList() == list);
    return 0;
}
