/*
 * Parses the command line of the artgen tool and hands the collected options to
 * artgen::runGenerator, whose return value becomes the exit status. Four folders are required and
 * nothing is generated until all are given. Bad usage ends with status 2.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/artgen/Generator.h"

namespace {

void usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: artgen --out DIR --master DIR --resources DIR --art DIR [--lock]\n"
                 "  Draws every picture, packs the atlases, writes particles, sounds, the server manifest,\n"
                 "  sizes.csv and the contact sheet into DIR. --lock rewrites the art folder's versions.csv\n"
                 "  with the versions this run serves.\n");
}

}  // namespace

int main(int argc, char** argv) {
    artgen::GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that takes a value but comes last has none to take. It then matches no branch
        // below and falls through to the usage error.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        if (arg == "--version") {
            // BIRDS_VERSION must expand to a string literal, because it is joined to the text
            // before it at compile time.
            std::puts("artgen " BIRDS_VERSION);
            return 0;
        }
        if (arg == "--out" && hasValue)
            options.outDir = argv[++i];
        else if (arg == "--master" && hasValue)
            options.masterDir = argv[++i];
        else if (arg == "--resources" && hasValue)
            options.resourceDir = argv[++i];
        else if (arg == "--art" && hasValue)
            options.artDir = argv[++i];
        else if (arg == "--lock")
            options.lock = true;
        else {
            usage(stderr);
            return 2;
        }
    }
    if (options.outDir.empty() || options.masterDir.empty() || options.resourceDir.empty() ||
        options.artDir.empty()) {
        usage(stderr);
        return 2;
    }
    return artgen::runGenerator(options);
}
