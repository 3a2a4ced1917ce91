#pragma once

#include <string>

// What a tutorial page gives: tool units, or eggs, and the prize row that names and pictures it.
struct TutorialGift {
    int page;
    int rank;
    // The prize row the gift was first shown with, kept for tools no prize row names.
    int rowIndex;
    int count;
    // The tool unit's item number; 0 for the eggs.
    int tool;
};

// The gift of page `no`; nullptr when the page gives nothing.
const TutorialGift* tutorialGift(int no);

struct ShownPrize {
    std::string name;
    // Empty when no row names the gift.
    std::string picture;
};

// The row of the gifted tool among the prizes of the gift's rank (the row of the gift's index when no
// row names the tool); the eggs show as eggs.
ShownPrize shownPrize(const TutorialGift& gift);

// The picture of a lent trap is drawn at this scale.
float lentTrapScale(int trap);
