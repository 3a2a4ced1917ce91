#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/contentcheck/Report.h"

namespace contentcheck {

struct PictureSize {
    double width = 0;
    double height = 0;
};

// The generated pictures: files and atlas frames found in the picture folders,
// and the point sizes listed in the art manifest.
class PictureSet {
public:
    // Reads every "*.png" file and every frame of every "*.plist" atlas in the
    // folders, and the "name,width_points,height_points" lines of sizesFile.
    bool load(const std::vector<std::string>& dirs, const std::string& sizesFile, Report& report);
    // Builds a set directly (for tests and tools).
    void add(const std::string& name, PictureSize size);

    bool has(const std::string& name) const { return names_.count(name) > 0; }
    const std::set<std::string>& names() const { return names_; }
    std::optional<PictureSize> size(const std::string& name) const;

private:
    void addAtlasFrames(const std::string& path, Report& report);

    std::set<std::string> names_;
    std::map<std::string, PictureSize> sizes_;
};

}  // namespace contentcheck
