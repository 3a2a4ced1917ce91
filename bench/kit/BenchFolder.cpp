#include "BenchFolder.h"

#include <stdlib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/gfx/SpriteFrameCache.h"
#include "engine/svc/Clock.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/svc/SettingsStore.h"
#include "game/app/GameSession.h"
#include "game/data/DB.h"
#include "game/data/MasterImport.h"
#include "game/data/RandomSource.h"
#include "game/data/Util.h"

namespace fs = std::filesystem;

namespace bench {

std::string prepareFolder(const std::string& prefix, const std::vector<std::string>& masterFiles,
                          const std::vector<std::string>& atlases, unsigned seed) {
    const std::string content = BIRDS_CONTENT_DIR;
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "%s: cannot make a data folder\n", prefix.c_str());
        return "";
    }
    std::string folder = pattern + "/";
    setenv("TZ", "JST-9", 1);
    tzset();
    engine::setLogSink([](const std::string&) {});
    auto& files = engine::FileUtils::instance();
    files.setWritablePath(folder);
    files.setSearchRoots({content + "/client", content + "/server/dl/hd"});
    files.setSearchPaths({"hd", "particle", "sound"});
    engine::SettingsStore::instance().open(folder + GameSession::kSettingsFile);
    engine::Clock::instance().fixAtLocal("2016-09-06 12:00:00");
    RandomSource::setRandomHook(RandomSource::seeded(seed));
    Util::init_app();
    Util::init_fileDL();
    int fileno = 1;
    for (const std::string& name : masterFiles) {
        std::error_code error;
        fs::copy_file(content + "/server/dl/" + name, folder + name, fs::copy_options::overwrite_existing,
                      error);
        DB::regdlData(fileno, name, 3, 1);
        if (error || !MasterImport::run(fileno++, name)) {
            std::fprintf(stderr, "%s: cannot import %s (build the content target)\n", prefix.c_str(),
                         name.c_str());
            return "";
        }
    }
    for (const std::string& atlas : atlases) {
        if (engine::SpriteFrameCache::instance().addSpriteFramesWithFile(atlas)) continue;
        std::fprintf(stderr, "%s: cannot load %s (build the content target)\n", prefix.c_str(),
                     atlas.c_str());
        return "";
    }
    return folder;
}

double cpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace bench
