/*
 * Looks up what a tutorial page gives and how to show it. tutorialGift finds the page's entry in a
 * fixed table, and shownPrize turns that entry into a name and picture.
 */
#include "game/tutorial/TutorialGifts.h"

#include <cstdio>

#include "common/TextFormat.h"
#include "game/data/Util.h"

namespace {

constexpr int kNameColumn = 1;
constexpr int kCategoryColumn = 4;
constexpr int kCategoryNoColumn = 5;

// Read {15, 1, 5, 3, 2} as page 15, rank 1, fallback row 5, three units of tool 2.
const TutorialGift kGifts[] = {
    {15, 1, 5, 3, 2}, {20, 2, 4, 1, 3}, {24, 1, 0, 3, 0},
    {28, 2, 4, 3, 1}, {46, 2, 9, 1, 5}, {57, 2, 10, 1, 7},
};

ShownPrize fromRow(const TextRow& row) {
    return {row[kNameColumn], common::formatText("item%02d.png", Util::toInt(row[0]))};
}

}  // namespace

const TutorialGift* tutorialGift(int no) {
    for (const TutorialGift& gift : kGifts) {
        if (gift.page == no) return &gift;
    }
    return nullptr;
}

ShownPrize shownPrize(const TutorialGift& gift) {
    if (gift.tool == 0) return {"タマゴ", "gacha_egg1.png"};
    TextRows rows = Util::getPrizeAbout(1, gift.rank);
    for (const TextRow& row : rows) {
        if (row[kCategoryColumn] == "item" && Util::toInt(row[kCategoryNoColumn]) == gift.tool)
            return fromRow(row);
    }
    // The index is checked because the rank may have fewer rows than it expects.
    if (gift.rowIndex < static_cast<int>(rows.size())) return fromRow(rows[gift.rowIndex]);
    return {"", ""};
}

float lentTrapScale(int trap) {
    if (trap == 4 || trap == 11) return 0.36f;
    if (trap == 12) return 0.3f;
    return 0.4f;
}
