/*
 * Builds the download list and the event stages from a content folder, and computes digests for
 * the files it names. load() filters the manifest lines, notes the accepted names in listed_,
 * joins them into the answer string and then picks stages from stage.csv. A later request for a
 * file has to pass listed_ before the disk is looked at. integrityHeaders() hashes an open file
 * and remembers the result in a cache that copies of a catalog share, which is why the cache has
 * its own mutex.
 */
#include "server/ContentCatalog.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <set>

#include "common/CsvTable.h"
#include "server/TextRules.h"

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Master files end their lines with CR (a stray LF may follow); integer fields read like atoi.
long long leadingInteger(const std::string& field) {
    // A blank field or one without leading digits gives 0, and "12x" gives 12. strtoll clamps a
    // number that is too long instead of wrapping it, so the range checks in load() still catch
    // it.
    size_t i = field.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return 0;
    return std::strtoll(field.c_str() + i, nullptr, 10);
}

std::string trimmedField(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
    size_t b = s.find_first_not_of(" \r\n");
    return b == std::string::npos ? "" : s.substr(b);
}

}  // namespace

bool ContentCatalog::isSafeName(const std::string& name) {
    // A slash is not accepted and a leading dot is refused, so a name stays a single path
    // component: neither ".." nor "a/b" passes.
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-'))
            return false;
    return true;
}

std::optional<std::string> ContentCatalog::filePath(bool hd, const std::string& name) const {
    if (!isSafeName(name)) return std::nullopt;
    std::string path = dir_ + (hd ? "/dl/hd/" : "/dl/") + name;
    // Checked on disk at each call, so a file deleted after loading gives nothing.
    if (!isRegularFile(path)) return std::nullopt;
    return path;
}

std::optional<std::string> ContentCatalog::listedFilePath(bool hd, const std::string& name) const {
    // The folder is part of the key: a name listed for dl/hd/ alone is not found under dl/.
    if (!listed_.count({hd, name})) return std::nullopt;
    return filePath(hd, name);
}

ContentCatalog ContentCatalog::load(const std::string& dir) {
    ContentCatalog catalog;
    catalog.digests_ = std::make_shared<DigestCache>();
    catalog.dir_ = dir;
    const auto manifest = common::CsvTable::read(dir + "/manifest.csv", '\n');
    if (!manifest) catalog.note("content: no manifest in " + dir + ", the download list is empty");
    std::set<int> filenos;
    std::vector<Entry> entries;
    // Each row is copied because its last field may be shortened. Without a manifest the loop runs
    // over an empty table.
    for (auto f : manifest ? manifest->rows : std::vector<std::vector<std::string>>{}) {
        // A manifest saved with CR LF line ends reads the same.
        if (!f.empty() && !f.back().empty() && f.back().back() == '\r') f.back().pop_back();
        if (f.empty() || (f.size() == 1 && f[0].empty())) continue;
        std::string line;
        for (size_t k = 0; k < f.size(); ++k) line += (k ? "," : "") + f[k];
        std::optional<int64_t> fileno, type, ver;
        // Any other field count leaves the three numbers empty, so the check below rejects the
        // line before it reads f[1].
        if (f.size() == 4) {
            fileno = TextRules::parseInteger(f[0]);
            type = TextRules::parseInteger(f[2]);
            ver = TextRules::parseInteger(f[3]);
        }
        if (!fileno || !type || !ver || *fileno < 1 || *fileno > 1000000 || *type < 1 || *type > 3 ||
            *ver < 0 || !isSafeName(f[1]) || filenos.count(static_cast<int>(*fileno))) {
            catalog.note("content: manifest line skipped: " + line);
            continue;
        }
        if (!catalog.filePath(*type != 3, f[1])) {
            catalog.note("content: " + f[1] + " is listed but missing, left out");
            continue;
        }
        // The number is taken only once the file was found, so a line naming a missing file does
        // not block a later line with the same number. Of two good lines the first wins.
        filenos.insert(static_cast<int>(*fileno));
        catalog.listed_.insert({*type != 3, f[1]});
        entries.push_back({static_cast<int>(*fileno), f[1], static_cast<int>(*type), *ver});
    }
    if (!entries.empty()) {
        std::string list;
        for (size_t k = 0; k < entries.size(); ++k) {
            const auto& e = entries[k];
            if (k) list += ',';
            // k counts the kept entries from 0, so skipped lines leave no gap. Two files give
            // "0,7,a.png,1,3,1,9,b.csv,3,2".
            list += std::to_string(k) + ',' + std::to_string(e.fileno) + ',' + e.name + ',' +
                    std::to_string(e.type) + ',' + std::to_string(e.ver);
        }
        catalog.downloadList_ = list;
    }

    // stage.csv: area_no, stage_no, appear_birds_kinds, appear_birds_sum, ..., isLastStage at column 9.
    const auto stages = common::CsvTable::read(dir + "/dl/stage.csv");
    for (const auto& f : stages ? stages->rows : std::vector<std::vector<std::string>>{}) {
        if (f.size() < 10) continue;
        // A heading row of words reads as area 0 and falls out with the range check.
        long long area = leadingInteger(f[0]);
        long long stage = leadingInteger(f[1]);
        // A stage number past what an int holds would reach the client as another (negative) stage.
        if (area < 1 || area > 6 || stage < 1 || stage > std::numeric_limits<int>::max() ||
            leadingInteger(f[3]) == 0 || trimmedField(f[9]) == "1")
            continue;
        catalog.eventStages_.push_back({static_cast<int>(area), static_cast<int>(stage)});
    }
    catalog.note("content: " + std::to_string(entries.size()) + " files listed, " +
                 std::to_string(catalog.eventStages_.size()) + " event stages");
    return catalog;
}

