#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {

struct PackedFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas texture
};

struct PackedAtlas {
    int width = 0, height = 0;  // pixels
    std::vector<PackedFrame> frames;
};

struct FrameImage {
    std::string name;
    cairo_surface_t* surface = nullptr;  // not owned
};

// Shelf packing: frames sorted by height, laid left to right in rows no wider than maxWidth pixels, with a
// transparent gutter so that filtering never bleeds a neighbour in.
PackedAtlas packShelves(const std::vector<FrameImage>& frames, int maxWidth);

// Draws the frames at their packed places into a new surface of the atlas size.
cairo_surface_t* composeAtlas(const PackedAtlas& atlas, const std::vector<FrameImage>& frames);

// The frame list in the common property-list format (format 2), texture named textureFile.
std::string atlasPlist(const PackedAtlas& atlas, const std::string& textureFile);

}  // namespace artgen
