#include "GeneratedContent.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/CsvTable.h"
#include "tools/artgen/ContentData.h"

std::string GeneratedContent::generate(std::string& outDir) {
    char pattern[] = "/tmp/artgen-test-XXXXXX";
    if (!mkdtemp(pattern)) return "cannot make a temporary folder";
    outDir = pattern;
    const std::string src = BIRDS_SOURCE_DIR;
    const std::string cmd = std::string(ARTGEN_BINARY) + " --out " + outDir + " --master " + src +
                            "/content/master --resources " + src + "/content/resources --art " + src +
                            "/content/art > " + outDir + "/artgen.log 2>&1";
    if (std::system(cmd.c_str()) != 0) return "artgen failed: " + bytes(outDir + "/artgen.log");
    return "";
}

std::vector<std::vector<std::string>> GeneratedContent::csv(const std::string& path, char lineEnd) {
    auto table = common::CsvTable::read(path, lineEnd);
    return table ? table->rows : std::vector<std::vector<std::string>>{};
}

std::string GeneratedContent::bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> GeneratedContent::lines(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(bytes(path));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

bool GeneratedContent::pngSize(const std::string& path, int& w, int& h) {
    const std::string b = bytes(path);
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0 || b.compare(12, 4, "IHDR") != 0) return false;
    const auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(b[at]) << 24) | (static_cast<unsigned char>(b[at + 1]) << 16) |
               (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]);
    };
    w = static_cast<int>(be32(16));
    h = static_cast<int>(be32(20));
    return true;
}

AtlasFile GeneratedContent::readAtlas(const std::string& plistPath) {
    AtlasFile atlas;
    atlas.plistPath = plistPath;
    const std::string text = bytes(plistPath);
    static const std::regex frame(
        "<key>([^<]+)</key>\\s*<dict>\\s*<key>frame</"
        "key>\\s*<string>\\{\\{(\\d+),(\\d+)\\},\\{(\\d+),(\\d+)\\}\\}"
        "</string>[\\s\\S]*?<key>sourceSize</key>\\s*<string>\\{(\\d+),(\\d+)\\}</string>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), frame); it != std::sregex_iterator();
         ++it) {
        const auto& m = *it;
        atlas.frames[m[1]] = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                              std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7])};
    }
    std::smatch m;
    static const std::regex texture("<key>textureFileName</key>\\s*<string>([^<]+)</string>");
    if (std::regex_search(text, m, texture)) atlas.texture = m[1];
    static const std::regex size("<key>size</key>\\s*<string>\\{(\\d+),(\\d+)\\}</string>");
    if (std::regex_search(text, m, size)) {
        atlas.width = std::stoi(m[1]);
        atlas.height = std::stoi(m[2]);
    }
    return atlas;
}
