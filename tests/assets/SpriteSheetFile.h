#pragma once

#include <map>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

// A sprite sheet's property list (TexturePacker format 3) as the engine reads it.
class SpriteSheetFile {
public:
    struct Frame {
        int x = 0, y = 0, w = 0, h = 0;   // textureRect in the page, top-left origin
        int sourceW = 0, sourceH = 0;     // spriteSourceSize: the untrimmed size
        double offsetX = 0, offsetY = 0;  // spriteOffset: trimmed centre against the source centre, y up
        bool rotated = false;
    };

    bool load(const std::string& plistPath);
    const std::map<std::string, Frame>& frames() const { return frames_; }
    const std::string& textureFileName() const { return textureFileName_; }
    int pageWidth() const { return pageW_; }
    int pageHeight() const { return pageH_; }
    const std::string& error() const { return error_; }

private:
    bool readFrame(const std::string& name, const tinyxml2::XMLElement* dict);
    bool fail(const std::string& what);

    std::map<std::string, Frame> frames_;
    std::string textureFileName_;
    int pageW_ = 0, pageH_ = 0;
    std::string path_;
    std::string error_;
};
