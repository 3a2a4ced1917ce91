/*
 * Runs the artgen binary through the shell and reads back what it wrote, so that tests can compare
 * files on disk with each other. The text and picture readers go through bytes(), which loads a
 * whole file into a string, while csv() leaves the parsing to CsvTable. A file that cannot be
 * opened shows up as an empty result and not as an exception, so callers notice it through a
 * failed size, count or content check.
 */
#include "GeneratedContent.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/CsvTable.h"
#include "engine/svc/Plist.h"
#include "tools/artgen/ContentData.h"

std::string GeneratedContent::generate(const std::string& outDir) {
    const std::string src = BIRDS_SOURCE_DIR;
    const std::string cmd = std::string(ARTGEN_BINARY) + " --out " + outDir + " --master " + src +
                            "/content/master --resources " + src + "/content/resources --art " + src +
                            "/content/art > " + outDir + "/artgen.log 2>&1";
    // The shell opens the log inside outDir before artgen starts, so the folder must already
    // exist. On failure the log text becomes part of the returned error.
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
    // Splits on line feeds only and drops empty lines, so a trailing newline adds no entry.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

bool GeneratedContent::pngSize(const std::string& path, int& w, int& h) {
    const std::string b = bytes(path);
    // A PNG starts with an 8-byte signature, then the IHDR chunk's length and name, then width at
    // byte 16 and height at byte 20, both big-endian. That makes 24 bytes the least that can be
    // read; w and h stay untouched on failure.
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
    const auto plist = engine::parsePlist(bytes(plistPath));
    // An unreadable plist gives an atlas with no frames, which callers detect by looking for
    // frames.
    if (!plist) return atlas;
    const auto pair = [](const engine::PlistValue* v, int& a, int& b) {
        if (v) std::sscanf(v->asString().c_str(), "{%d,%d}", &a, &b);
    };
    if (const auto* frames = plist->get("frames"))
        for (const auto& [name, frame] : frames->asDict()) {
            FrameRect f;
            // A text like "{{1,2},{30,20}}" gives x 1, y 2, w 30, h 20; fields that do not parse
            // keep their zeros.
            if (const auto* r = frame.get("frame"))
                std::sscanf(r->asString().c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h);
            pair(frame.get("sourceSize"), f.sourceW, f.sourceH);
            atlas.frames[name] = f;
        }
    if (const auto* metadata = plist->get("metadata")) {
        if (const auto* texture = metadata->get("textureFileName")) atlas.texture = texture->asString();
        pair(metadata->get("size"), atlas.width, atlas.height);
    }
    return atlas;
}
