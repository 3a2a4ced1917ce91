#include "tools/contentcheck/CsvFile.h"

#include <fstream>
#include <sstream>

#include "tools/contentcheck/Fields.h"

namespace contentcheck {

std::optional<CsvFile> CsvFile::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    const auto slash = path.find_last_of('/');
    return parse(slash == std::string::npos ? path : path.substr(slash + 1), text.str());
}

std::optional<CsvFile> CsvFile::open(const std::string& dir, const std::string& name, Report& report) {
    auto file = read(dir + "/" + name);
    if (!file) report.fail(name, 0, "file is missing or unreadable");
    return file;
}

std::optional<CsvFile> CsvFile::openTable(const std::string& dir, const std::string& name, Report& report) {
    auto file = open(dir, name, report);
    if (file && file->hasLineFeed())
        report.fail(name, 0, "holds line feeds; lines must end in a carriage return alone");
    return file;
}

CsvFile CsvFile::parse(const std::string& name, const std::string& text) {
    CsvFile file;
    file.name_ = name;
    file.hasLineFeed_ = text.find('\n') != std::string::npos;
    file.hasCrLf_ = text.find("\r\n") != std::string::npos;
    const auto lines = fields::split(text, '\r');
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) {
            file.header_ = fields::split(lines[i], ',');
            continue;
        }
        file.rows_.push_back({static_cast<int>(i + 1), fields::split(lines[i], ',')});
    }
    return file;
}

}  // namespace contentcheck
