/*
 * Reads and writes dl_data through short-lived Query objects. The writers look the file number up
 * first, either to choose between update and insert or to leave an unlisted file alone. The isDL
 * column carries a file's progress: regdlData sets it to 0, setisDLCheck changes it, and the list
 * readers filter on it.
 */
#include "game/data/DB.h"

#include "game/data/Query.h"

namespace {

// One letter for each selected column, in order, with t at the filename; a changed column list
// needs a matching change here.
constexpr const char* kListKinds = "itii";

bool listed(int fileno) {
    return Query("SELECT count(*) as cnt FROM dl_data WHERE fileno = ? ").bind(fileno).firstInt() > 0;
}

}  // namespace

void DB::regdlData(int fileno, const std::string& filename, int filetype, int filever) {
    if (listed(fileno)) {
        Query("UPDATE dl_data SET filename=?,filetype=?,filever=?, isDL=0 WHERE fileno = ?")
            .bind(filename)
            .bind(filetype)
            .bind(filever)
            .bind(fileno)
            .run();
        return;
    }
    Query("INSERT INTO dl_data (fileno, filename, filetype, isDL, filever) values(?,?,?,0,?) ")
        .bind(fileno)
        .bind(filename)
        .bind(filetype)
        .bind(filever)
        .run();
}

void DB::setisDLCheck(int fileno, int isDL) {
    if (!listed(fileno)) return;
    Query("UPDATE dl_data SET isDL = ? WHERE fileno = ?").bind(isDL).bind(fileno).run();
}

void DB::deldlData(int fileno) {
    if (!listed(fileno)) return;
    Query("DELETE FROM dl_data WHERE fileno = ?").bind(fileno).run();
}

TextRow DB::getdlData(int fileno) {
    Query query("SELECT no,fileno,filename,filetype,isDL,filever FROM dl_data WHERE fileno = ? ");
    // File number 0 stays unbound, so it matches no row.
    if (fileno != 0) query.bind(fileno);
    return query.lastTextRow("iitiii");
}

TextRows DB::getdlDataList(int mode) {
    const char* sql =
        mode == 0   ? "SELECT fileno,filename,filetype,filever FROM dl_data WHERE isDL = 0 ORDER BY no desc"
        : mode == 1 ? "SELECT fileno,filename,filetype,filever FROM dl_data WHERE isDL = 1 ORDER BY no desc"
                    : "SELECT fileno,filename,filetype,filever FROM dl_data ORDER BY no desc";
    return Query(sql).textRows(kListKinds);
}

TextRows DB::getdlDataTypeList(int filetype) {
    return Query(
               "SELECT fileno,filename,filetype,filever FROM dl_data WHERE filetype = ? AND isDL = 1 ORDER "
               "BY no desc")
        .bind(filetype)
        .textRows(kListKinds);
}
