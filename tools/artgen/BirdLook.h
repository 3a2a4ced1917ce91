#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/artgen/Painter.h"

namespace artgen {

enum class TailShape { Short, Long, Fork, Up, Owl, Fan };
enum class BeakShape { Cone, Thin, Dagger, Long, Hook, Flat };

// How one species looks: colours, proportions and markings. Read from content/art/birds.csv.
struct BirdLook {
    std::string name;
    double width = 60, height = 54;  // frame size in points, the same for all ten frames
    Rgba body, belly, head, wing, tail, beak, legs;
    std::optional<Rgba> cap, cheek, mask, throat;
    TailShape tailShape = TailShape::Short;
    BeakShape beakShape = BeakShape::Thin;
    bool crest = false;
    bool longNeck = false;
    int legLength = 0;     // 0 short, 1 medium, 2 long (waders)
    bool sparkle = false;  // event birds shine
};

// Loads the species table; rows that cannot be read are skipped with one log line each.
std::vector<BirdLook> loadBirdLooks(const std::string& path);

// The look of a kind: the species of that name, or a look derived from the name when the table has none.
BirdLook lookForKind(const std::vector<BirdLook>& looks, int kind, const std::string& name);

}  // namespace artgen
