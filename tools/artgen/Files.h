#pragma once

#include <cairo.h>

#include <string>

namespace artgen {

bool writeFile(const std::string& path, const std::string& bytes);  // creates parent folders
std::string readFile(const std::string& path);                      // "" when missing
std::string pngBytes(cairo_surface_t* surface);

}  // namespace artgen
