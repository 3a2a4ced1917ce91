/*
 * Keeps a stable number and a version for each served file from build to build. The committed
 * table is read into rows, resolveVersions merges them with the current files by name and hash,
 * and its result feeds two CSV texts: the full version table and the manifest, which lists only
 * the files that exist. A change of content is noticed through the hash alone.
 */
#include "tools/artgen/Manifest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "common/Fnv1a.h"
#include "tools/artgen/ContentData.h"

namespace artgen {

std::string contentHash(const std::string& bytes) {
    // Sixteen hex digits and the closing NUL; the zero padding keeps every hash the same length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(common::fnv1a64(bytes)));
    return text;
}

int fileTypeOf(const std::string& name) {
    const auto endsWith = [&](const std::string& suffix) {
        return name.size() >= suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (endsWith(".png")) return 1;
    if (endsWith(".plist")) return 2;
    return 3;
}

std::vector<VersionRow> readVersionTable(const std::string& path) {
    std::vector<VersionRow> rows;
    for (const auto& f : readToolTable(path)) {
        if (f.size() < 4) continue;
        VersionRow r{std::atoi(f[0].c_str()), f[1], std::atoi(f[2].c_str()), f[3]};
        // atoi gives 0 for text that is not a number, so a heading such as "fileno" fails this
        // test and is dropped, as is a row without a name.
        if (r.fileno > 0 && !r.name.empty()) rows.push_back(r);
    }
    return rows;
}

std::string versionTableText(const std::vector<VersionRow>& rows) {
    std::ostringstream s;
    s << "fileno,name,ver,hash\n";
    for (const auto& r : rows) s << r.fileno << "," << r.name << "," << r.ver << "," << r.hash << "\n";
    return s.str();
}

std::vector<VersionRow> resolveVersions(const std::vector<VersionRow>& committed,
                                        const std::vector<ServedFile>& files) {
    std::map<std::string, VersionRow> byName;
    int maxNo = 0;
    for (const auto& r : committed) {
        byName[r.name] = r;
        maxNo = std::max(maxNo, r.fileno);
    }
    std::vector<ServedFile> sorted = files;
    // New files take their numbers in name order, so the order of the input cannot change the
    // result. If 7 is the highest committed number, new files b.png and a.png get 9 and 8.
    std::sort(sorted.begin(), sorted.end(),
              [](const ServedFile& a, const ServedFile& b) { return a.name < b.name; });
    for (const auto& f : sorted) {
        auto it = byName.find(f.name);
        if (it == byName.end()) {
            byName[f.name] = {++maxNo, f.name, 1, f.hash};
        } else if (it->second.hash != f.hash) {
            it->second.ver += 1;
            it->second.hash = f.hash;
        }
    }
    std::vector<VersionRow> out;
    for (auto& [name, row] : byName) out.push_back(row);
    // The map hands the rows out by name; manifestText relies on this sort for its number order.
    std::sort(out.begin(), out.end(),
              [](const VersionRow& a, const VersionRow& b) { return a.fileno < b.fileno; });
    return out;
}

std::string manifestText(const std::vector<VersionRow>& resolved, const std::vector<ServedFile>& files) {
    std::map<std::string, int> types;
    for (const auto& f : files) types[f.name] = f.type;
    std::ostringstream s;
    s << "fileno,name,type,ver\n";
    for (const auto& r : resolved) {
        auto it = types.find(r.name);
        if (it != types.end()) s << r.fileno << "," << r.name << "," << it->second << "," << r.ver << "\n";
    }
    return s.str();
}

}  // namespace artgen
