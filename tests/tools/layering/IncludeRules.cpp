/*
 * Finds the #include lines in a source text and judges them in two ways. For single files, each
 * include is compared by path prefix with a table of rules saying what a part of the tree may not
 * use. For a whole tree, the includes become steps between the folders under a root, and a
 * depth-first search looks for a way back to a folder it is still inside. Nothing here opens a
 * file: callers pass paths and texts, and paths must be spelled from the source root for the
 * prefixes to match.
 */
#include "tests/tools/layering/IncludeRules.h"

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <tuple>

namespace layering {

namespace {

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// False for an empty list, so a rule with no `allowed` grants nothing and one with no
// `exemptFiles` spares no file.
bool startsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
    for (const auto& p : prefixes)
        if (startsWith(s, p)) return true;
    return false;
}

// Files under `from` may not include anything under `forbidden`, unless the include is under `allowed`.
struct Rule {
    // Reported as the reason of a breach, so it should read as a sentence about what holds.
    std::string name;
    std::vector<std::string> from;
    std::vector<std::string> forbidden;
    // Wins over `forbidden`. The core rule forbids all of "engine/" and then allows "engine/core/"
    // and "engine/svc/" again.
    std::vector<std::string> allowed;
    // Prefixes matched against the including file, not the include; an entry can be a folder or a
    // single file.
    std::vector<std::string> exemptFiles;
};

const std::vector<Rule>& rules() {
    static const std::vector<Rule> table = {
        {"the engine knows nothing of the game, the server or the tools",
         {"engine/"},
         {"game/", "server/", "tools/"},
         {},
         {}},
        // The engine's layers, lowest first: svc, core, gfx, ui, backend, then testing and the demo.
        {"the engine's services stand on no other engine layer",
         {"engine/svc/"},
         {"engine/"},
         {"engine/svc/"},
         {}},
        {"the engine's core stands only on the services",
         {"engine/core/"},
         {"engine/"},
         {"engine/core/", "engine/svc/"},
         {}},
        {"graphics reach the platform through the graphics backend, never the backend itself",
         {"engine/gfx/"},
         {"engine/"},
         {"engine/gfx/", "engine/core/", "engine/svc/"},
         {}},
        {"the engine's ui stands on graphics, the core and the services",
         {"engine/ui/"},
         {"engine/"},
         {"engine/ui/", "engine/gfx/", "engine/core/", "engine/svc/"},
         {}},
        {"the backend implements the layers below; only the test driver and programs stand on it",
         {"engine/backend/"},
         {"engine/testing/", "engine/demo/"},
         {},
         {}},
        {"the server uses neither the engine nor the game", {"server/"}, {"engine/", "game/"}, {}, {}},
        {"the tools use only the engine's services", {"tools/"}, {"engine/", "game/"}, {"engine/svc/"}, {}},
        {"the game uses neither the server nor the tools", {"game/"}, {"server/", "tools/"}, {}, {}},
        {"the data layer includes no screen", {"game/data/"}, {"game/"}, {"game/data/"}, {}},
        {"SDL headers belong to the engine's backend and audio service",
         {"engine/", "game/", "server/", "tools/", "common/"},
         {"SDL"},
         {},
         {"engine/backend/", "engine/svc/Audio.cpp"}},
    };
    return table;
}

// The folder directly under `root` that holds `file` ("game/ui"), or "" when the file lies outside
// `root` or directly in it.
std::string folderOf(const std::string& file, const std::string& root) {
    if (!startsWith(file, root)) return "";
    // `root` must end in a slash. For "game/ui/ModalLayer.h" and "game/" the search starts at
    // index 5 and finds the slash at 7, giving "game/ui"; "game/main.cpp" has no further slash and
    // gives "".
    const size_t slash = file.find('/', root.size());
    return slash == std::string::npos ? "" : file.substr(0, slash);
}

bool earlier(const Include& a, const Include& b) {
    return std::tie(a.file, a.line) < std::tie(b.file, b.line);
}

}  // namespace

std::vector<Include> includes(const std::string& file, const std::string& text) {
    // Allows spaces around the # and takes both quote and angle forms. A line commented out with
    // // does not match, but conditions are not evaluated, so an include in a disabled #if block
    // counts too.
    static const std::regex includeLine(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> found;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch m;
        // m[1] points into `line`, so it is copied into the result before the next line overwrites
        // it.
        if (std::regex_search(line, m, includeLine)) found.push_back({file, number, m[1]});
    }
    return found;
}

std::vector<Breach> breaches(const std::string& file, const std::string& text) {
    std::vector<Breach> found;
    for (const Include& include : includes(file, text)) {
        // A file can fall under several rules: engine/core/Node.cpp answers to the engine's, the
        // core's and the SDL rule, and each one broken gives its own breach.
        for (const auto& rule : rules()) {
            if (!startsWithAny(file, rule.from) || startsWithAny(file, rule.exemptFiles)) continue;
            if (startsWithAny(include.target, rule.forbidden) && !startsWithAny(include.target, rule.allowed))
                found.push_back({include.line, include.target, rule.name});
        }
    }
    return found;
}

std::vector<CycleStep> folderCycle(const std::vector<Include>& includes, const std::string& root) {
    // Ordered maps: the same tree gives the same cycle however its files were listed.
    std::map<std::string, std::map<std::string, Include>> steps;
    for (const Include& include : includes) {
        const std::string from = folderOf(include.file, root), to = folderOf(include.target, root);
        // Skips files with no folder of their own under the root, and includes that stay inside
        // one folder.
        if (from.empty() || to.empty() || from == to) continue;
        // Keeps the step already stored for this pair of folders; the next line replaces it only
        // with an earlier include.
        auto [step, added] = steps[from].try_emplace(to, include);
        if (!added && earlier(include, step->second)) step->second = include;
    }
    // Unseen must stay first: looking up a new folder in `marks` creates it with the value 0.
    enum class Mark { Unseen, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<CycleStep> cycle;
    // Returns true once a cycle is recorded, which ends the search at all levels. While it runs,
    // `path` holds the folders from the starting one down to the current one.
    std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
        marks[folder] = Mark::OnPath;
        path.push_back(folder);
        // Looking up a folder that includes nothing adds an empty entry. Map insertions leave
        // existing iterators valid, so the loops over `steps` can go on.
        for (const auto& [to, site] : steps[folder]) {
            if (marks[to] == Mark::OnPath) {
                // The path may begin with folders that only lead to the cycle, so the cycle starts
                // where `to` stands on it, not at the front.
                auto start = std::find(path.begin(), path.end(), to);
                for (auto at = start; at != path.end(); ++at) {
                    // The last folder on the path closes the ring by stepping back to `to`.
                    const std::string& next = at + 1 == path.end() ? to : *(at + 1);
                    cycle.push_back({*at, next, steps[*at][next]});
                }
                return true;
            }
            if (marks[to] == Mark::Unseen && visit(to)) return true;
        }
        path.pop_back();
        // All that can be reached from here was searched without finding a cycle, so later
        // arrivals need not enter it again.
        marks[folder] = Mark::Done;
        return false;
    };
    // Tries every folder as a start, since some may not be reachable from the first. The search
    // stops at the first cycle, so another one may show up only after that is broken.
    for (const auto& entry : steps)
        if (marks[entry.first] == Mark::Unseen && visit(entry.first)) break;
    return cycle;
}

}  // namespace layering
