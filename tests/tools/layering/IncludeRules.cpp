#include "tests/tools/layering/IncludeRules.h"

#include <regex>
#include <sstream>

namespace layering {

namespace {

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool startsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
    for (const auto& p : prefixes)
        if (startsWith(s, p)) return true;
    return false;
}

// Files under `from` may not include anything under `forbidden`, unless the include is under `allowed`.
struct Rule {
    std::string name;
    std::vector<std::string> from;
    std::vector<std::string> forbidden;
    std::vector<std::string> allowed;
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

}  // namespace

std::vector<Breach> breaches(const std::string& file, const std::string& text) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Breach> found;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, includeLine)) continue;
        const std::string include = m[1];
        for (const auto& rule : rules()) {
            if (!startsWithAny(file, rule.from) || startsWithAny(file, rule.exemptFiles)) continue;
            if (startsWithAny(include, rule.forbidden) && !startsWithAny(include, rule.allowed))
                found.push_back({number, include, rule.name});
        }
    }
    return found;
}

}  // namespace layering
