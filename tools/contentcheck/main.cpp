// contentcheck: proves the master data, resource texts and generated pictures
// against the rules the game code relies on. Prints each broken rule with its
// file and row and exits 1 when any rule is broken, 2 on bad usage.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/contentcheck/ContentCheck.h"
#include "tools/contentcheck/PictureSet.h"
#include "tools/contentcheck/Report.h"

namespace {

struct Options {
    std::string master, resources, clientPictures, serverPictures, sizes;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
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
            if (!arg(o.clientPictures) || !arg(o.serverPictures)) return false;
        } else if (!std::strcmp(argv[i], "--sizes")) {
            if (!arg(o.sizes)) return false;
        } else {
            return false;
        }
    }
    return !o.master.empty() && o.clientPictures.empty() == o.sizes.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: contentcheck --master DIR [--resources DIR] "
                     "[--pictures CLIENTDIR SERVERDIR --sizes FILE]\n");
        return 2;
    }
    using namespace contentcheck;
    Report report;
    PictureSet pictures;
    const bool withPictures =
        !options.clientPictures.empty() &&
        pictures.load({options.clientPictures, options.serverPictures}, options.sizes, report);
    checkContent({options.master, options.resources}, withPictures ? &pictures : nullptr, report);
    if (report.failures() > 0) {
        std::printf("%d rule(s) broken\n", report.failures());
        return 1;
    }
    std::printf("content ok\n");
    return 0;
}
