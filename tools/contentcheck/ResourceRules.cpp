/*
 * Checks the tutorial and about-game text tables against what their screens can show. check() runs
 * the two independently, and each gives up quietly if its table does not open. The about-game pass
 * also gathers the names of the pictures its pages use into pictures_.
 */
#include "tools/contentcheck/ResourceRules.h"

#include <map>

#include "common/Utf8.h"
#include "tools/contentcheck/CsvFile.h"
#include "tools/contentcheck/Fields.h"

namespace contentcheck {
namespace {

constexpr int kLastPage = 57;
// The page loop skips this page, so it may lack text.
constexpr int kRoutingOnlyPage = 34;
constexpr size_t kScaledPages = 6;
// The tutorial panel wraps 12-point text to 280 pt and has room for four lines.
constexpr size_t kLineCharacters = 22;
constexpr size_t kPanelLines = 4;

}  // namespace

void ResourceRules::check() {
    checkTutorial();
    checkAboutGame();
}

void ResourceRules::checkTutorial() {
    const auto file = CsvFile::openTable(dir_, kTutorial, report_);
    if (!file) return;
    // Points into file's rows, so file must outlive the map.
    std::map<int, const CsvRow*> pages;
    for (const auto& row : file->rows()) {
        // A row without fields is read as an empty string, which avoids indexing into nothing.
        const auto no = fields::integer(row.fields.empty() ? std::string() : row.fields[0]);
        if (!no) {
            report_.fail(kTutorial, row.line, "column 0 is not a page number");
            continue;
        }
        if (row.fields.size() != 2) report_.fail(kTutorial, row.line, "needs exactly two fields: no,text");
        // emplace keeps the existing entry, so the checks below look at the first row of a
        // repeated page.
        if (!pages.emplace(*no, &row).second)
            report_.fail(kTutorial, row.line,
                         "page " + std::to_string(*no) + " repeats; only the first is shown");
    }
    for (int page = 1; page <= kLastPage; ++page) {
        if (page == kRoutingOnlyPage) continue;
        const auto it = pages.find(page);
        // The tests run left to right: the field count must be known before field 1 is read.
        if (it == pages.end() || it->second->fields.size() < 2 || it->second->fields[1].empty()) {
            report_.fail(kTutorial, 0, "page " + std::to_string(page) + " has no text");
            continue;
        }
        const auto& text = it->second->fields[1];
        // A slash marks a line break, so "a/b/c" fills three of the four lines. Characters are
        // counted, not bytes, since UTF-8 text may use several bytes for one.
        const auto lines = fields::split(text, '/');
        if (lines.size() > kPanelLines)
            report_.fail(kTutorial, it->second->line, "more than four lines do not fit the panel");
        for (const auto& line : lines)
            if (common::utf8::countCharacters(line) > kLineCharacters)
                report_.fail(kTutorial, it->second->line,
                             "a line longer than 22 characters wraps on the panel");
        const bool wantsName = page == 2;
        const bool wantsArea = page == 30 || page == 52;
        // Comparing for inequality catches both faults: a marker missing where it is needed and
        // one present on a page that does not replace it.
        if (wantsName != (text.find("!NAME!") != std::string::npos))
            report_.fail(kTutorial, it->second->line,
                         wantsName ? "page 2 must greet with !NAME!" : "only page 2 replaces !NAME!");
        if (wantsArea != (text.find("!AREA!") != std::string::npos))
            report_.fail(kTutorial, it->second->line,
                         wantsArea ? "this page must name the area with !AREA!"
                                   : "only pages 30 and 52 replace !AREA!");
    }
}

void ResourceRules::checkAboutGame() {
    const auto file = CsvFile::open(dir_, kAboutGame, report_);
    if (!file) return;
    // Line breaks inside a page body survive because rows end at carriage
    // returns; a line feed right after one would start the next title.
    if (file->hasCrLf()) report_.fail(kAboutGame, 0, "a line feed follows a carriage return");
    if (file->rows().empty()) report_.fail(kAboutGame, 0, "has no pages");
    if (file->rows().size() > kScaledPages)
        report_.fail(kAboutGame, 0, "more than 6 pages; the picture scale table has six entries");
    for (const auto& row : file->rows()) {
        // Rows of any other length are skipped, because the code below reads fields 0 to 2.
        if (row.fields.size() != 3) {
            report_.fail(kAboutGame, row.line, "needs exactly three fields: title,picture,text");
            continue;
        }
        if (row.fields[0].empty() || row.fields[1].empty() || row.fields[2].empty())
            report_.fail(kAboutGame, row.line, "title, picture and text must all be given");
        // The table gives names without an extension; an empty one would otherwise add a bare
        // ".png".
        if (!row.fields[1].empty()) pictures_.push_back(row.fields[1] + ".png");
    }
}

}  // namespace contentcheck
