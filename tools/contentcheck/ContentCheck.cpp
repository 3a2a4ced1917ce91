/*
 * Loads the master tables once and runs the rule sets over them, all writing to the same report.
 * Loading must come first, because the rules read only what it kept.
 */
#include "tools/contentcheck/ContentCheck.h"

#include <vector>

#include "tools/contentcheck/CatalogueRules.h"
#include "tools/contentcheck/MasterData.h"
#include "tools/contentcheck/PictureRules.h"
#include "tools/contentcheck/ResourceRules.h"
#include "tools/contentcheck/StageRules.h"

namespace contentcheck {

void checkContent(const ContentPaths& paths, const PictureSet* pictures, Report& report) {
    MasterData data;
    data.load(paths.master, report);
    CatalogueRules(data, report).check();
    StageRules(data, report).check();
    // Stays empty when no resource folder is given, so the picture rules then get no page
    // pictures.
    std::vector<std::string> pagePictures;
    if (!paths.resources.empty()) {
        ResourceRules resources(paths.resources, report);
        resources.check();
        pagePictures = resources.pictures();
    }
    if (pictures) PictureRules(data, *pictures, pagePictures, report).check();
}

}  // namespace contentcheck
