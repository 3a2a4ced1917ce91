#pragma once

#include <string>

// Import of the seven downloaded master files ("bird_kinds.csv", "stage.csv", "trap.csv", "food.csv",
// "level.csv", "gacha_prize.csv", "block.csv"), each into its table. Main thread only.
class MasterImport {
public:
    static bool isMasterFile(const std::string& fileName);

    // Renews the file's table from the copy in the writable folder and marks the download row stored
    // (DB::setisDLCheck(fileno, 1)), all in one transaction: a crash leaves the old table and mark or the
    // new ones, never a half-filled table marked stored. The file's digest is recorded with the mark.
    // False, with everything as it was, when the name is not a master file, the file is missing or the
    // database fails. A short line is skipped; with `wholeLines` (a file that came without a digest to
    // check it by) a short line that is not blank fails the import instead, as a file cut short would.
    static bool run(int fileno, const std::string& fileName, bool wholeLines = false);

    // The start-up check of a stored master file: its probe query returns at least one row. True for
    // files that are not master files.
    static bool probe(const std::string& fileName);
};
