/*
 * Turns sprite sheets in plist form into SpriteFrames that can be looked up by name.
 * addSpriteFramesWithFile finds the sheet and its texture and passes both to
 * addSpriteFramesWithData, which reads each entry into a FrameLayout and registers the frames only
 * when all of them pass. frames_ maps names and aliases to frames, while sheets_ remembers which
 * names a sheet brought in, both to skip a repeated load and to remove them again. A lookup that
 * misses returns null, and the caller decides whether to use placeholderFrame.
 */
#include "engine/SpriteFrameCache.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PlistValue.h"
#include "engine/TextureCache.h"

namespace lx {

namespace {

constexpr double kMaxCoordinate = 1e6;

// "{1,2}" or "{{1,2},{3,4}}" -> the numbers in order; false unless exactly `count` were found.
bool parseNumbers(const std::string& text, float* out, int count) {
    // Everything that cannot start a number is skipped, so braces, commas and spaces only
    // separate. "{{1,2},{3,4}}" with count 4 gives 1, 2, 3, 4; "{1}" with count 2 finds one number
    // and fails. Scanning stops as soon as count numbers are read.
    int found = 0;
    const char* p = text.c_str();
    while (*p && found < count) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            double v = std::strtod(p, &end);
            // A lone "-" looks like the start of a number but strtod consumes nothing; without
            // this exit the loop would stay on it forever.
            if (end == p)
                return false;
            // A value too large for a double, such as 1e999, comes back as infinity and is
            // refused.
            if (!std::isfinite(v))
                return false;
            out[found++] = static_cast<float>(v);
            p = end;
        } else {
            ++p;
        }
    }
    return found == count;
}

// "{x,y}" as a point or a size.
template <typename Pair>
bool readPair(const PlistValue* v, Pair& out) {
    // out is written only on success, so a caller that ignores the result keeps the value it had.
    float n[2];
    if (!v || !parseNumbers(v->asString(), n, 2))
        return false;
    out = Pair(n[0], n[1]);
    return true;
}

