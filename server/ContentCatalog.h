#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The content folder: "manifest.csv", data files in dl/, pictures and atlases in dl/hd/.
class ContentCatalog {
public:
    struct Entry {
        int fileno = 0;
        std::string name;
        int type = 0;  // 1 picture, 2 atlas (both in dl/hd/), 3 data file (dl/)
        long long ver = 0;
    };
    struct Stage {
        int area = 0;
        int stage = 0;
    };

    // Lines of the manifest that are malformed or name a file that is not there are left out with a log
    // line: a listed file the client cannot fetch would keep it from ever reaching the map.
    static ContentCatalog load(const std::string& dir);

    static bool isSafeName(const std::string& name);

    // Header fields sent with each content file so that the client can tell a cut or altered body
    // from the file: its SHA-256 (64 lower-case hex digits) and its size in bytes.
    static constexpr const char* kDigestHeader = "X-Content-SHA256";
    static constexpr const char* kSizeHeader = "X-Content-Size";
    // For the open file at `path`; its digest is computed once per size and modification time. Empty
    // when the file cannot be read. Any thread.
    std::vector<std::pair<std::string, std::string>> integrityHeaders(const std::string& path, int fd) const;

    // The download list answer: "k,fileno,name,type,ver" groups joined by commas, or "0".
    const std::string& downloadList() const { return downloadList_; }
    // Stages fit for an event bird: birds come there and it is not the last stage of its area.
    const std::vector<Stage>& eventStages() const { return eventStages_; }
    // Path of a file the download list names, or nothing: stray files and dot-files in the folder are
    // never served.
    std::optional<std::string> listedFilePath(bool hd, const std::string& name) const;
    // What loading found, for the log: printed after the address line, which must come first.
    const std::vector<std::string>& loadNotes() const { return notes_; }

private:
    std::optional<std::string> filePath(bool hd, const std::string& name) const;

    struct DigestCache;
    std::shared_ptr<DigestCache> digests_;
    std::string dir_;
    std::set<std::pair<bool, std::string>> listed_;  // (in dl/hd/, name)
    std::string downloadList_ = "0";
    std::vector<Stage> eventStages_;
    std::vector<std::string> notes_;
    void note(std::string line) { notes_.push_back(std::move(line)); }
};
