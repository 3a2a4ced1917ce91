#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {

struct SheetEntry {
    std::string name;
    cairo_surface_t* surface = nullptr;  // not owned
};

// A review sheet: every picture on a checkerboard cell, scaled to fit, with its name under it.
cairo_surface_t* contactSheet(const std::vector<SheetEntry>& entries);

}  // namespace artgen
