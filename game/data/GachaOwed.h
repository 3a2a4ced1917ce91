#pragma once

#include <string>
#include <vector>

// Prizes of the egg gacha that were drawn but not yet granted, each with a copy of its prize row so
// that a later master download cannot change what is owed, and the turns whose prizes were drawn.
// Main thread only; callers group changes with Database::transaction.
namespace GachaOwed {

struct Prize {
    int id = 0;
    int turn = 0;
    // gacha_data number of the egg it came from.
    int egg = 0;
    bool bonus = false;
    int no = 0;
    std::string name;
    std::string category;
    int categoryNo = 0;
    int sum = 0;
    std::string about;
};

// Creates both tables when missing (at registration, and before first use on older databases).
void ensureTables();
void add(const Prize& prize);
void markDrawn(int turn);
bool isDrawn(int turn);
// Every owed prize, oldest first.
std::vector<Prize> all();
void remove(int id);

}  // namespace GachaOwed
