/*
 * Finds the typeface for labels through FreeType and hands it to cairo, with cairo's own sans face
 * as the last resort. The search runs once per process and its result is shared by later callers.
 */
#include "tools/artgen/FontFace.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <mutex>

namespace artgen {

namespace {

// In order of preference: the first file that opens wins.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

cairo_font_face_t* loadFace() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return cairo_toy_font_face_create("sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    for (const char* file : kFontFiles) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, file, 0, &face) == 0) {
            // The library and face live as long as the process: cairo keeps using them for every label.
            return cairo_ft_font_face_create_for_ft_face(face, 0);
        }
    }
    std::fprintf(stderr, "artgen: no Japanese font found, labels use the default sans face\n");
    return cairo_toy_font_face_create("sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
}

}  // namespace

cairo_font_face_t* labelFontFace() {
    // Pictures are drawn in parallel, so several threads may ask first; call_once lets one load
    // while the others wait.
    static std::once_flag once;
    static cairo_font_face_t* face = nullptr;
    std::call_once(once, [] { face = loadFace(); });
    return face;
}

}  // namespace artgen
