/*
 * Arranges finished cairo surfaces on one sheet, 16 to a row, and returns it as a new surface that
 * the caller must destroy. Each cell gets its checkerboard first, then the picture, then the name,
 * so transparent parts show the pattern. The entries' surfaces are just read and must be valid
 * during the call.
 */
#include "tools/artgen/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/Painter.h"

namespace artgen {

namespace {
constexpr int kColumns = 16;
constexpr int kCell = 180;
constexpr int kLabel = 22;
}  // namespace

cairo_surface_t* contactSheet(const std::vector<SheetEntry>& entries) {
    // Rounds up, so 17 entries take 2 rows; with no entries the max below still gives the sheet
    // one row.
    const int rows = static_cast<int>((entries.size() + kColumns - 1) / kColumns);
    const int w = kColumns * kCell, h = std::max(1, rows) * (kCell + kLabel);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.93, 0.9, 0.86);
    cairo_paint(cr);
    Painter p(cr);
    for (size_t i = 0; i < entries.size(); ++i) {
        const int cx = static_cast<int>(i % kColumns) * kCell;
        const int cy = static_cast<int>(i / kColumns) * (kCell + kLabel);
        for (int y = 0; y < kCell - 8; y += 12)
            for (int x = 0; x < kCell - 8; x += 12) {
                const bool dark = ((x + y) / 12) % 2 == 0;
                cairo_set_source_rgb(cr, dark ? 0.8 : 0.88, dark ? 0.8 : 0.88, dark ? 0.8 : 0.88);
                // The board is 172 wide and the tiles are 12, so the last column is cut to 4.
                cairo_rectangle(cr, cx + 4 + x, cy + 4 + y, std::min(12, kCell - 8 - x),
                                std::min(12, kCell - 8 - y));
                cairo_fill(cr);
            }
        cairo_surface_t* s = entries[i].surface;
        const double sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
        // The 1.0 stops small pictures from being enlarged. A 320 by 568 picture shrinks by 168 /
        // 568 to about 95 by 168.
        const double scale = std::min({1.0, (kCell - 12) / sw, (kCell - 12) / sh});
        cairo_save(cr);
        cairo_translate(cr, cx + (kCell - sw * scale) / 2, cy + (kCell - sh * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        p.text(entries[i].name, cx + kCell / 2.0, cy + kCell + kLabel / 2.0 - 2, 13, pal::kInk, kCell - 6);
    }
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return out;
}

}  // namespace artgen
