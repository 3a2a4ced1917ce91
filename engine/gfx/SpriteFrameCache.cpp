/*
 * Registers the frames of atlas lists under their names and remembers which names each list
 * brought in. Loading resolves the list to its full path, parses it, picks a texture and only then
 * swaps the old frames for the new. frames_ answers lookups by name, while atlases_ maps a list's
 * path to its names, so that a whole atlas can be dropped at once.
 */
#include "engine/gfx/SpriteFrameCache.h"

#include "engine/gfx/AtlasParser.h"
#include "engine/gfx/TextureCache.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"

namespace engine {
namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // Keeps the slash, so a file name can be appended directly: "ui/menu.plist" gives "ui/", and a
    // bare name gives "".
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot counts only after the last slash: "v1.2/menu" becomes "v1.2/menu.png" rather than
    // "v1.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    const std::string path = FileUtils::instance().fullPathForFilename(plist);
    if (path.empty()) {
        logWarning("atlas: no file %s", plist.c_str());
        return false;
    }
    return load(path, textureFile);
}

bool SpriteFrameCache::load(const std::string& plistPath, const std::string& textureFile) {
    auto root = parsePlist(FileUtils::instance().getStringFromFile(plistPath));
    if (!root || !root->isDict()) {
        logWarning("atlas: %s is not a property list dictionary", plistPath.c_str());
        return false;
    }
    auto atlas = parseAtlas(root->asDict(), plistPath);
    if (!atlas) return false;
    std::string texturePath = textureFile;
    // The caller's texture comes first, then the one named in the list, taken from the list's
    // folder, then the list's own name with a .png ending.
    if (texturePath.empty()) {
        texturePath = atlas->textureFileName.empty() ? withPngExtension(plistPath)
                                                     : folderOf(plistPath) + atlas->textureFileName;
    }
    // A rewritten atlas comes with a rewritten texture.
    TextureCache::instance().removeTextureForKey(texturePath);
    // Atlas pictures are decoded when a frame of theirs is first drawn: start-up registers many atlases
    // whose pictures the first screen never shows.
    Texture* texture = TextureCache::instance().addImageDeferred(texturePath);
    if (!texture) {
        logWarning("atlas: %s has no readable texture %s", plistPath.c_str(), texturePath.c_str());
        return false;
    }
    // Done only once list and texture are at hand, so a failed reload leaves the old frames
    // registered. It also clears names that the new list no longer contains.
    removeSpriteFramesFromFile(plistPath);
    // Must follow the removal, which erases this entry and would leave the reference dangling.
    std::vector<std::string>& names = atlases_[plistPath];
    for (const AtlasFrame& f : atlas->frames) {
        frames_[f.name] =
            SpriteFrame::create(texture, f.rectInPixels, f.rotated, f.offsetInPixels, f.originalSizeInPixels);
        names.push_back(f.name);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return atlases_.count(FileUtils::instance().fullPathForFilename(plist)) > 0 || atlases_.count(plist) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // The braces copy both strings, so the key stays valid while entries are erased. When both are
    // equal, the second pass finds nothing and moves on.
    for (const std::string& key : {plist, FileUtils::instance().fullPathForFilename(plist)}) {
        auto it = atlases_.find(key);
        if (it == atlases_.end()) continue;
        for (const std::string& name : it->second) frames_.erase(name);
        atlases_.erase(it);
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // Replaces a frame of the same name but records it under no atlas; a null frame leaves the
    // existing entry alone.
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    // The cache keeps its own reference, so a caller that needs the frame beyond its removal must
    // hold one too.
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The atlas that brought the name in still counts as loaded.
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    // Cleared along with the frames, or isSpriteFramesWithFileLoaded would go on reporting atlases
    // whose frames are gone.
    atlases_.clear();
}

}  // namespace engine
