/*
 * Gives a test its own copy of the shipped tables, lets it damage them and returns what the
 * content checker reports. The constructor copies the master and resource folders below a
 * temporary root; the editing methods load a table, change it in memory and write it back whole,
 * and check() runs on whatever is on disk at that moment. describedArt() supplies picture sizes
 * from fixed numbers, so no generated pictures are needed. The two free functions search and print
 * the resulting messages.
 */
#include "ContentFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/TextFormat.h"
#include "tools/contentcheck/ContentCheck.h"
#include "tools/contentcheck/Report.h"

namespace fs = std::filesystem;
using contentcheck::PictureSet;
using contentcheck::PictureSize;

// Both paths are built from root_, so root_ has to be declared before them in the class. Copying
// without options takes the files directly in each folder and does not descend further; a failed
// copy throws.
ContentFixture::ContentFixture() : master_(root_.file("master")), resources_(root_.file("resources")) {
    fs::copy(std::string(BIRDS_SOURCE_DIR) + "/content/master", master_);
    fs::copy(std::string(BIRDS_SOURCE_DIR) + "/content/resources", resources_);
}

std::string ContentFixture::pathOf(const std::string& file) const {
    // Only these two tables live in the resources folder. Any other name is taken as a master
    // table, so a new resource table must be added here.
    const bool resource = file == "tutorial.csv" || file == "about_game.csv";
    return (resource ? resources_ : master_) + "/" + file;
}