struct ContentCatalog::DigestCache {
    struct Known {
        long long size = 0;
        long long mtime = 0;
        std::string sha256;
    };
    std::mutex mutex;
    std::map<std::string, Known> known;
};

std::vector<std::pair<std::string, std::string>> ContentCatalog::integrityHeaders(const std::string& path,
                                                                                  int fd) const {
    struct stat st {};
    if (!digests_ || fstat(fd, &st) != 0) return {};
    long long size = static_cast<long long>(st.st_size);
    // In nanoseconds, so that rewrites within the same second can be told apart.
    long long mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    auto answer = [&](const std::string& sha256) {
        return std::vector<std::pair<std::string, std::string>>{{kDigestHeader, sha256},
                                                                {kSizeHeader, std::to_string(size)}};
    };
    {
        // The lock covers the lookup and, further down, the store, but not the hashing. Other
        // files are not held up by a long read; at worst two threads hash the same file.
        std::lock_guard<std::mutex> lock(digests_->mutex);
        auto it = digests_->known.find(path);
        if (it != digests_->known.end() && it->second.size == size && it->second.mtime == mtime)
            return answer(it->second.sha256);
    }
    // Read through the descriptor that serves the file, in bounded pieces, without moving its offset.
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    bool ok = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    std::vector<unsigned char> piece(65536);
    off_t offset = 0;
    while (ok) {
        ssize_t n = pread(fd, piece.data(), piece.size(), offset);
        if (n < 0) ok = false;
        if (n <= 0) break;
        ok = EVP_DigestUpdate(context, piece.data(), static_cast<size_t>(n));
        offset += n;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A file that grew or shrank while it was read no longer matches the size taken at the start,
    // and gets no headers instead of a digest that belongs to another length.
    ok = ok && offset == st.st_size && EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    if (!ok) return {};
    static const char kHex[] = "0123456789abcdef";
    std::string sha256;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xAF becomes "af".
        sha256.push_back(kHex[digest[i] >> 4]);
        sha256.push_back(kHex[digest[i] & 15]);
    }
    std::lock_guard<std::mutex> lock(digests_->mutex);
    // Overwrites what was known for an earlier size or time, so the cache holds one entry per
    // path.
    digests_->known[path] = {size, mtime, sha256};
    return answer(sha256);
}
