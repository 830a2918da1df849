#pragma once
// Textures by full path, loaded once.
#include <map>
#include <string>

#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace lx {

class TextureCache {
public:
    static TextureCache* getInstance();

    // Name resolved through FileUtils. Null (and "TextureCache: image not found: NAME") when missing or broken.
    Texture2D* addImage(const std::string& fileName);
    // The same, but only the file's header is read now: the pixels come when the picture is first
    // drawn (sheets, so that a screen loads only the sheets it shows).
    Texture2D* addImageLazily(const std::string& fileName);
    // Keeps a texture under a key of one's own.
    void addTexture(Texture2D* texture, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key the texture is kept under (a full path for addImage), or "" (a linear search).
    std::string findKeyOfTexture(const Texture2D* texture) const;
    void removeAllTextures();

private:
    Texture2D* add(const std::string& fileName, bool lazily);
    static Texture2D* readHeader(const std::string& path);
    static Texture2D* readWhole(const std::string& path);

    std::map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace lx
