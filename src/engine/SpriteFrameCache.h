#pragma once
// Frames by name, registered from TexturePacker property lists (format 2 and 3). The sheet's
// texture is named in its metadata (textureFileName / realTextureFileName) and found beside
// the .plist, else through the search folders.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"

namespace lx {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads a sheet through the search folders; false and one log line when the file, its
    // texture or its layout is broken (nothing is registered then). Loading twice is a no-op.
    bool addSpriteFramesWithFile(const std::string& plist);
    // Parses a sheet already in memory; texturePath is the texture's full path (or the name
    // to resolve when the metadata names none).
    bool addSpriteFramesWithData(const std::string& plistXml, Texture2D* texture, const std::string& sheetName);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null and "SpriteFrameCache: frame not found: NAME" when unknown.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // Null without a log line.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return findSpriteFrame(name) != nullptr; }
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    bool isSheetLoaded(const std::string& plist) const { return sheets_.count(plist) != 0; }
    // The first name the frame is registered under, or "" (a linear search: for tools and dumps).
    std::string findNameOfFrame(const SpriteFrame* frame) const;
    // The frame names a sheet registered.
    std::vector<std::string> getFrameNamesOfSheet(const std::string& plist) const;

    // A checker frame standing in for a missing picture.
    static SpriteFrame* placeholderFrame();

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;  // plist -> its frame names
};

}  // namespace lx
