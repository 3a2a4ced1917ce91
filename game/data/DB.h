#pragma once

#include <string>

#include "game/data/Rows.h"

// The download list of content files (table dl_data). Like Util it holds no data and every operation
// is static; failures stay silent and leave one log line. Main thread only.
class DB {
public:
    // Lists the file, or renews its row; either way the file is marked to be fetched (isDL 0).
    static void regdlData(int fileno, const std::string& filename, int filetype, int filever);
    static void setisDLCheck(int fileno, int isDL);
    static void deldlData(int fileno);
    // no, fileno, filename, filetype, isDL, filever of the last matching row; empty when none.
    static TextRow getdlData(int fileno);
    // Rows of 4: fileno, filename, filetype, filever, newest row first. mode 0 pending, 1 stored,
    // any other mode every file.
    static TextRows getdlDataList(int mode);
    // Stored files of one type, rows as getdlDataList.
    static TextRows getdlDataTypeList(int filetype);
};
