/*
 * Packs separately drawn frames into one texture and writes the list that says where each one
 * sits. packShelves chooses the places from the surface sizes, composeAtlas copies the pixels
 * there, and atlasPlist writes the same places as text, so one PackedAtlas must feed both later
 * steps. Frames are matched to surfaces by name, so names must be unique.
 */
#include "tools/artgen/AtlasPacker.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "engine/svc/Plist.h"

namespace artgen {

namespace {
constexpr int kGutter = 2;

std::string rect(int x, int y, int w, int h) {
    std::ostringstream s;
    s << "{{" << x << "," << y << "},{" << w << "," << h << "}}";
    return s.str();
}
}  // namespace

PackedAtlas packShelves(const std::vector<FrameImage>& frames, int maxWidth) {
    std::vector<size_t> order(frames.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto height = [&](size_t i) { return cairo_image_surface_get_height(frames[i].surface); };
    const auto width = [&](size_t i) { return cairo_image_surface_get_width(frames[i].surface); };
    // Tallest first keeps similar heights on one shelf and wastes less space. The name settles
    // ties, so the layout does not depend on input order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (height(a) != height(b)) return height(a) > height(b);
        return frames[a].name < frames[b].name;
    });
    PackedAtlas atlas;
    int x = kGutter, y = kGutter, shelf = 0;
    for (size_t i : order) {
        const int w = width(i), h = height(i);
        // The right gutter counts too: with maxWidth 100, a frame at x 54 fits when 44 wide and
        // wraps at 45. The second test stops a frame wider than maxWidth from leaving an empty
        // shelf; the atlas then grows past maxWidth.
        if (x + w + kGutter > maxWidth && x > kGutter) {
            y += shelf + kGutter;
            x = kGutter;
            shelf = 0;
        }
        atlas.frames.push_back({frames[i].name, x, y, w, h});
        atlas.width = std::max(atlas.width, x + w + kGutter);
        x += w + kGutter;
        shelf = std::max(shelf, h);
    }
    atlas.height = y + shelf + kGutter;
    std::sort(atlas.frames.begin(), atlas.frames.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
    return atlas;
}

cairo_surface_t* composeAtlas(const PackedAtlas& atlas, const std::vector<FrameImage>& frames) {
    std::map<std::string, cairo_surface_t*> byName;
    for (const auto& f : frames) byName[f.name] = f.surface;
    // The caller owns the returned surface and must destroy it.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, atlas.width, atlas.height);
    cairo_t* cr = cairo_create(out);
    // SOURCE copies colour and alpha without blending, and the rectangle confines each copy to its
    // own place.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const auto& f : atlas.frames) {
        cairo_set_source_surface(cr, byName[f.name], f.x, f.y);
        cairo_rectangle(cr, f.x, f.y, f.width, f.height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return out;
}

std::string atlasPlist(const PackedAtlas& atlas, const std::string& textureFile) {
    const auto size = [](int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; };
    engine::PlistDict frames;
    // Frames are packed untrimmed and upright, so the offset is zero and the source size equals
    // the packed size.
    for (const auto& f : atlas.frames)
        frames[f.name] = engine::PlistDict{{"frame", rect(f.x, f.y, f.width, f.height)},
                                           {"offset", "{0,0}"},
                                           {"rotated", false},
                                           {"sourceColorRect", rect(0, 0, f.width, f.height)},
                                           {"sourceSize", size(f.width, f.height)}};
    const engine::PlistDict metadata{{"format", 2},
                                     {"realTextureFileName", textureFile},
                                     {"size", size(atlas.width, atlas.height)},
                                     {"textureFileName", textureFile}};
    return engine::writePlist(engine::PlistDict{{"frames", frames}, {"metadata", metadata}});
}

}  // namespace artgen
