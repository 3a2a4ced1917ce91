#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GeneratedContent.h"

namespace fs = std::filesystem;

namespace {

constexpr double kWidth = 320, kHeight = 568;

// The drawn part of a frame (pixels with any alpha), in points from the frame's bottom-left corner.
struct Drawn {
    double left = 0, right = 0, bottom = 0, top = 0, width = 0, height = 0;
    bool found = false;
};

class Atlases {
public:
    Atlases() {
        for (const auto& e : fs::directory_iterator(std::string(BIRDS_CONTENT_DIR) + "/client/hd")) {
            if (e.path().extension() != ".plist") continue;
            AtlasFile atlas = GeneratedContent::readAtlas(e.path().string());
            const std::string texture = (e.path().parent_path() / atlas.texture).string();
            for (const auto& [name, rect] : atlas.frames) frames_[name] = {texture, rect};
        }
    }

    Drawn drawn(const std::string& name) {
        Drawn d;
        auto found = frames_.find(name);
        if (found == frames_.end()) return d;
        const auto& [texture, f] = found->second;
        cairo_surface_t* image = surface(texture);
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return d;
        cairo_surface_flush(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        int minX = f.w, maxX = -1, minY = f.h, maxY = -1;
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                const auto* px = reinterpret_cast<const uint32_t*>(data + (f.y + y) * stride) + f.x + x;
                if ((*px >> 24) == 0) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        if (maxX < 0) return d;
        // Double density: two pixels a point; image rows run top down.
        d = {minX / 2.0, (maxX + 1) / 2.0, (f.h - maxY - 1) / 2.0, (f.h - minY) / 2.0, f.w / 2.0, f.h / 2.0,
             true};
        return d;
    }

    ~Atlases() {
        for (auto& [path, s] : surfaces_) cairo_surface_destroy(s);
    }

private:
    cairo_surface_t* surface(const std::string& path) {
        auto found = surfaces_.find(path);
        if (found != surfaces_.end()) return found->second;
        return surfaces_[path] = cairo_image_surface_create_from_png(path.c_str());
    }

    std::map<std::string, std::pair<std::string, FrameRect>> frames_;
    std::map<std::string, cairo_surface_t*> surfaces_;
};

struct Placed {
    std::string name;
    double x, y;  // the centre, where the screens put the picture
    // Round head-bar art that touches the screen's edge looks cut off; the menu bar spans the width.
    double margin = 1;
};

std::string menuPicture(int index, int state) {
    char name[32];
    std::snprintf(name, sizeof name, "button_main%d_%d.png", index, state);
    return name;
}

}  // namespace

// Every picture of the two head bars and the menu bar, at its place on the 320 x 568 screen, draws
// nothing outside the screen, and the head bar's keeps clear of the edges.
TEST(BarArt, HeadAndMenuBarPicturesStayOnTheScreen) {
    Atlases atlases;
    const double h = kHeight;
    std::vector<Placed> placed = {
        {"counter_pt1.png", 44, h - 20},  {"counter_pt2.png", 142, h - 20},    {"counter_lv.png", 237, h - 24},
        {"level_egg.png", 293, h - 30},   {"title_stage.png", 40, h - 60},     {"icon_time.png", 297, h - 80},
        {"icon_mission.png", 252, h - 80}, {"icon_pelet.png", 207, h - 80},
        {"icon_totalranking.png", 50, h - 70}, {"badge.png", 70, h - 55}};
    // The plus buttons sit on the counters' right edges, 3 points low.
    for (const auto& [counter, x] : {std::pair{"counter_pt1.png", 44.0}, std::pair{"counter_pt2.png", 142.0}})
        placed.push_back({"button_plus.png", x + atlases.drawn(counter).width / 2, h - 23});
    // Five sections side by side, centred at (160, 84), with their badges at (60 i + 55, 110).
    double row = 0;
    for (int i = 1; i <= 5; ++i) row += atlases.drawn(menuPicture(i, 1)).width;
    double left = kWidth / 2 - row / 2;
    for (int i = 1; i <= 5; ++i) {
        const double w = atlases.drawn(menuPicture(i, 1)).width;
        for (int state = 1; state <= 2; ++state) placed.push_back({menuPicture(i, state), left + w / 2, 84, 0});
        left += w;
    }
    for (int i = 0; i <= 4; ++i) placed.push_back({"badge.png", i * 60.0 + 55, 110});

    for (const auto& p : placed) {
        const Drawn d = atlases.drawn(p.name);
        ASSERT_TRUE(d.found) << p.name << " is missing or empty";
        const double x0 = p.x - d.width / 2, y0 = p.y - d.height / 2;
        const double m = p.margin;
        EXPECT_GE(x0 + d.left, m) << p.name << " at x " << p.x << " leaves the screen on the left";
        EXPECT_LE(x0 + d.right, kWidth - m) << p.name << " at x " << p.x << " leaves the screen on the right";
        EXPECT_GE(y0 + d.bottom, m) << p.name << " at y " << p.y << " leaves the screen at the bottom";
        EXPECT_LE(y0 + d.top, kHeight - m) << p.name << " at y " << p.y << " leaves the screen at the top";
    }
}
