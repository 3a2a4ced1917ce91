/*
 * Keeps count of the uploads the game saw acknowledged and later compares them with the server's
 * SQLite file. An upload is reduced to its eight numeric fields, which serve as the map key, so
 * equal uploads share one entry with a higher count. The lookup then asks the database how many
 * equal rows it holds for each entry. One mutex guards the map, and the lookup holds it
 * throughout, so answers arriving meanwhile wait.
 */
#include "tests/soak/AckedRecords.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

// The order is shared with the placeholders of the query in missingFrom: kFields[0], ownerNo, is
// bound to "owner_no = ?". Change both together.
const char* const kFields[] = {"ownerNo",  "area_no",      "stage_no",        "point",
                               "shipment", "point_record", "shipment_record", "status_info"};

// One to nine digits and no sign, so "0" is an acknowledgement while "-9999" is not.
bool isCount(const std::string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The numeric fields of a form body; false when one is missing or not a plain number.
bool recordFields(const std::string& body, std::vector<long long>& out) {
    std::map<std::string, std::string> form;
    std::stringstream in(body);
    for (std::string pair; std::getline(in, pair, '&');) {
        // A body may start with "&", which gives an empty first pair; without "=" it is skipped. A
        // repeated name keeps its last value.
        const size_t eq = pair.find('=');
        if (eq != std::string::npos) form[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    for (const char* field : kFields) {
        auto it = form.find(field);
        if (it == form.end() || it->second.empty()) return false;
        char* end = nullptr;
        out.push_back(std::strtoll(it->second.c_str(), &end, 10));
        // strtoll stops at the first character it cannot use, so "2x" leaves end at "x" and the
        // body is refused.
        if (*end) return false;
    }
    return true;
}

}  // namespace

void AckedRecords::answered(const std::string& requestBody, int status, const std::string& answerBody) {
    std::vector<long long> fields;
    if (status != 200 || !isCount(answerBody) || !recordFields(requestBody, fields)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    ++acked_[fields];
}

int AckedRecords::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& [fields, times] : acked_) n += times;
    return n;
}

std::vector<std::string> AckedRecords::missingFrom(const std::string& serverDbPath) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (acked_.empty()) return {};
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(serverDbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"the server's database does not open, " + std::to_string(acked_.size()) +
                " acknowledged records unchecked"};
    }
    // The server may hold a lock on the file; SQLite then retries for up to 5 seconds before the
    // query fails.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT count(*) FROM records WHERE owner_no = ? AND area_no = ? AND stage_no = ? AND"
                       " point = ? AND shipment = ? AND point_record = ? AND shipment_record = ? AND"
                       " status_info = ?",
                       -1, &stmt, nullptr);
    std::vector<std::string> found;
    for (const auto& [fields, times] : acked_) {
        for (size_t i = 0; i < fields.size(); ++i)
            sqlite3_bind_int64(stmt, static_cast<int>(i + 1), fields[i]);
        // A query that gives no row counts as -1, below any acknowledged count, so the record is
        // reported and not passed over.
        const int held = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        // Without the reset the next round could not bind new values to the statement.
        sqlite3_reset(stmt);
        if (held < times) {
            std::string what;
            for (size_t i = 0; i < fields.size(); ++i)
                what += std::string(i ? " " : "") + kFields[i] + "=" + std::to_string(fields[i]);
            found.push_back("an acknowledged record is not on the server (" + what + ", acknowledged " +
                            std::to_string(times) + "x, held " + std::to_string(std::max(held, 0)) + "x)");
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return found;
}
