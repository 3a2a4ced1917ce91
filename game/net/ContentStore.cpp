/*
 * Keeps the downloaded files in the writable folder in step with their rows in the download list
 * and their recorded digests. A body passes through store(), which checks it, writes it, marks the
 * row and drops stale cache entries; a row is marked only after its file is written. Later
 * recheckStored() compares the files with the records and puts bad ones back to pending, and
 * loadStoredAtlases() feeds the frame cache. File names come from the list, so they are tested
 * with isSafeFileName() before a path built from them is read, written or deleted.
 */
#include "game/net/ContentStore.h"

#include "engine/gfx/AtlasParser.h"
#include "engine/gfx/GraphicsBackend.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/svc/Plist.h"
#include "game/data/ContentDigests.h"
#include "game/data/DB.h"
#include "game/data/Database.h"
#include "game/data/MasterImport.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/net/ServerAnswers.h"

namespace {

// Selectors for DB::getdlDataList: 2 asks for all rows, 1 for those marked stored.
constexpr int kEveryFile = 2;
constexpr int kStored = 1;

// Rows of DB::getdlDataList: fileno, filename, filetype, filever.
constexpr size_t kFileno = 0;
constexpr size_t kName = 1;
constexpr size_t kType = 2;

// The last chunk of every PNG: length 0, "IEND", its CRC.
const std::string kPngEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);

bool listedFile(const std::string& name) {
    for (const auto& row : DB::getdlDataList(kEveryFile))
        if (row.size() > kName && row[kName] == name) return true;
    return false;
}

// The cheap tests of the signature and the closing chunk run before the costly decode. A picture
// cut short lacks the closing chunk, and the size test keeps the subtraction from wrapping on a
// tiny body.
bool wholePicture(const std::string& bytes) {
    return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0 && bytes.size() >= kPngEnd.size() &&
           bytes.compare(bytes.size() - kPngEnd.size(), kPngEnd.size(), kPngEnd) == 0 &&
           engine::decodeImage(bytes).has_value();
}

// The texture need not be here yet: it may lie in the writable folder, be found on the search
// path, or merely be listed, since the atlas can arrive before its picture.
bool wholeAtlas(const std::string& bytes) {
    auto root = engine::parsePlist(bytes);
    if (!root || !root->isDict()) return false;
    auto atlas = engine::parseAtlas(root->asDict(), "downloaded atlas");
    if (!atlas || atlas->frames.empty() || !ServerAnswers::isSafeFileName(atlas->textureFileName))
        return false;
    const std::string& texture = atlas->textureFileName;
    return engine::FileUtils::instance().isFileExist(ContentStore::pathOf(texture)) ||
           !engine::FileUtils::instance().fullPathForFilename(texture).empty() || listedFile(texture);
}

// Only `expected` is folded to lower case, so "AB" matches "ab" but `actual` has to be lower case
// already.
bool sameDigest(const std::string& expected, const std::string& actual) {
    if (expected.size() != actual.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i) {
        char c = expected[i];
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        if (c != actual[i]) return false;
    }
    return true;
}

// The file as it now lies in the folder, with the digest its bytes were checked against.
ContentDigests::Entry entryOf(const std::string& path, const std::string& sha256, size_t size) {
    // Call it after the write, since the stamp has to be that of the new file. If the stat fails,
    // the stamp stays empty.
    auto stat = ContentDigests::statOf(path);
    return {sha256, static_cast<long long>(size), stat ? stat->stamp : ""};
}

