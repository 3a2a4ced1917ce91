#include "tools/artgen/ContentData.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace artgen {

namespace {

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

std::string field(const std::vector<std::string>& row, size_t i) {
    return i < row.size() ? row[i] : "";
}

// The prize table the game's gift and filter rules are written against; used until gacha_prize.csv exists.
std::vector<Prize> defaultPrizes() {
    const char* categories[] = {"money", "money", "food", "food", "food",  "money", "food", "food", "food",
                                "item",  "money", "food", "item", "money", "food",  "trap", "trap", "trap",
                                "item",  "item",  "item", "item", "money", "food",  "trap", "trap", "trap",
                                "trap",  "trap",  "trap", "item", "item",  "item",  "trap", "trap"};
    const int numbers[] = {0, 0, 1, 2, 3, 0, 4,  5,  2,  2,  0,  6,  2, 0, 7, 10, 11, 12,
                           1, 1, 3, 4, 0, 8, 13, 14, 15, 16, 17, 18, 5, 6, 7, 19, 20};
    std::vector<Prize> prizes;
    for (int i = 0; i < 35; ++i) prizes.push_back({i + 1, categories[i], numbers[i], 0});
    return prizes;
}

}  // namespace

std::vector<std::vector<std::string>> readCsvRows(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::vector<std::string>> rows;
    if (!in) return rows;
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    // Rows end at carriage returns when the file has any, so that line feeds inside texts stay in their cell.
    const char rowEnd = text.find('\r') != std::string::npos ? '\r' : '\n';
    std::string line;
    bool header = true;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : rowEnd;
        if (c != rowEnd) {
            if (!(line.empty() && c == '\n')) line += c;
            continue;
        }
        if (!line.empty()) {
            if (!header) rows.push_back(splitFields(line));
            header = false;
        }
        line.clear();
    }
    return rows;
}

ContentData loadContentData(const std::string& masterDir, const std::string& resourceDir) {
    ContentData data;
    for (const auto& row : readCsvRows(masterDir + "/bird_kinds.csv")) {
        const int number = std::atoi(field(row, 1).c_str());
        if (number > 0) data.birds.push_back({number, field(row, 3)});
    }
    for (const auto& row : readCsvRows(masterDir + "/food.csv"))
        if (!field(row, 1).empty()) data.foodNames.push_back(field(row, 1));
    if (data.foodNames.empty())
        data.foodNames = {"ヒマワリの種", "アワ",       "ミカン", "パンくず",
                          "リンゴ",       "ミルワーム", "木の実", "花の蜜"};
    const auto traps = readCsvRows(masterDir + "/trap.csv");
    if (!traps.empty()) data.trapCount = static_cast<int>(traps.size());
    int prizeNo = 0;
    for (const auto& row : readCsvRows(masterDir + "/gacha_prize.csv"))
        if (!field(row, 1).empty())
            data.prizes.push_back({++prizeNo, field(row, 4), std::atoi(field(row, 5).c_str()),
                                   std::atoi(field(row, 6).c_str())});
    if (data.prizes.empty()) data.prizes = defaultPrizes();
    for (const auto& row : readCsvRows(resourceDir + "/about_game.csv"))
        if (!field(row, 1).empty()) {
            data.aboutPictures.push_back(field(row, 1));
            data.aboutTitles.push_back(field(row, 0));
        }
    data.stagePlaces.resize(6);
    for (const auto& row : readCsvRows(masterDir + "/stage.csv")) {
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
