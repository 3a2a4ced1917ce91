#pragma once

#include <string>

namespace artgen {

struct GeneratorOptions {
    std::string outDir;       // <build>/content
    std::string masterDir;    // content/master
    std::string resourceDir;  // content/resources
    std::string artDir;       // content/art
    bool lock = false;        // rewrite artDir/versions.csv with the versions of this run
};

// Writes the client resources, the server content with its manifest, sizes.csv, locations.csv and the
// contact sheet. Returns 0 on success.
int runGenerator(const GeneratorOptions& options);

}  // namespace artgen
