// A picture in memory, drawable by any renderer. Main thread only.
//
// The pixels stay in memory so that sizes are known in headless runs and so that each renderer can
// upload its own copy lazily, the first time it draws the texture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/gfx/Image.h"

namespace engine {

class Texture : public Ref {
public:
    // nullptr when the image is empty.
    static Texture* create(Image image, const std::string& key = "");
    // A picture decoded by `decode` the first time its pixels or size are asked for, so that pictures
    // no screen has shown yet cost nothing at start-up. A failed decode leaves an empty texture.
    static Texture* createDeferred(std::function<std::optional<Image>()> decode, const std::string& key);
    // Pictures are drawn at two pixels per point.
    static constexpr float kContentScale = 2.0f;

    int getPixelsWide() const { return getImage().width; }
    int getPixelsHigh() const { return getImage().height; }
    // Size in points.
    Size getContentSize() const {
        return Size(getPixelsWide() / kContentScale, getPixelsHigh() / kContentScale);
    }
    const Image& getImage() const;
    // The path it was loaded from, or "" for generated textures.
    const std::string& getKey() const { return key_; }

    // Replaces the pixels (render textures); renderers upload the new ones at their next draw.
    void setImage(Image image);
    // Identifies these pixels: renderers keep their upload per texture and re-upload when it changes.
    std::uint64_t getUniqueId() const { return id_; }
    std::uint64_t getVersion() const { return version_; }

    // A renderer keeps its uploaded copy here; the handle's deleter frees it.
    struct Upload {
        std::uint64_t owner = 0;  // the renderer's serial number, never reused
        std::uint64_t version = 0;
        std::shared_ptr<void> handle;
    };
    Upload& upload() const { return upload_; }

private:
    template <class T, class... Args>
    friend T* makeAutoreleased(Args&&... args);
    Texture(Image image, std::string key);

    mutable Image image_;
    mutable std::function<std::optional<Image>()> decode_;
    std::string key_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    mutable Upload upload_;
};

}  // namespace engine
