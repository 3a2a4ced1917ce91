#pragma once

#include <cairo.h>

namespace artgen {

// The rounded Japanese face used for every label, loaded once; falls back to the Noto CJK face and then to
// cairo's own sans face when neither file exists.
cairo_font_face_t* labelFontFace();

}  // namespace artgen
