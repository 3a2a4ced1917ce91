/*
 * Turns a font name into a font file. A name that is itself an existing font file is used
 * directly; otherwise the rounded Japanese face is tried, then the wide one, then the path
 * fontconfig suggests. The regular and bold results stay in statics after the first lookup, so
 * fonts installed later go unnoticed until the program restarts.
 */
#include "engine/gfx/FontLocator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/svc/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The size test comes first: without it the unsigned subtraction would wrap for a string shorter
// than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The rounded face suits the game; it has one weight only.
std::string roundedFace() {
    std::error_code ec;
    // With an error code, a missing directory gives an empty loop, and the caller goes on to the
    // next face.
    for (const auto& entry : fs::directory_iterator("/usr/share/fonts/truetype/motoya-l-maruberi", ec)) {
        if (endsWith(lower(entry.path().string()), ".ttf")) return entry.path().string();
    }
    return "";
}

std::string firstExisting(std::initializer_list<const char*> paths) {
    for (const char* p : paths) {
        if (exists(p)) return p;
    }
    return "";
}

// The face with the widest coverage of the Japanese ones.
std::string wideFace(bool bold) {
    return bold ? firstExisting({"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
                                 "/usr/share/fonts/truetype/noto/NotoSansCJK-Bold.ttc"})
                : firstExisting({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                 "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc"});
}

std::string askFontconfig(bool bold) {
    // A fixed command line: no part of it comes from the caller.
    FILE* pipe = popen(bold ? "fc-match -f '%{file}' ':lang=ja:weight=bold' 2>/dev/null"
                            : "fc-match -f '%{file}' ':lang=ja' 2>/dev/null",
                       "r");
    if (!pipe) return "";
    std::array<char, 1024> buf{};
    std::string out;
    while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    pclose(pipe);
    // When fc-match is not installed the output is empty, which fails this test as well.
    return exists(out) ? out : "";
}

FontFace japaneseFace(bool bold) {
    static const FontFace regular = [] {
        if (auto p = roundedFace(); !p.empty()) return FontFace{p, 0, false};
        if (auto p = wideFace(false); !p.empty()) return FontFace{p, 0, false};
        return FontFace{askFontconfig(false), 0, false};
    }();
    // The rounded face is emboldened by the rasterizer; a real bold file is not, or it would be
    // thickened twice. The last resort reads `regular`, so this must stay below it.
    static const FontFace boldFace = [] {
        if (auto p = roundedFace(); !p.empty()) return FontFace{p, 0, true};
        if (auto p = wideFace(true); !p.empty()) return FontFace{p, 0, false};
        if (auto p = askFontconfig(true); !p.empty()) return FontFace{p, 0, false};
        return FontFace{regular.path, 0, true};
    }();
    static const bool reported = [] {
        if (!regular.valid()) logWarning("font: no Japanese font found; labels stay empty");
        return true;
    }();
    (void)reported;
    return bold ? boldFace : regular;
}

}  // namespace

FontFace locateFont(const std::string& name) {
    const std::string key = lower(name);
    // The ending is compared in lower case, but the file is looked up under the name as given,
    // because paths can be case-sensitive: "A.TTF" matches ".ttf" and is still sought as "A.TTF".
    if ((endsWith(key, ".ttf") || endsWith(key, ".ttc") || endsWith(key, ".otf")) && exists(name)) {
        return FontFace{name, 0, false};
    }
    return japaneseFace(key.find("bold") != std::string::npos);
}

FontFace fallbackFont() {
    static const FontFace face{wideFace(false), 0, false};
    return face;
}

}  // namespace engine
