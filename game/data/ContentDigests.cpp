/*
 * Computes the digest, size and stamp of files and keeps them in dl_digest, one row per file
 * number. Each table operation first makes sure the table exists, so no set-up call is needed.
 * Measuring a file and recording the result are separate steps left to the caller.
 */
#include "game/data/ContentDigests.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "game/data/Query.h"

namespace {

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS dl_digest (fileno INTEGER PRIMARY KEY, sha256 TEXT NOT NULL, "
    "size INTEGER NOT NULL, stamp TEXT NOT NULL)";

void ensureTable() {
    Query(kCreate).run();
}

}  // namespace

std::string ContentDigests::sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest gives an empty string.
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr)) return {};
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xA5 becomes "a5".
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

std::optional<ContentDigests::Entry> ContentDigests::statOf(const std::string& path) {
    struct stat st {};
    // Directories and other non-regular files count as missing.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    long long nanos = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return Entry{"", static_cast<long long>(st.st_size), std::to_string(nanos)};
}

std::optional<ContentDigests::Entry> ContentDigests::ofFile(const std::string& path) {
    // The stamp is taken before the bytes are read, so a write during the reading leaves an older
    // stamp in the entry, and a later comparison notices it.
    auto entry = statOf(path);
    if (!entry) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    entry->sha256 = sha256Hex(bytes.str());
    // Replaces the stat size, so that size and digest describe the same bytes.
    entry->size = static_cast<long long>(bytes.str().size());
    return entry;
}

void ContentDigests::record(int fileno, const Entry& entry) {
    ensureTable();
    // The size travels as a double, which is exact up to 2^53.
    Query("INSERT OR REPLACE INTO dl_digest (fileno, sha256, size, stamp) VALUES (?,?,?,?)")
        .bind(fileno)
        .bind(entry.sha256)
        .bind(static_cast<double>(entry.size))
        .bind(entry.stamp)
        .run();
}

std::optional<ContentDigests::Entry> ContentDigests::find(int fileno) {
    ensureTable();
    Query query("SELECT sha256, size, stamp FROM dl_digest WHERE fileno = ?");
    query.bind(fileno);
    if (!query.next()) return std::nullopt;
    return Entry{query.textAt(0), static_cast<long long>(query.realAt(1)), query.textAt(2)};
}

void ContentDigests::forget(int fileno) {
    ensureTable();
    Query("DELETE FROM dl_digest WHERE fileno = ?").bind(fileno).run();
}
