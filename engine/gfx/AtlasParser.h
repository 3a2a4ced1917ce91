// Reads the frame list of a sprite atlas property list (formats 0 to 3). Any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/svc/Plist.h"

namespace engine {

struct AtlasFrame {
    std::string name;
    Rect rectInPixels;
    bool rotated = false;
    Vec2 offsetInPixels;
    Size originalSizeInPixels;
};

struct Atlas {
    // As written in the metadata ("" when absent): relative to the property list's folder.
    std::string textureFileName;
    std::vector<AtlasFrame> frames;
};

// nullopt (and one log line naming `what`) when there is no frames dictionary or a frame is malformed.
std::optional<Atlas> parseAtlas(const PlistDict& root, const std::string& what);

// "{{x,y},{w,h}}" and "{x,y}" as written in atlases; nullopt when the numbers are missing.
std::optional<Rect> parseRectString(const std::string& text);
std::optional<Vec2> parsePointString(const std::string& text);

}  // namespace engine
