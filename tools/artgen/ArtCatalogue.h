#pragma once

#include <vector>

#include "tools/artgen/BirdLook.h"
#include "tools/artgen/ContentData.h"
#include "tools/artgen/Picture.h"

namespace artgen {

// Each adds the pictures of one part of the game to the catalogue.
void addInterfaceArt(Catalogue& out,
                     const ContentData& data);              // popups, buttons, ribbons, head and menu bars
void addMapArt(Catalogue& out, const ContentData& data);    // area map, area view, medals
void addFieldArt(Catalogue& out, const ContentData& data);  // stage fields, food, objects, obstacles
void addTrapArt(Catalogue& out, const ContentData& data);   // every piece of every trap
void addPrizeArt(Catalogue& out, const ContentData& data);  // prize pictures, gacha machine and eggs
void addCharacterArt(Catalogue& out, const ContentData& data);  // title, navigator, menu background, book
void addBirdArt(Catalogue& out, const ContentData& data, const std::vector<BirdLook>& looks);

}  // namespace artgen