bool readRect(const PlistValue* v, Rect& out) {
    float n[4];
    if (!v || !parseNumbers(v->asString(), n, 4))
        return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

// A checked sheet entry before it becomes a SpriteFrame. All values are in texture pixels, and the
// rectangle's width and height are those of the upright picture even when it is stored rotated.
struct FrameLayout {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
    std::vector<std::string> aliases;
};

// One frame entry in any of the layouts TexturePacker writes (formats 0 to 3).
bool readFrame(const PlistValue& dict, int format, FrameLayout& f) {
    if (!dict.isDict())
        return false;
    switch (format) {
        case 0: {
            auto num = [&](const char* key, float& out) {
                const PlistValue* v = dict.find(key);
                if (!v)
                    return false;
                // NAN as the fallback makes a value without a number fail the finite test below.
                double value = v->asNumber(NAN);
                if (!std::isfinite(value) || std::fabs(value) > kMaxCoordinate)
                    return false;
                out = static_cast<float>(value);
                return true;
            };
            float ow = 0, oh = 0;
            if (!num("x", f.rect.origin.x) || !num("y", f.rect.origin.y) || !num("width", f.rect.size.width) ||
                !num("height", f.rect.size.height)) {
                return false;
            }
            // These four are optional: their results are ignored, and a missing one leaves its
            // zero in place.
            num("offsetX", f.offset.x);
            num("offsetY", f.offset.y);
            num("originalWidth", ow);
            num("originalHeight", oh);
            // A negative original size is taken by its magnitude; a missing one stays 0 and is
            // replaced by the rectangle's size at the end.
            f.original = Size(std::fabs(ow), std::fabs(oh));
            break;
        }
        case 1:
        case 2:
        case 3: {
            // Format 3 names the same four values its own way.
            const bool three = format == 3;
            // The rectangle is the one required value here. A missing offset stays zero, a missing
            // original size means untrimmed, and a missing rotation flag means upright.
            if (!readRect(dict.find(three ? "textureRect" : "frame"), f.rect))
                return false;
            readPair(dict.find(three ? "spriteOffset" : "offset"), f.offset);
            if (!readPair(dict.find(three ? "spriteSourceSize" : "sourceSize"), f.original))
                f.original = f.rect.size;
            if (const PlistValue* r = dict.find(three ? "textureRotated" : "rotated"))
                f.rotated = r->asBool();
            if (!three)
                break;
            // When present, spriteSize replaces the width and height read from textureRect, while
            // the origin stays.
            Size spriteSize;
            if (readPair(dict.find("spriteSize"), spriteSize))
                f.rect.size = spriteSize;
            if (const PlistValue* a = dict.find("aliases")) {
                for (const PlistValue& alias : a->items())
                    f.aliases.push_back(alias.asString());
            }
            break;
        }
        default:
            return false;
    }
    // Catches zero or negative sizes in every format, so an accepted frame always has a positive
    // original size.
    if (f.original.width <= 0 || f.original.height <= 0)
        f.original = f.rect.size;
    return f.rect.size.width > 0 && f.rect.size.height > 0;
}

// The frame must lie inside the texture (a rotated frame occupies height x width there).
bool fitsTexture(const FrameLayout& f, const Texture2D* texture) {
    // A 30 x 20 picture stored rotated needs 20 x 30 texels.
    float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    // Half a texel of slack allows for fractional coordinates: in a texture 256 wide, a right edge
    // at 256.4 passes and one at 257 does not.
    return f.rect.origin.x >= 0 && f.rect.origin.y >= 0 && f.rect.origin.x + w <= texture->getPixelsWide() + 0.5f &&
           f.rect.origin.y + h <= texture->getPixelsHigh() + 0.5f;
}

// The slash is kept so that a file name can be appended directly: "ui/menu.plist" gives "ui/", and
// a path without a slash gives "".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // Sheets are known by the name given here, not by the resolved path. A sheet that failed to
    // load has no entry, so the next call tries it again.
    if (sheets_.count(plist))
        return true;
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(plist);
    if (path.empty()) {
        log("SpriteFrameCache: sheet not found: %s", plist.c_str());
        return false;
    }
    std::string xml = files->getStringFromFile(path);
    PlistValue root;
    std::string error;
    // Parsed here only to learn the texture's name; addSpriteFramesWithData parses the same text
    // again for the frames.
    if (!PlistValue::parse(xml, root, error) || !root.isDict()) {
        log("SpriteFrameCache: damaged sheet %s: %s", plist.c_str(), error.empty() ? "not a dict" : error.c_str());
        return false;
    }
    // The texture: named in the metadata, else the sheet's name with .png; beside the sheet first.
    std::string textureName;
    if (const PlistValue* meta = root.find("metadata")) {
        if (const PlistValue* t = meta->find("realTextureFileName"))
            textureName = t->asString();
        if (textureName.empty()) {
            if (const PlistValue* t = meta->find("textureFileName"))
                textureName = t->asString();
        }
    }
    if (textureName.empty()) {
        // "menu.plist" becomes "menu.png", and a name without a dot just gets the ending.
        size_t dot = plist.rfind('.');
        textureName = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
    // A sheet may not name its texture by an absolute path or with ".." in it. Reading the first
    // character is valid because the fallback above leaves no empty name.
    if (textureName.find("..") != std::string::npos || textureName[0] == '/') {
        log("SpriteFrameCache: damaged sheet %s: bad texture name %s", plist.c_str(), textureName.c_str());
        return false;
    }
    // Beside the sheet first, then through the search folders.
    std::string texturePath = files->fullPathForFilename(folderOf(path) + textureName);
    if (texturePath.empty())
        texturePath = files->fullPathForFilename(textureName);
    if (texturePath.empty()) {
        log("SpriteFrameCache: texture %s of %s not found", textureName.c_str(), plist.c_str());
        return false;
    }
    // Only the header now: the sheet's pixels are read when one of its frames is first drawn.
    Texture2D* texture = TextureCache::getInstance()->addImageLazily(texturePath);  // logs a damaged picture
    if (!texture)
        return false;
    return addSpriteFramesWithData(xml, texture, plist);
}

bool SpriteFrameCache::addSpriteFramesWithData(const std::string& plistXml, Texture2D* texture,
                                               const std::string& sheetName) {
    if (!texture)
        return false;
    PlistValue root;
    std::string error;
    if (!PlistValue::parse(plistXml, root, error) || !root.isDict()) {
        log("SpriteFrameCache: damaged sheet %s: %s", sheetName.c_str(), error.empty() ? "not a dict" : error.c_str());
        return false;
    }
    // A sheet that states no format is read as format 0.
    int format = 0;
    if (const PlistValue* meta = root.find("metadata")) {
        if (const PlistValue* f = meta->find("format")) {
            double value = f->asNumber(0);
            // A fraction is cut off, so 2.5 reads as format 2. With -1, readFrame refuses every
            // entry it is given.
            format = value >= 0 && value <= 3 ? static_cast<int>(value) : -1;  // -1: unknown, refused
        }
    }
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        log("SpriteFrameCache: damaged sheet %s: no frames", sheetName.c_str());
        return false;
    }
    // Everything is checked before anything is registered: a broken sheet adds nothing.
    std::vector<std::pair<std::string, FrameLayout>> layouts;
    for (const auto& [name, dict] : frames->members()) {
        FrameLayout layout;
        if (name.empty() || !readFrame(dict, format, layout) || !fitsTexture(layout, texture)) {
            log("SpriteFrameCache: damaged sheet %s: bad frame %s", sheetName.c_str(), name.c_str());
            return false;
        }
        layouts.emplace_back(name, layout);
    }
    // Creates the sheet's entry even when it holds no frames, which marks it as loaded.
    std::vector<std::string>& names = sheets_[sheetName];
    for (auto& [name, layout] : layouts) {
        SpriteFrame* frame = SpriteFrame::create(texture, layout.rect, layout.rotated, layout.offset, layout.original);
        // A name that is already registered now points to the new frame. Aliases below share this
        // same frame object and are listed too, so that removing the sheet removes them as well.
        frames_[name] = frame;
        names.push_back(name);
        for (const std::string& alias : layout.aliases) {
            if (alias.empty())
                continue;
            frames_[alias] = frame;
            names.push_back(alias);
        }
    }
    return true;
}

