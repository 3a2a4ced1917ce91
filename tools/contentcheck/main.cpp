// contentcheck: proves the master data, resource texts and generated pictures
// against the rules the game code relies on. Prints each broken rule with its
// file and row and exits 1 when any rule is broken, 2 on bad usage.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/contentcheck/ContentCheck.h"
#include "tools/contentcheck/PictureSet.h"
#include "tools/contentcheck/Report.h"

namespace {

constexpr const char* kUsage =
    "usage: contentcheck --master DIR [--resources DIR] [--pictures CLIENTDIR SERVERDIR --sizes FILE]\n"
    "  Checks the master data, the resource texts and (with --pictures) the generated pictures.\n"
    "  Exit status: 0 content ok, 1 a rule is broken or a folder is missing, 2 bad usage.\n";

struct Options {
    std::string master, resources, clientPictures, serverPictures, sizes;
    bool help = false, version = false;
};

// Returns false for bad usage. Help and version end the parsing at once with true, so they work
// without --master and whatever follows them is not looked at.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            o.help = true;
            return true;
        }
        if (!std::strcmp(argv[i], "--version")) {
            o.version = true;
            return true;
        }
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as an option. It fails when the option is the last argument.
        const auto arg = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (!std::strcmp(argv[i], "--master")) {
            if (!arg(o.master)) return false;
        } else if (!std::strcmp(argv[i], "--resources")) {
            if (!arg(o.resources)) return false;
        } else if (!std::strcmp(argv[i], "--pictures")) {
            // The order of the two calls matters: the client folder comes first, then the server
            // folder.
            if (!arg(o.clientPictures) || !arg(o.serverPictures)) return false;
        } else if (!std::strcmp(argv[i], "--sizes")) {
            if (!arg(o.sizes)) return false;
        } else {
            return false;
        }
    }
    // --master is required, and --pictures and --sizes must come together or not at all.
    // --resources stays optional.
    return !o.master.empty() && o.clientPictures.empty() == o.sizes.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::puts("contentcheck " BIRDS_VERSION);
        return 0;
    }
    // A wrong folder would otherwise show up as every rule broken at once.
    bool missing = false;
    // The size file is left out, as this test accepts folders only. The loop runs to its end so
    // that every missing folder is named before the exit.
    for (const std::string* folder :
         {&options.master, &options.resources, &options.clientPictures, &options.serverPictures}) {
        // The overload with an error code does not throw; a folder that cannot be examined counts
        // as missing.
        std::error_code error;
        if (!folder->empty() && !std::filesystem::is_directory(*folder, error)) {
            std::fprintf(stderr, "contentcheck: no folder %s\n", folder->c_str());
            missing = true;
        }
    }
    if (missing) return 1;
    using namespace contentcheck;
    Report report;
    PictureSet pictures;
    // The folders are loaded only when given. If load() returns false, the content check still
    // runs, with a null picture set.
    const bool withPictures =
        !options.clientPictures.empty() &&
        pictures.load({options.clientPictures, options.serverPictures}, options.sizes, report);
    checkContent({options.master, options.resources}, withPictures ? &pictures : nullptr, report);
    // Loading and checking share one report, so failures from either lead to exit status 1.
    if (report.failures() > 0) {
        std::printf("%d rule(s) broken\n", report.failures());
        return 1;
    }
    std::printf("content ok\n");
    return 0;
}
