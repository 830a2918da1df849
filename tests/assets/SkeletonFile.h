#pragma once

#include <string>
#include <vector>

// An animated character in the engine's skeleton text format ("lumarix-skeleton 1").
class SkeletonFile {
public:
    struct Bone {
        std::string name, parent, frame;  // parent and frame are "-" when absent
    };
    struct Key {
        std::string bone;
        double time = 0;
    };

    // Reads and checks the grammar: header, duration, bones before their keys, known parents,
    // key times inside the timeline and in order per bone, eases "linear" or "sine".
    bool load(const std::string& path);
    double duration() const { return duration_; }
    const std::vector<Bone>& bones() const { return bones_; }
    const std::vector<Key>& keys() const { return keys_; }
    const std::string& error() const { return error_; }

private:
    bool parseLine(const std::string& text, int line);
    bool knownBone(const std::string& name) const;
    bool fail(int line, const std::string& what);

    double duration_ = 0;
    bool headerSeen_ = false;
    std::vector<Bone> bones_;
    std::vector<Key> keys_;
    std::string error_;
};
