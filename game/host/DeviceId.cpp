/*
 * Hands out the UUID stored in the writable folder, and generates and stores a random one when the
 * file is missing or its first line fails the format check. Nothing is cached in memory, so each
 * call of get() reads the file again.
 */
#include "game/host/DeviceId.h"

#include <cstdio>
#include <random>

#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/svc/RawFile.h"

namespace {

std::string idPath() {
    return engine::FileUtils::instance().getWritablePath() + "device-id";
}

// Version 4 (random) UUID in its usual lower-case text form.
std::string makeUuid() {
    std::random_device device;
    unsigned char b[16];
    for (int i = 0; i < 16; i += 4) {
        unsigned int r = device();
        for (int k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    // The high half of byte 6 becomes the version and the top two bits of byte 8 the variant: 0xff
    // turns into 0x4f and 0xbf.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

}  // namespace

// Checks the shape only, not the version or variant bits. Upper-case hex digits fail.
bool DeviceId::isWellFormed(const std::string& id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        char c = id[i];
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (dash ? c != '-' : !hex) return false;
    }
    return true;
}

std::string DeviceId::get() {
    std::string path = idPath();
    if (auto stored = engine::readRawFile(path)) {
        std::string id = stored->substr(0, stored->find('\n'));
        if (isWellFormed(id)) return id;
        engine::logWarning("device id in %s is malformed; making a new one", path.c_str());
    }
    std::string id = makeUuid();
    // An identifier that could not be stored is not handed out, because the next call would make a
    // different one.
    if (!engine::writeFileAtomically(path, id + "\n")) return "";
    return id;
}
