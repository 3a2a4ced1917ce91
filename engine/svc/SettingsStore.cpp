/*
 * Keeps typed settings in memory and saves them as a checksummed text file with one earlier
 * generation beside it. open() loads the file, or the .prev copy when the main one does not parse;
 * the getters and setters then work only on values_, and nothing reaches the disk until flush().
 * fileSound_ links the two ends: it is set once the file at path_ has been parsed or written here,
 * and flush() keeps only such a file as the previous generation. open() must come before flush(),
 * which refuses an empty path.
 */
#include "engine/svc/SettingsStore.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "common/Fnv1a.h"
#include "engine/svc/Log.h"
#include "engine/svc/RawFile.h"

namespace engine {
namespace {

// File layout, one entry a line:
//   birds-settings 1
//   i KEY 42 | b KEY 1 | s KEY TEXT      (KEY and TEXT with bytes <= ' ', DEL and '\' as \xHH)
//   end COUNT CHECKSUM                    (FNV-1a of every byte before this line, hex)
// The closing line makes a truncated or damaged file detectable instead of half-read.
constexpr const char* kHeader = "birds-settings 1\n";

// Settings files have always been summed from this start value (a digit short of the usual one); files on
// disk carry it, so it stays.
std::uint64_t fnv1a(const std::string& bytes) {
    return common::fnv1a64(bytes, 1469598103934665603ull);
}

std::string escape(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so bytes of 0x80 and above, as in UTF-8, pass through instead of comparing as
    // negative. "a b" becomes "a\x20b", which leaves raw spaces and line feeds free to separate
    // fields and lines.
    for (unsigned char c : text) {
        if (c <= ' ' || c == 0x7f || c == '\\') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Four characters are needed from the backslash on: "\x20" at 0 passes with size 4 (0 + 3
        // < 4), "\x2" with size 3 does not.
        if (i + 3 >= text.size()) return std::nullopt;
        if (text[i + 1] != 'x') return std::nullopt;
        int hi = hexDigit(text[i + 2]), lo = hexDigit(text[i + 3]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
    }
    return out;
}

template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "42x" stops early and an overflowing value sets ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// All or nothing: one bad line rejects the whole file, so open() can turn to the previous
// generation.
std::optional<std::map<std::string, SettingsStore::Value>> parseFile(const std::string& content) {
    if (content.compare(0, std::strlen(kHeader), kHeader) != 0) return std::nullopt;
    // Line feeds inside texts are escaped, so the last match is the closing line. The header's own
    // line feed lets it match with no entries too.
    auto endLine = content.rfind("\nend ");
    // The final line feed also proves at least 6 characters from endLine on, so the length below
    // cannot wrap.
    if (endLine == std::string::npos || content.empty() || content.back() != '\n') return std::nullopt;
    // Keeps its last line feed, so it holds the very bytes formatFile() summed, and each search
    // for a line end below succeeds.
    std::string body = content.substr(0, endLine + 1);
    // Leaves out the 5 characters of "\nend " and the final line feed: of "\nend 2 ff\n" (10
    // characters) 10 - 6 = 4 remain, "2 ff".
    std::string_view trailer(content.data() + endLine + 5, content.size() - endLine - 6);
    auto space = trailer.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    auto count = parseNumber<size_t>(trailer.substr(0, space));
    std::uint64_t checksum = 0;
    auto hex = trailer.substr(space + 1);
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), checksum, 16);
    if (!count || ec != std::errc() || end != hex.data() + hex.size() || checksum != fnv1a(body))
        return std::nullopt;

    std::map<std::string, SettingsStore::Value> values;
    size_t pos = std::strlen(kHeader);
    while (pos < body.size()) {
        size_t eol = body.find('\n', pos);
        std::string_view line(body.data() + pos, eol - pos);
        pos = eol + 1;
        // The shortest entry is an empty text under a one-letter key, "s k ", with 4 characters.
        if (line.size() < 4 || line[1] != ' ') return std::nullopt;
        auto keyEnd = line.find(' ', 2);
        if (keyEnd == std::string_view::npos) return std::nullopt;
        auto key = unescape(line.substr(2, keyEnd - 2));
        auto raw = line.substr(keyEnd + 1);
        if (!key || key->empty()) return std::nullopt;
        switch (line[0]) {
            case 'i': {
                auto v = parseNumber<int>(raw);
                if (!v) return std::nullopt;
                values[*key] = *v;
                break;
            }
            case 'b':
                if (raw != "0" && raw != "1") return std::nullopt;
                values[*key] = raw == "1";
                break;
            case 's': {
                auto v = unescape(raw);
                if (!v) return std::nullopt;
                values[*key] = *v;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    // A repeated key collapses into one map entry, so the count also exposes duplicates.
    if (values.size() != *count) return std::nullopt;
    return values;
}

std::string formatFile(const std::map<std::string, SettingsStore::Value>& values) {
    std::string body = kHeader;
    for (const auto& [key, value] : values) {
        if (auto* i = std::get_if<int>(&value))
            body += "i " + escape(key) + " " + std::to_string(*i) + "\n";
        else if (auto* b = std::get_if<bool>(&value))
            body += "b " + escape(key) + (*b ? " 1\n" : " 0\n");
        else
            body += "s " + escape(key) + " " + escape(std::get<std::string>(value)) + "\n";
    }
    char trailer[64];
    std::snprintf(trailer, sizeof trailer, "end %zu %llx\n", values.size(),
                  static_cast<unsigned long long>(fnv1a(body)));
    return body + trailer;
}

std::string previousPath(const std::string& path) {
    return path + ".prev";
}

}  // namespace

SettingsStore& SettingsStore::instance() {
    static SettingsStore store;
    return store;
}

bool SettingsStore::open(const std::string& filePath) {
    path_ = filePath;
    values_.clear();
    fileSound_ = false;
    restoredPrevious_ = false;
    auto content = readRawFile(filePath);
    // errno still comes from readRawFile(). A missing file is a first start: empty, successful,
    // and .prev is not consulted.
    if (!content && errno == ENOENT) return true;
    auto parsed = content ? parseFile(*content) : std::nullopt;
    if (parsed) {
        values_ = std::move(*parsed);
        fileSound_ = true;
        return true;
    }
    auto previous = readRawFile(previousPath(filePath));
    auto restored = previous ? parseFile(*previous) : std::nullopt;
    if (!restored) {
        logWarning(
            "settings: %s is damaged or unreadable, and no previous generation is sound; starting empty",
            filePath.c_str());
        return false;
    }
    logWarning("settings: %s is damaged or unreadable; the previous generation was loaded", filePath.c_str());
    values_ = std::move(*restored);
    // fileSound_ stays false, so the next flush() does not put the damaged file over the good
    // previous generation.
    restoredPrevious_ = true;
    return true;
}

// Integers and booleans read as each other; a text under the key gives def.
int SettingsStore::getIntegerForKey(const std::string& key, int def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    if (auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
    return def;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    if (auto* i = std::get_if<int>(&it->second)) return *i != 0;
    return def;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return def;
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    set(key, value);
}
void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    set(key, value);
}
void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, value);
}

void SettingsStore::set(const std::string& key, Value value) {
    // parseFile() rejects a file with an empty key, so one such entry would cost all settings.
    if (key.empty()) {
        logWarning("settings: refusing an empty key");
        return;
    }
    values_[key] = std::move(value);
}

bool SettingsStore::flush() {
    if (path_.empty()) {
        logWarning("settings: flush without an open file");
        return false;
    }
    // The sound file being replaced is kept under the second name, through a temporary link renamed
    // into place, so a crash leaves the old previous generation or the new one.
    if (fileSound_) {
        std::string previous = previousPath(path_);
        // link() fails when the name exists, so a leftover from a crash is removed first. The link
        // shares the old file's data, and since writeFileAtomically() replaces the name instead of
        // writing into the file, that data stays intact.
        std::string link = previous + ".tmp";
        ::unlink(link.c_str());
        if (::link(path_.c_str(), link.c_str()) != 0 || std::rename(link.c_str(), previous.c_str()) != 0) {
            logWarning("settings: cannot keep the previous generation (%s)", std::strerror(errno));
            ::unlink(link.c_str());
        }
    }
    if (!writeFileAtomically(path_, formatFile(values_))) return false;
    fileSound_ = true;
    return true;
}

// Does not flush; unsaved changes are dropped. With path_ empty a later flush() fails until open()
// is called again.
void SettingsStore::close() {
    path_.clear();
    values_.clear();
    fileSound_ = false;
}

}  // namespace engine
