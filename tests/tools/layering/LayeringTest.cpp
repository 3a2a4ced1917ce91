#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/tools/layering/IncludeRules.h"

namespace fs = std::filesystem;

TEST(Layering, EveryIncludeInTheTreeFollowsTheRules) {
    const fs::path root = BIRDS_SOURCE_DIR;
    int files = 0;
    for (const char* part : {"engine", "game", "server", "tools", "common"}) {
        if (!fs::exists(root / part)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / part)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const std::string file = fs::relative(entry.path(), root).generic_string();
            ++files;
            for (const auto& b : layering::breaches(file, text.str()))
                ADD_FAILURE() << file << ":" << b.line << ": includes " << b.include << ": " << b.rule;
        }
    }
    EXPECT_GT(files, 0) << "no sources found under " << root;
}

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
            ASSERT_EQ(found.size(), 1u) << c.file << ": " << c.text;
            EXPECT_EQ(found[0].line, c.line) << c.file;
        }
    }
}
