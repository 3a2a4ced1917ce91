/*
 * Copies a picture and its caption into a folder under the writable path, as two files with one
 * stem. save() reads the picture before it touches the disk, so a missing one leaves nothing
 * behind; it then makes the folder, picks a free stem and writes the picture before the text.
 */
#include "game/host/ShareFolder.h"

#include "engine/svc/Clock.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/svc/RawFile.h"

std::string ShareFolder::folder() {
    return engine::FileUtils::instance().getWritablePath() + "shares/";
}

std::string ShareFolder::save(const std::string& text, const std::string& app,
                              const std::string& picturePath) {
    auto& files = engine::FileUtils::instance();
    std::string source = files.fullPathForFilename(picturePath);
    auto picture = source.empty() ? std::nullopt : engine::readRawFile(source);
    if (!picture) {
        engine::logWarning("share: picture [%s] not found", picturePath.c_str());
        return "";
    }
    std::string dir = folder();
    if (!files.createDirectory(dir)) {
        engine::logWarning("share: cannot create %s", dir.c_str());
        return "";
    }
    std::string ext = ".png";
    size_t dot = source.rfind('.');
    // A dot starts the extension when no slash follows it: "/a/pic.jpg" gives ".jpg", while
    // "/a.b/pic" keeps ".png".
    if (dot != std::string::npos && source.find('/', dot) == std::string::npos) ext = source.substr(dot);
    // Several shares within one second get successive numbers.
    std::string stem;
    for (int n = 1;; ++n) {
        stem = dir + "share-" + std::to_string(engine::Clock::instance().now()) + "-" + std::to_string(n);
        // Both names must be free, or the new pair would overwrite half of an older one.
        if (!files.isFileExist(stem + ext) && !files.isFileExist(stem + ".txt")) break;
    }
    if (!engine::writeFileAtomically(stem + ext, *picture) ||
        !engine::writeFileAtomically(stem + ".txt", "app: " + app + "\n" + text + "\n")) {
        return "";
    }
    return stem + ext;
}
