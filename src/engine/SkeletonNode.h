#pragma once
// A bone animation in our own text format (see src/engine/README.md): bones become sprites
// (or empty nodes), the timeline interpolates their keys and loops.
#include <map>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace lx {

class SkeletonNode : public Node {
public:
    // A damaged or missing file logs "SkeletonNode: ..." and yields an empty node (not null).
    static SkeletonNode* create(const std::string& file);
    bool initWithFile(const std::string& file);
    // Parses text already in memory; false (logged) when it is damaged.
    bool initWithText(const std::string& text, const std::string& nameForLog);

    // Runs the timeline from time 0, looping, until stop().
    void playLoop();
    void stop();
    bool isPlaying() const { return playing_; }
    // Poses the bones at a time of the timeline (wrapped into [0, duration)).
    void gotoTime(float seconds);
    float getDuration() const { return duration_; }
    float getCurrentTime() const { return time_; }
    Node* getBone(const std::string& name) const;
    size_t getBoneCount() const { return bones_.size(); }

    void update(float dt) override;

    enum class Ease { Linear, Sine };
    struct Key {
        float time = 0.0f;
        float x = 0.0f, y = 0.0f;
        float rotation = 0.0f;
        float scaleX = 1.0f, scaleY = 1.0f;
        float opacity = 255.0f;
        Ease ease = Ease::Linear;
    };

public:
    SkeletonNode();

protected:
    struct Bone {
        std::string name;
        Node* node = nullptr;
        std::vector<Key> keys;  // sorted by time
    };
    void clearBones();
    void applyPose(float time);
    static Key interpolate(const std::vector<Key>& keys, float time);

    std::vector<Bone> bones_;
    std::map<std::string, size_t> boneIndex_;
    float duration_ = 0.0f;
    float time_ = 0.0f;
    bool playing_ = false;
};

}  // namespace lx
