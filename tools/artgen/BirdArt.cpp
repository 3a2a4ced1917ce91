/*
 * Registers ten pictures for each bird kind, each with a callback that paints one frame through
 * drawBird. The kinds come from the content data, or from the looks when that data lists none, and
 * are spread over several atlas sheets.
 */
#include <cstdio>

#include "tools/artgen/ArtCatalogue.h"
#include "tools/artgen/BirdDrawer.h"

namespace artgen {

namespace {
// Kinds per downloaded atlas: few downloads on the first start, small re-downloads when one kind changes.
constexpr int kKindsPerAtlas = 8;
constexpr int kFallbackKinds = 32;
}  // namespace

void addBirdArt(Catalogue& out, const ContentData& data, const std::vector<BirdLook>& looks) {
    std::vector<BirdKind> kinds = data.birds;
    if (kinds.empty()) {
        for (int k = 1; k <= kFallbackKinds && k <= static_cast<int>(looks.size()); ++k)
            kinds.push_back({k, looks[k - 1].name});
        kinds.push_back({89, ""});
        kinds.push_back({90, ""});
    }
    int ordinary = 0;
    for (const auto& kind : kinds) {
        const BirdLook look = lookForKind(looks, kind.number, kind.name);
        const bool event = kind.number == 89 || kind.number == 90;
        // Only ordinary kinds advance the counter: the first eight go to birds1, the ninth to
        // birds2, wherever 89 and 90 stand in the list.
        const std::string sheet =
            event ? "birds_event" : "birds" + std::to_string(ordinary++ / kKindsPerAtlas + 1);
        for (int frame = 1; frame <= 10; ++frame) {
            char name[32];
            std::snprintf(name, sizeof name, "bird%03d_%d.png", kind.number, frame);
            out.push_back({name, look.width, look.height, sheet, Side::Server, "",
                           [look, frame](Painter& p) { drawBird(p, look, frame); }});
        }
    }
}

}  // namespace artgen
