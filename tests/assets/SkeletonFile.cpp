/*
 * Checks a skeleton text file line by line and keeps just the names, key times and duration.
 * load() strips comments and passes each line to parseLine(), which relies on order: the header
 * first, the duration before keys later than time 0, and bones before the children and keys that
 * name them. The first error stops the reading, with fail() storing its message.
 */
#include "SkeletonFile.h"

#include <fstream>
#include <sstream>

bool SkeletonFile::fail(int line, const std::string& what) {
    error_ = "SkeletonFile: line " + std::to_string(line) + ": " + what;
    return false;
}

bool SkeletonFile::knownBone(const std::string& name) const {
    for (const Bone& b : bones_) {
        if (b.name == name)
            return true;
    }
    return false;
}

bool SkeletonFile::load(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return fail(0, "can not open " + path);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        if (!parseLine(text.substr(0, text.find('#')), ++line))
            return false;
    }
    // parseLine() can not notice what never came, so the required parts are checked once the file
    // has ended.
    if (!headerSeen_ || duration_ <= 0 || bones_.empty())
        return fail(line, "header, duration or bones missing");
    return true;
}

bool SkeletonFile::parseLine(const std::string& text, int line) {
    std::istringstream words(text);
    std::string kind;
    if (!(words >> kind))
        return true;
    if (!headerSeen_) {
        int version = 0;
        headerSeen_ = kind == "lumarix-skeleton" && (words >> version) && version == 1;
        return headerSeen_ || fail(line, "the first line must be \"lumarix-skeleton 1\"");
    }
    if (kind == "duration")
        return (words >> duration_) && duration_ > 0 ? true : fail(line, "bad duration");
    std::string rest;
    if (kind == "bone") {
        Bone bone;
        double x, y, ax, ay;
        int z;
        // The numbers are read only to prove they are there; a further word after them makes the
        // line invalid too.
        if (!(words >> bone.name >> bone.parent >> bone.frame >> x >> y >> ax >> ay >> z) || (words >> rest)) {
            return fail(line, "a bone needs NAME PARENT FRAME X Y AX AY Z");
        }
        if (knownBone(bone.name))
            return fail(line, "bone " + bone.name + " defined twice");
        // Since a parent must already be defined, parents can not form a cycle.
        if (bone.parent != "-" && !knownBone(bone.parent))
            return fail(line, "unknown parent " + bone.parent);
        bones_.push_back(bone);
        return true;
    }
    if (kind == "key") {
        Key key;
        double x, y, rot, sx, sy, opacity;
        std::string ease;
        if (!(words >> key.bone >> key.time >> x >> y >> rot >> sx >> sy >> opacity >> ease) || (words >> rest)) {
            return fail(line, "a key needs NAME TIME X Y ROT SX SY OPACITY EASE");
        }
        if (!knownBone(key.bone))
            return fail(line, "key for unknown bone " + key.bone);
        if (ease != "linear" && ease != "sine")
            return fail(line, "unknown ease " + ease);
        // duration_ is 0 until its line is read, so before that only a key at time 0 passes.
        if (key.time < 0 || key.time > duration_)
            return fail(line, "key time outside the timeline");
        if (opacity < 0 || opacity > 255)
            return fail(line, "opacity outside 0..255");
        for (const Key& k : keys_) {
            // Times must strictly grow within one bone: after a key at 0.5 another at 0.5 is
            // rejected. Keys of different bones may be interleaved.
            if (k.bone == key.bone && k.time >= key.time)
                return fail(line, "keys of " + key.bone + " out of order");
        }
        keys_.push_back(key);
        return true;
    }
    return fail(line, "unknown line kind " + kind);
}
