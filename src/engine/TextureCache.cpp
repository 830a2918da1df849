/*
 * Keeps one texture for each resolved path, so that asking for a file again returns the same
 * object. Both ways of adding an image share one lookup and differ only on a miss, where the file
 * is either decoded at once or read for its size alone. A failure is logged and not remembered, so
 * the next request tries again.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace lx {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
    return add(fileName, false);
}

Texture2D* TextureCache::addImageLazily(const std::string& fileName) {
    return add(fileName, true);
}

Texture2D* TextureCache::add(const std::string& fileName, bool lazily) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        log("TextureCache: image not found: %s", fileName.c_str());
        return nullptr;
    }
    auto it = textures_.find(path);
    // A hit ignores lazily: a picture first added lazily is not decoded by a later addImage.
    if (it != textures_.end())
        return it->second.get();
    // A file with a good header but damaged pixels passes the lazy way and fails only when its
    // rows are read.
    Texture2D* texture = lazily ? readHeader(path) : readWhole(path);
    if (!texture) {
        log("TextureCache: image not readable: %s", fileName.c_str());
        return nullptr;
    }
    textures_[path] = texture;
    return texture;
}

Texture2D* TextureCache::readHeader(const std::string& path) {
    int width = 0;
    int height = 0;
    return Image::readPngSize(path, width, height) ? Texture2D::createFromFile(path, width, height) : nullptr;
}

Texture2D* TextureCache::readWhole(const std::string& path) {
    std::vector<uint8_t> data = FileUtils::getInstance()->getDataFromFile(path);
    Image image;
    if (!image.initWithPngData(data.data(), data.size()))
        return nullptr;
    Texture2D* texture = Texture2D::createWithImage(image);
    // Lets the decoded pixels be freed later and read again from this path.
    if (texture)
        texture->setFileBacked(path);
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    // The key is used as given, without resolving it, and replaces a texture already kept under
    // it.
    if (texture)
        textures_[key] = texture;
}

std::string TextureCache::findKeyOfTexture(const Texture2D* texture) const {
    for (const auto& [key, kept] : textures_) {
        if (kept.get() == texture)
            return key;
    }
    return "";
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    // The exact key comes first, which finds textures from addTexture; only then is it resolved as
    // a file name. Nothing is loaded here.
    if (it != textures_.end())
        return it->second.get();
    std::string path = FileUtils::getInstance()->fullPathForFilename(key);
    it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
    // A texture still referenced elsewhere lives on, but adding its path again makes a second one.
    textures_.clear();
}

}  // namespace lx
