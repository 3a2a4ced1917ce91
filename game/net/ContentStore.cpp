#include "game/net/ContentStore.h"

#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/svc/Plist.h"
#include "game/data/DB.h"
#include "game/data/MasterImport.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/net/ServerAnswers.h"

namespace {

constexpr int kEveryFile = 2;
constexpr int kStored = 1;

// Rows of DB::getdlDataList: fileno, filename, filetype, filever.
constexpr size_t kFileno = 0;
constexpr size_t kName = 1;
constexpr size_t kType = 2;

}  // namespace

std::string ContentStore::pathOf(const std::string& name) {
    return engine::FileUtils::instance().getWritablePath() + name;
}

void ContentStore::forgetAll() {
    auto& files = engine::FileUtils::instance();
    for (const auto& row : DB::getdlDataList(kEveryFile)) {
        if (row.size() <= kName) continue;
        // A name that is not a plain base name never became a file of ours.
        if (ServerAnswers::isSafeFileName(row[kName]) && files.isFileExist(pathOf(row[kName])))
            files.removeFile(pathOf(row[kName]));
        DB::deldlData(Util::toInt(row[kFileno]));
    }
    settings::reload_count.store(0);
}

void ContentStore::recheckStored() {
    auto& files = engine::FileUtils::instance();
    for (const auto& row : DB::getdlDataList(kStored)) {
        if (row.size() <= kName) continue;
        const std::string& name = row[kName];
        bool present = ServerAnswers::isSafeFileName(name) && files.isFileExist(pathOf(name));
        if (!present || !MasterImport::probe(name)) DB::setisDLCheck(Util::toInt(row[kFileno]), 0);
    }
}

void ContentStore::loadStoredAtlases() {
    for (const auto& row : DB::getdlDataTypeList(kAtlas)) {
        if (row.size() <= kName || !ServerAnswers::isSafeFileName(row[kName])) continue;
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(pathOf(row[kName]));
    }
}

bool ContentStore::looksComplete(int type, const std::string& bytes) {
    if (type == kPicture) return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
    if (type == kAtlas) return engine::parsePlist(bytes).has_value();
    return true;
}

bool ContentStore::store(int fileno, const std::string& name, int type, const std::string& bytes) {
    if (!ServerAnswers::isSafeFileName(name) || !looksComplete(type, bytes)) {
        engine::log("content file %d (%s) refused", fileno, name.c_str());
        return false;
    }
    std::string path = pathOf(name);
    if (!engine::FileUtils::instance().writeStringToFile(bytes, path)) {
        engine::log("content file %s could not be written", name.c_str());
        return false;
    }
    if (!MasterImport::isMasterFile(name)) DB::setisDLCheck(fileno, 1);
    if (type == kAtlas) engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(path);
    if (type == kPicture) {
        engine::TextureCache::instance().removeTextureForKey(name);
        engine::TextureCache::instance().removeTextureForKey(path);
    }
    return true;
}
