/*
 * Holds the source tree to its include rules and tests the code that judges them. Two tests read
 * the real files below BIRDS_SOURCE_DIR, one for breaches of the rule table and one for cycles
 * between the game's folders. The other two feed made-up paths and includes, so that the judging
 * itself is known to catch what it should and to leave permitted includes alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/layering/IncludeRules.h"

namespace fs = std::filesystem;

namespace {

// Every source file under `part` of the tree: its path from the root and its text.
std::vector<std::pair<std::string, std::string>> sources(const std::string& part) {
    // The build must define BIRDS_SOURCE_DIR as the path of the source root.
    const fs::path root = BIRDS_SOURCE_DIR;
    std::vector<std::pair<std::string, std::string>> found;
    // The directory iterator would throw on a missing folder. An absent part gives an empty list
    // instead, and the callers check that something was found.
    if (!fs::exists(root / part)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(root / part)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        // An empty file inserts nothing and sets the stream's fail bit, but str() still returns
        // the empty text.
        text << in.rdbuf();
        // The generic form has forward slashes on every platform, which the rule prefixes and the
        // folder search rely on.
        found.emplace_back(fs::relative(entry.path(), root).generic_string(), text.str());
    }
    return found;
}

// Writes the ring on one line and then one line per step with the include behind it, so a failure
// shows where the cycle could be cut.
std::string describe(const std::vector<layering::CycleStep>& cycle) {
    std::string text;
    for (const auto& step : cycle) text += step.from + " -> ";
    // Repeats the first folder to close the ring: "game/net -> game/ui -> " ends in "game/net". An
    // empty cycle gives an empty text.
    text += cycle.empty() ? "" : cycle.front().from;
    for (const auto& step : cycle)
        text +=
            "\n  " + step.site.file + ":" + std::to_string(step.site.line) + ": includes " + step.site.target;
    return text;
}

}  // namespace

TEST(Layering, EveryIncludeInTheTreeFollowsTheRules) {
    int files = 0;
    for (const char* part : {"engine", "game", "server", "tools", "common"}) {
        for (const auto& [file, text] : sources(part)) {
            ++files;
            // The failures do not end the test, so one run lists every breach in the tree.
            for (const auto& b : layering::breaches(file, text))
                ADD_FAILURE() << file << ":" << b.line << ": includes " << b.include << ": " << b.rule;
        }
    }
    // With a wrong root no source would be found and the loops would pass without looking at
    // anything.
    EXPECT_GT(files, 0) << "no sources found under " << BIRDS_SOURCE_DIR;
}

TEST(Layering, TheGamesFoldersIncludeEachOtherInNoCycle) {
    std::vector<layering::Include> all;
    // Reading only the game is enough, because includes of anything outside "game/" are no steps.
    for (const auto& [file, text] : sources("game"))
        for (auto& include : layering::includes(file, text)) all.push_back(std::move(include));
    // An empty list has no cycle, so it would pass without this check.
    ASSERT_FALSE(all.empty()) << "no includes found under " << BIRDS_SOURCE_DIR << "/game";
    const auto cycle = layering::folderCycle(all, "game/");
    EXPECT_TRUE(cycle.empty()) << "include cycle between the game's folders: " << describe(cycle);
}

TEST(Layering, AFolderCycleIsNamedWithOneIncludePerStep) {
    struct Case {
        const char* name;
        std::vector<layering::Include> includes;
        // Compared with the whole output of describe, so the starting folder, the order of steps
        // and the named includes all count.
        std::string cycle;  // "" when none
    };
    // The first case reaches game/data by two ways, which is no cycle. In the third, three
    // includes lead from net to ui and DownloadFile.cpp:7 is named, as its path sorts before
    // IntroLayer.cpp. In the last, the search starts at game/app, the first folder by name, goes
    // through map, stage and ranking and meets map again; app led there but is not part of the
    // ring.
    const Case cases[] = {
        {"a chain downwards",
         {{"game/map/MapLayer.cpp", 3, "game/ui/ModalLayer.h"},
          {"game/ui/ModalLayer.cpp", 2, "game/data/Util.h"},
          {"game/map/MapLayer.cpp", 4, "game/data/Util.h"}},
         ""},
        {"includes within a folder, of the engine and from a file beside the folders",
         {{"game/net/IntroLayer.cpp", 1, "game/net/IntroLayer.h"},
          {"game/net/IntroLayer.cpp", 2, "engine/core/Node.h"},
          {"game/main.cpp", 5, "game/app/AppDelegate.h"},
          {"game/app/AppDelegate.cpp", 2, "game/main.cpp"}},
         ""},
        {"two folders, the first include of each step named",
         {{"game/net/IntroLayer.cpp", 9, "game/ui/ModalLayer.h"},
          {"game/ui/MyErrorLayer.cpp", 9, "game/net/IntroLayer.h"},
          {"game/net/IntroLayer.cpp", 4, "game/ui/LoadingLayer.h"},
          {"game/net/DownloadFile.cpp", 7, "game/ui/ModalLayer.h"}},
         "game/net -> game/ui -> game/net\n"
         "  game/net/DownloadFile.cpp:7: includes game/ui/ModalLayer.h\n"
         "  game/ui/MyErrorLayer.cpp:9: includes game/net/IntroLayer.h"},
        {"three folders behind a folder outside the cycle",
         {{"game/app/AppDelegate.cpp", 8, "game/map/MapScreens.h"},
          {"game/map/StagePopup.cpp", 18, "game/stage/GameLayer.h"},
          {"game/stage/GameLayer.h", 14, "game/ranking/RankingLayer.h"},
          {"game/ranking/RankingScreens.cpp", 3, "game/map/MapLayer.h"}},
         "game/map -> game/stage -> game/ranking -> game/map\n"
         "  game/map/StagePopup.cpp:18: includes game/stage/GameLayer.h\n"
         "  game/stage/GameLayer.h:14: includes game/ranking/RankingLayer.h\n"
         "  game/ranking/RankingScreens.cpp:3: includes game/map/MapLayer.h"},
    };
    for (const auto& c : cases) {
        const auto cycle = layering::folderCycle(c.includes, "game/");
        EXPECT_EQ(cycle.empty() ? "" : describe(cycle), c.cycle) << c.name;
    }
}

// Pairs each kind of forbidden include with permitted ones close to it, so a rule made too strict
// fails here as well as one made too loose.
TEST(Layering, UpwardAndSidewaysIncludesAreCaught) {
    struct Case {
        const char* file;
        const char* text;
        int line;  // 0: no breach
    };
    const Case cases[] = {
        {"engine/core/Node.cpp", "#include \"engine/core/Node.h\"\n#include \"game/stage/GameLayer.h\"\n", 2},
        {"engine/gfx/Sprite.cpp", "  #  include <SDL2/SDL.h>\n", 1},
        {"engine/backend/ImageFiles.cpp", "#include <SDL2/SDL_image.h>\n", 0},
        {"engine/gfx/Label.cpp",
         "#include \"engine/core/Node.h\"\n#include \"engine/backend/FontRasterizer.h\"\n", 2},
        {"engine/gfx/EditBox.h", "#include \"engine/ui/TextInputReceiver.h\"\n", 1},
        {"engine/core/Node.cpp", "#include \"engine/gfx/Sprite.h\"\n", 1},
        {"engine/svc/Log.cpp", "#include \"engine/core/Director.h\"\n", 1},
        {"engine/backend/SdlRenderer.cpp", "#include \"engine/gfx/Texture.h\"\n", 0},
        {"engine/backend/Loop.cpp", "#include \"engine/testing/Driver.h\"\n", 1},
        {"engine/testing/Driver.cpp", "#include \"engine/backend/SdlGraphics.h\"\n", 0},
        {"engine/svc/Audio.cpp", "#include <SDL_mixer.h>\n", 0},
        {"game/stage/GameLayer.cpp", "#include <SDL.h>\n", 1},
        {"server/main.cpp", "#include <string>\n#include \"engine/svc/Json.h\"\n", 2},
        {"server/main.cpp", "#include \"server/GameService.h\"\n", 0},
        {"tools/artgen/Files.cpp", "#include \"game/data/Util.h\"\n", 1},
        {"game/data/DB.cpp", "#include \"game/data/Util.h\"\n#include \"game/map/MapLayer.h\"\n", 2},
        {"game/map/MapLayer.cpp", "#include \"game/data/Util.h\"\n#include \"game/stage/Birds.h\"\n", 0},
        {"game/app/AppDelegate.cpp", "#include \"server/GameService.h\"\n", 1},
    };
    for (const auto& c : cases) {
        const auto found = layering::breaches(c.file, c.text);
        if (c.line == 0) {
            EXPECT_TRUE(found.empty()) << c.file << ": " << c.text;
        } else {
            // Exactly one breach also shows that the permitted includes in the same text were
            // passed over. The assertion ends the test when the count differs, which keeps
            // found[0] from reading an empty list.
            ASSERT_EQ(found.size(), 1u) << c.file << ": " << c.text;
            EXPECT_EQ(found[0].line, c.line) << c.file;
        }
    }
}
