#pragma once

#include <string>
#include <vector>

// The include rules between the parts of the tree. A file is named by its path from the source root,
// with forward slashes.
namespace layering {

struct Breach {
    int line = 0;
    std::string include;
    std::string rule;
};

// Every include of `text` (the contents of `file`) that breaks a rule, in line order.
std::vector<Breach> breaches(const std::string& file, const std::string& text);

struct Include {
    std::string file;
    int line = 0;
    std::string target;
};

// The includes of `text` (the contents of `file`), in line order.
std::vector<Include> includes(const std::string& file, const std::string& text);

// One step of a cycle: the folder `from` includes the folder `to`, for instance at `site`.
struct CycleStep {
    std::string from;
    std::string to;
    Include site;
};

// A cycle among the folders directly under `root` ("game/"), as its steps from the first folder back
// to it; empty when the folders include each other in no cycle. Includes within one folder and of
// anything outside `root` are no steps. Of several includes between two folders the step names the
// first by file and line, so the answer does not depend on the order the files were read.
std::vector<CycleStep> folderCycle(const std::vector<Include>& includes, const std::string& root);

}  // namespace layering