// A stored file still has the bytes it was stored with; a file stored before digests were kept is
// taken as it is.
bool unchanged(int fileno, const std::string& path) {
    auto recorded = ContentDigests::find(fileno);
    auto now = ContentDigests::statOf(path);
    if (!now) return false;
    // Same size and stamp as recorded: the file is taken as unchanged without reading it through.
    if (recorded && recorded->size == now->size && recorded->stamp == now->stamp) return true;
    auto digest = ContentDigests::ofFile(path);
    if (!digest) return false;
    if (recorded && recorded->sha256 != digest->sha256) return false;
    // The bytes are good though the stamp differs or no record existed. Recording the fresh entry
    // lets the next check take the short way above.
    ContentDigests::record(fileno, *digest);
    return true;
}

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
        // The row and its digest go even when the name was unsafe and no file was touched, so the
        // list is emptied of such entries too.
        DB::deldlData(Util::toInt(row[kFileno]));
        ContentDigests::forget(Util::toInt(row[kFileno]));
    }
    settings::reload_count.store(0);
}

void ContentStore::recheckStored() {
    for (const auto& row : DB::getdlDataList(kStored)) {
        if (row.size() <= kName) continue;
        const std::string& name = row[kName];
        int fileno = Util::toInt(row[kFileno]);
        // The name is tested first, so no path is built from an unsafe one.
        bool sound = ServerAnswers::isSafeFileName(name) && unchanged(fileno, pathOf(name));
        if (!sound) engine::logWarning("content file %s is missing or damaged, fetched again", name.c_str());
        // probe() runs only on a sound file. Setting the flag to 0 makes the row pending, which is
        // what the download screen fetches; the file itself stays until it is overwritten.
        if (!sound || !MasterImport::probe(name)) DB::setisDLCheck(fileno, 0);
    }
}

void ContentStore::loadStoredAtlases() {
    for (const auto& row : DB::getdlDataTypeList(kAtlas)) {
        if (row.size() <= kName || !ServerAnswers::isSafeFileName(row[kName])) continue;
        // Loaded under the full path, the same key store() uses to remove the frames of an old
        // version.
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(pathOf(row[kName]));
    }
}

// The type decides first and the name only after it. A file that is neither picture, atlas nor
// master file has nothing to test and passes.
bool ContentStore::looksComplete(int type, const std::string& name, const std::string& bytes) {
    if (type == kPicture) return wholePicture(bytes);
    if (type == kAtlas) return wholeAtlas(bytes);
    if (MasterImport::isMasterFile(name))
        return !bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n');
    return true;
}

ContentStore::Outcome ContentStore::store(int fileno, const std::string& name, int type,
                                          const std::string& bytes, const Expected& expected) {
    // Computed even when the server sent no digest, because it is also what gets recorded for
    // later rechecks. The server's size counts only together with its digest.
    std::string digest = ContentDigests::sha256Hex(bytes);
    bool checked = expected.sha256.empty()
                       ? looksComplete(type, name, bytes)
                       : sameDigest(expected.sha256, digest) &&
                             (!expected.size || *expected.size == static_cast<long long>(bytes.size()));
    if (!ServerAnswers::isSafeFileName(name) || !checked) {
        engine::logWarning("content file %d (%s) refused: %zu bytes, not the file", fileno, name.c_str(),
                           bytes.size());
        return Outcome::Refused;
    }
    std::string path = pathOf(name);
    if (!engine::FileUtils::instance().writeStringToFile(bytes, path)) {
        engine::logWarning("content file %s could not be written", name.c_str());
        return Outcome::WriteFailed;
    }
    if (!MasterImport::isMasterFile(name)) {
        // The mark and the digest are written in one transaction, so a row does not become stored
        // while its digest record is still that of older bytes. If this fails, the new file is on
        // disk but the caller gets WriteFailed.
        bool marked = Database::instance().transaction([&] {
            DB::setisDLCheck(fileno, 1);
            ContentDigests::record(fileno, entryOf(path, digest, bytes.size()));
            return true;
        });
        if (!marked) return Outcome::WriteFailed;
    }
    if (type == kAtlas) engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(path);
    if (type == kPicture) {
        // The texture may have been cached under its bare name or its full path, so both keys are
        // dropped.
        engine::TextureCache::instance().removeTextureForKey(name);
        engine::TextureCache::instance().removeTextureForKey(path);
    }
    return Outcome::Stored;
}
