#pragma once

#include <string>
#include <vector>

#include "tools/artgen/Picture.h"

namespace artgen {

struct ParticleDefinition {
    std::string name;   // "gold.plist"
    std::string plist;  // emitter definition
};

// The emitter definitions and the textures they name (pictures of the "particle" sheet).
std::vector<ParticleDefinition> particleDefinitions();
void addParticleTextures(Catalogue& out);

}  // namespace artgen