// A frame added this way is listed under no sheet, so its name is not recorded for
// removeSpriteFramesFromFile. Null is ignored.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame)
        frames_[name] = frame;
}

// Logs a miss, unlike findSpriteFrame, which suits callers for whom a missing name is normal.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame)
        log("SpriteFrameCache: frame not found: %s", name.c_str());
    return frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

// Compares pointers, not contents, in a scan over all names. A frame with aliases yields whichever
// of its names the map visits first.
std::string SpriteFrameCache::findNameOfFrame(const SpriteFrame* frame) const {
    for (const auto& [name, registered] : frames_) {
        if (registered.get() == frame)
            return name;
    }
    return "";
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = sheets_.find(plist);
    if (it == sheets_.end())
        return;
    // The names live in the sheet's entry, so they are used up before that entry is erased. A
    // sprite showing one of these frames holds its own reference and keeps its picture.
    for (const std::string& name : it->second)
        frames_.erase(name);
    sheets_.erase(it);
}

// Both maps must go together: with sheets_ left filled, addSpriteFramesWithFile would report a
// sheet as loaded while its frames were gone.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

std::vector<std::string> SpriteFrameCache::getFrameNamesOfSheet(const std::string& plist) const {
    auto it = sheets_.find(plist);
    return it == sheets_.end() ? std::vector<std::string>{} : it->second;
}

SpriteFrame* SpriteFrameCache::placeholderFrame() {
    // The lambda runs on the first call only, and later calls return the same frame. The mark lets
    // isPlaceholder tell it from a real picture.
    static SpriteFrame* frame = [] {
        SpriteFrame* f = SpriteFrame::createWithTexture(Texture2D::placeholder());
        f->retain();  // shared for the whole run
        f->setPlaceholder(true);
        return f;
    }();
    return frame;
}

}  // namespace lx