std::string ContentFixture::read(const std::string& file) const {
    // Binary mode keeps the carriage returns that end rows in these tables, which dropLine and
    // append depend on.
    std::ifstream in(pathOf(file), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ContentFixture::write(const std::string& file, const std::string& text) const {
    std::ofstream(pathOf(file), std::ios::binary | std::ios::trunc) << text;
}

// Changes the first match only. False means the text was not found and the file is untouched, so a
// test can notice when the shipped data no longer holds what it wanted to change.
bool ContentFixture::edit(const std::string& file, const std::string& from, const std::string& to) {
    auto text = read(file);
    const auto at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    write(file, text);
    return true;
}

bool ContentFixture::editAll(const std::string& file, const std::string& from, const std::string& to) {
    auto text = read(file);
    size_t at = 0;
    bool found = false;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Continues after the inserted text, otherwise replacing "1" with "11" would match its own
        // output without end.
        at += to.size();
        found = true;
    }
    write(file, text);
    return found;
}

bool ContentFixture::dropLine(const std::string& file, const std::string& text) {
    auto all = read(file);
    const auto at = all.find(text);
    if (at == std::string::npos) return false;
    // On the first row rfind gives npos, and npos + 1 wraps to 0, so erasing starts at the
    // beginning of the file. The row's own '\r' goes with it: in "a\rb\rc\r", dropping "b" leaves
    // "a\rc\r".
    const auto start = all.rfind('\r', at);
    const auto end = all.find('\r', at);
    all.erase(start + 1, end - start);
    write(file, all);
    return true;
}

bool ContentFixture::append(const std::string& file, const std::string& line) {
    // Relies on the file already ending in '\r'; without it the new text would join the last row.
    write(file, read(file) + line + "\r");
    return true;
}

std::vector<std::string> ContentFixture::check(const PictureSet* pictures) const {
    // A new report for each call keeps messages of earlier checks out of the result, so a test can
    // check, edit and check again.
    contentcheck::Report report;
    report.setEcho(false);
    contentcheck::checkContent({master_, resources_}, pictures, report);
    return report.messages();
}

// Describes a set of pictures by name and size alone, without any image files. The numbers are
// test data, so expectations that depend on a size have to change along with them.
PictureSet ContentFixture::describedArt() {
    PictureSet set;
    const auto add = [&](const std::string& name, double w, double h) { set.add(name, {w, h}); };
    const int bigKinds[] = {11, 16, 20, 26, 28, 29, 30, 89, 90};
    for (int kind = 1; kind <= 90; ++kind) {
        // Kinds 31 to 88 are left out, which leaves 32 kinds with ten frames each. Big ones are
        // 100 by 100 and the rest 60 by 60.
        if (kind > 30 && kind < 89) continue;
        const bool big = std::find(std::begin(bigKinds), std::end(bigKinds), kind) != std::end(bigKinds);
        for (int frame = 1; frame <= 10; ++frame)
            add(common::formatText("bird%03d_%d.png", kind, frame), big ? 100 : 60, big ? 100 : 60);
    }
    for (int food = 1; food <= 9; ++food) add(common::formatText("food%02d.png", food), 78, 34);
    for (int item = 1; item <= 35; ++item) add(common::formatText("item%02d.png", item), 40, 40);
    add("fether.png", 30, 20);
    // Gives all twenty traps seven pieces of a plain size. The loops below add some of these names
    // again with sizes of their own, so they have to stay after this one.
    for (int trap = 1; trap <= 20; ++trap)
        for (int piece = 1; piece <= 7; ++piece)
            add(common::formatText("trap%02d_%d.png", trap, piece), 50, 50);
    for (int trap = 1; trap <= 4; ++trap)
        add(common::formatText("trap%02d_1.png", trap), 186 + 4 * trap, 96 + 4 * trap);
    for (int trap = 5; trap <= 6; ++trap)
        add(common::formatText("trap%02d_1.png", trap), 200 + 8 * (trap - 4), 110 + 4 * (trap - 4));
    for (int trap = 7; trap <= 9; ++trap)
        add(common::formatText("trap%02d_1.png", trap), 190 + 6 * (trap - 7), 100 + 4 * (trap - 7));
    for (int trap = 10; trap <= 12; ++trap) add(common::formatText("trap%02d_1.png", trap), 200, 90);
    for (int trap = 15; trap <= 16; ++trap) {
        add(common::formatText("trap%02d_1.png", trap), 160 + 10 * (trap - 14), 100);
        add(common::formatText("trap%02d_5.png", trap), 30, 90);
    }
    for (int trap = 17; trap <= 18; ++trap) add(common::formatText("trap%02d_5.png", trap), 180, 110);
    for (int trap = 19; trap <= 20; ++trap) add(common::formatText("trap%02d_1.png", trap), 120, 96);
    add("trap01_3.png", 110, 22);
    add("trap09_3.png", 14, 220);
    for (int area = 1; area <= 6; ++area) {
        add(common::formatText("bg%02d_01.png", area), 320, 568);
        add(common::formatText("bg_stageselect%02d.png", area), 640, 568);
        add(common::formatText("icon_stage%02d.png", area), 120, 70);
    }
    for (int kind = 1; kind <= 2; ++kind) {
        // Stone 1 is 50 wide and stone 2 is 70, and the second picture of each has the same size
        // as the first.
        add(common::formatText("stone%d.png", kind), 30 + 20 * kind, 30);
        add(common::formatText("stone%d_2.png", kind), 30 + 20 * kind, 30);
        add(common::formatText("hammer%d.png", kind), 40, 40);
    }
    add("tree.png", 250, 200);
    add("grass.png", 60, 40);
    add("grass2.png", 60, 20);
    add("kama.png", 40, 40);
    for (int rank = 1; rank <= 5; ++rank) add(common::formatText("gacha_egg%d.png", rank), 34, 44);
    for (int level = 1; level <= 3; ++level) {
        add(common::formatText("gacha_machine%d.png", level), 260, 300);
        add(common::formatText("gacha_dial%d.png", level), 60, 60);
    }
    for (int page = 1; page <= 6; ++page) add(common::formatText("howto%02d.png", page), 120, 120);
    return set;
}

bool mentions(const std::vector<std::string>& messages, const std::string& text) {
    // Matches any part of a message, so a short text can hit an unrelated one; pass enough of it
    // to be specific.
    for (const auto& m : messages)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

std::string joined(const std::vector<std::string>& messages) {
    std::string all;
    for (const auto& m : messages) all += m + "\n";
    // The placeholder keeps a failure message readable when there was nothing to report.
    return all.empty() ? "(none)" : all;
}
