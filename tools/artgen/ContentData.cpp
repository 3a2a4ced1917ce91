/*
 * Reads the game's tables and keeps the columns that decide which pictures exist and how they are
 * numbered. loadContentData tries all six tables before it checks any, so each missing one is
 * reported in the same run, and then gives up if one failed. Foods and prizes are numbered by
 * their place among the rows that are kept, so the filters here also fix picture numbers.
 */
#include "tools/artgen/ContentData.h"

#include <cstdio>
#include <cstdlib>

#include "common/CsvTable.h"

namespace artgen {

namespace {

// A short row reads as empty text, which atoi and atof turn into 0, so callers need no length
// checks.
std::string field(const std::vector<std::string>& row, size_t i) {
    return i < row.size() ? row[i] : "";
}

std::optional<std::vector<std::vector<std::string>>> masterRows(const std::string& dir, const char* name) {
    const std::string path = dir + "/" + name;
    auto table = common::CsvTable::read(path);
    if (!table) {
        std::fprintf(stderr, "artgen: %s is missing or unreadable\n", path.c_str());
        return std::nullopt;
    }
    return std::move(table->rows);
}

}  // namespace

std::vector<std::vector<std::string>> readToolTable(const std::string& path) {
    auto table = common::CsvTable::read(path, '\n');
    return table ? std::move(table->rows) : std::vector<std::vector<std::string>>{};
}

std::optional<ContentData> loadContentData(const std::string& masterDir, const std::string& resourceDir) {
    const auto birds = masterRows(masterDir, "bird_kinds.csv");
    const auto food = masterRows(masterDir, "food.csv");
    const auto traps = masterRows(masterDir, "trap.csv");
    const auto prizes = masterRows(masterDir, "gacha_prize.csv");
    const auto stages = masterRows(masterDir, "stage.csv");
    const auto about = masterRows(resourceDir, "about_game.csv");
    if (!birds || !food || !traps || !prizes || !stages || !about) return std::nullopt;

    ContentData data;
    for (const auto& row : *birds) {
        // Text that is not a number, such as a heading, gives 0 and the row is dropped.
        const int number = std::atoi(field(row, 1).c_str());
        if (number > 0) data.birds.push_back({number, field(row, 3)});
    }
    for (const auto& row : *food)
        if (!field(row, 1).empty()) data.foodNames.push_back(field(row, 1));
    // Counts each row without a filter, unlike the lists around it.
    data.trapCount = static_cast<int>(traps->size());
    // Rows with an empty second column use up no number: if rows 1 and 3 are filled, they become
    // prizes 1 and 2.
    int prizeNo = 0;
    for (const auto& row : *prizes)
        if (!field(row, 1).empty())
            data.prizes.push_back({++prizeNo, field(row, 4), std::atoi(field(row, 5).c_str()),
                                   std::atoi(field(row, 6).c_str())});
    // Both lists grow together, so one index serves a picture and its title.
    for (const auto& row : *about)
        if (!field(row, 1).empty()) {
            data.aboutPictures.push_back(field(row, 1));
            data.aboutTitles.push_back(field(row, 0));
        }
    // Six slots exist even for areas without stages, so indexing by area - 1 holds.
    data.stagePlaces.resize(6);
    for (const auto& row : *stages) {
        const int area = std::atoi(field(row, 0).c_str());
        if (area < 1 || area > 6) continue;
        data.stagePlaces[area - 1].push_back(
            {std::atof(field(row, 13).c_str()),
             std::atof(field(row, 14).c_str()) + std::atof(field(row, 15).c_str())});
    }
    data.areaNames = {"原っぱ", "公園", "庭", "しげみ", "小道", "夜の森"};
    return data;
}

}  // namespace artgen
