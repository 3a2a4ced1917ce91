/*
 * Turns an atlas property list into frames measured in pixels. parseAtlas() reads the format from
 * the metadata, then hands each entry to parseFrame(), which picks the key names for that format
 * and uses the string parsers for rectangles, points and sizes. Those all rest on numbersIn(),
 * which reports bad text as an empty list, so a wrong count is the single sign of failure. One bad
 * frame rejects the whole atlas.
 */
#include "engine/gfx/AtlasParser.h"

#include <cstdlib>

#include "engine/svc/Log.h"

namespace engine {
namespace {

// Collects the numbers and skips braces, commas and blanks without checking how they nest:
// "{{2,3},{10,20}}" gives 2, 3, 10, 20. Any other character discards everything read so far.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            const float v = std::strtof(p, &end);
            // A lone sign or dot starts like a number but strtof consumes nothing; without this
            // exit the loop would never advance.
            if (end == p) return {};
            out.push_back(v);
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
        } else {
            return {};
        }
    }
    return out;
}

// Sizes are written like points, so "{64,32}" is read as x 64, y 32 and becomes width and height.
std::optional<Size> parseSizeString(const std::string& text) {
    auto p = parsePointString(text);
    if (!p) return std::nullopt;
    return Size(p->x, p->y);
}

// A missing key reads as 0, so a caller cannot tell it from a stored zero.
float number(const PlistDict& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() ? 0.0f : static_cast<float>(it->second.asFloat());
}

std::string text(const PlistDict& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() ? "" : it->second.asString();
}

bool flag(const PlistDict& d, const char* key) {
    auto it = d.find(key);
    return it != d.end() && it->second.asBool();
}

std::optional<AtlasFrame> parseFrame(const std::string& name, const PlistDict& d, int format) {
    AtlasFrame f;
    f.name = name;
    // Format 0 keeps each number under its own key and has no rotation read here, so rotated stays
    // false. The later formats pack them into strings, with format 3 using its own key names.
    if (format == 0) {
        f.rectInPixels = Rect(number(d, "x"), number(d, "y"), number(d, "width"), number(d, "height"));
        f.offsetInPixels = Vec2(number(d, "offsetX"), number(d, "offsetY"));
        f.originalSizeInPixels = Size(number(d, "originalWidth"), number(d, "originalHeight"));
    } else {
        const bool v3 = format == 3;
        auto rect = parseRectString(text(d, v3 ? "textureRect" : "frame"));
        auto offset = parsePointString(text(d, v3 ? "spriteOffset" : "offset"));
        auto source = parseSizeString(text(d, v3 ? "spriteSourceSize" : "sourceSize"));
        // Only the rectangle is required. A missing or unreadable offset becomes (0, 0), and a
        // missing source size becomes the rectangle's size.
        if (!rect) return std::nullopt;
        f.rectInPixels = *rect;
        f.offsetInPixels = offset.value_or(Vec2());
        f.originalSizeInPixels = source.value_or(rect->size);
        f.rotated = flag(d, v3 ? "textureRotated" : "rotated");
    }
    if (f.rectInPixels.size.width < 0 || f.rectInPixels.size.height < 0) return std::nullopt;
    // Old tools wrote zero original sizes for untrimmed frames.
    if (f.originalSizeInPixels.width <= 0 || f.originalSizeInPixels.height <= 0) {
        f.originalSizeInPixels = f.rectInPixels.size;
    }
    return f;
}

}  // namespace

std::optional<Rect> parseRectString(const std::string& text) {
    auto n = numbersIn(text);
    // The count is the validity check: three or five numbers are refused, as is the empty list
    // from bad text.
    if (n.size() != 4) return std::nullopt;
    return Rect(n[0], n[1], n[2], n[3]);
}

std::optional<Vec2> parsePointString(const std::string& text) {
    auto n = numbersIn(text);
    if (n.size() != 2) return std::nullopt;
    return Vec2(n[0], n[1]);
}

std::optional<Atlas> parseAtlas(const PlistDict& root, const std::string& what) {
    auto framesIt = root.find("frames");
    if (framesIt == root.end() || !framesIt->second.isDict()) {
        logWarning("atlas: %s has no frames", what.c_str());
        return std::nullopt;
    }
    Atlas atlas;
    int format = 0;
    // Without metadata the format stays 0 and the texture name empty; the atlas is still accepted.
    if (auto meta = root.find("metadata"); meta != root.end()) {
        const PlistDict& m = meta->second.asDict();
        format = static_cast<int>(number(m, "format"));
        atlas.textureFileName = text(m, "textureFileName");
        // The second key is tried only when the first is absent or empty.
        if (atlas.textureFileName.empty()) atlas.textureFileName = text(m, "realTextureFileName");
    }
    if (format < 0 || format > 3) {
        logWarning("atlas: %s has unknown format %d", what.c_str(), format);
        return std::nullopt;
    }
    for (const auto& [name, value] : framesIt->second.asDict()) {
        auto frame = parseFrame(name, value.asDict(), format);
        if (!frame) {
            logWarning("atlas: %s has a malformed frame %s", what.c_str(), name.c_str());
            return std::nullopt;
        }
        atlas.frames.push_back(*frame);
        if (auto aliases = value.asDict().find("aliases"); aliases != value.asDict().end()) {
            for (const PlistValue& alias : aliases->second.asArray()) {
                // An alias is a full copy under another name, so lookups by either name find the
                // same picture area. Empty alias names are skipped.
                AtlasFrame copy = *frame;
                copy.name = alias.asString();
                if (!copy.name.empty()) atlas.frames.push_back(copy);
            }
        }
    }
    return atlas;
}

}  // namespace engine
