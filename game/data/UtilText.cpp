#include "common/Utf8.h"
#include "game/data/Util.h"

int Util::strlen_utf8(const std::string& text) {
    size_t i = 0;
    if (text.size() > 2 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
        i = 3;
    }
    int count = 0;
    while (i < text.size()) {
        // The lead byte alone decides the step; the bytes it covers are not checked.
        const size_t step = common::utf8::leadLength(static_cast<unsigned char>(text[i]));
        ++count;
        // A sequence cut short by the end of the text counts once and ends the walk.
        i = step < text.size() - i ? i + step : text.size();
    }
    return count;
}

void Util::strReplace(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text would match everywhere without moving on.
    if (from.empty()) return;
    size_t at = text.find(from);
    while (at != std::string::npos) {
        text.replace(at, from.size(), to);
        at = text.find(from, at + to.size());
    }
}

std::string Util::getStageName(int area) {
    static const char* const names[] = {"原っぱ", "公園", "庭", "しげみ", "小道", "夜の森", ""};
    if (area < 1 || area > 7) return {};
    return names[area - 1];
}
