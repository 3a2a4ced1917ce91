/*
 * Builds two separate indexes: names found in the picture folders and their atlases, and sizes
 * read from a list. load() fills both, and one can hold a name the other lacks, so callers test
 * has() and size() apart. Problems go to the Report, and reading carries on where it can.
 */
#include "tools/contentcheck/PictureSet.h"

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "tools/contentcheck/Fields.h"

namespace contentcheck {
void PictureSet::add(const std::string& name, PictureSize size) {
    names_.insert(name);
    sizes_[name] = size;
}

std::optional<PictureSize> PictureSet::size(const std::string& name) const {
    const auto it = sizes_.find(name);
    if (it == sizes_.end()) return std::nullopt;
    return it->second;
}

// Adds frame names only; their sizes still have to come from the size list.
void PictureSet::addAtlasFrames(const std::string& path, Report& report) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        report.fail(path, 0, "atlas property list does not parse");
        return;
    }
    const auto root = doc.child("plist").child("dict");
    for (auto key = root.child("key"); key; key = key.next_sibling("key")) {
        if (std::string(key.text().get()) != "frames") continue;
        // A property list stores each key's value as the element after it, so the frames are in
        // the dict that follows the "frames" key.
        const auto frames = key.next_sibling("dict");
        for (auto frame = frames.child("key"); frame; frame = frame.next_sibling("key"))
            names_.insert(frame.text().get());
    }
}

bool PictureSet::load(const std::vector<std::string>& dirs, const std::string& sizesFile, Report& report) {
    namespace fs = std::filesystem;
    bool ok = true;
    for (const auto& dir : dirs) {
        std::error_code error;
        // The error_code overload returns false instead of throwing.
        if (!fs::is_directory(dir, error)) {
            report.fail(dir, 0, "picture folder is missing");
            ok = false;
            continue;
        }
        for (const auto& entry : fs::directory_iterator(dir, error)) {
            const auto name = entry.path().filename().string();
            const auto ext = entry.path().extension().string();
            if (ext == ".png") names_.insert(name);
            if (ext == ".plist") addAtlasFrames(entry.path().string(), report);
        }
    }
    // Binary mode keeps carriage returns as they are, for the loop below to turn into newlines.
    std::ifstream in(sizesFile, std::ios::binary);
    if (!in) {
        report.fail(sizesFile, 0, "picture size list is missing or unreadable");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The art manifest is a plain list; accept either line end.
    std::string lines = text.str();
    for (auto& c : lines)
        if (c == '\r') c = '\n';
    int line = 0;
    for (const auto& entry : fields::split(lines, '\n')) {
        ++line;
        if (line == 1 || entry.empty()) continue;
        const auto cells = fields::split(entry, ',');
        const auto w = cells.size() >= 3 ? fields::real(cells[1]) : std::nullopt;
        const auto h = cells.size() >= 3 ? fields::real(cells[2]) : std::nullopt;
        if (!w || !h) {
            report.fail(sizesFile, line, "expected name,width_points,height_points");
            ok = false;
            continue;
        }
        // A name listed twice keeps its last size.
        sizes_[cells[0]] = {*w, *h};
    }
    return ok;
}

}  // namespace contentcheck
