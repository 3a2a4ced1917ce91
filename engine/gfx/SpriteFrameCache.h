// Named sprite frames, filled from atlas property lists. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/gfx/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Loads an atlas found through the search paths (or an absolute path). Its texture is the metadata's
    // textureFileName, relative to the atlas's folder, else the atlas name with ".png". Loading an atlas
    // again replaces its frames. False (one log line, no frames added) when the list or its texture
    // cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Drops the frames that this atlas added.
    void removeSpriteFramesFromFile(const std::string& plist);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when unknown.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    bool load(const std::string& plistPath, const std::string& textureFile);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    // Atlas path -> names of the frames it added.
    std::map<std::string, std::vector<std::string>> atlases_;
};

}  // namespace engine
