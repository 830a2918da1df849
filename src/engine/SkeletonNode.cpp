/*
 * Reads a line-based skeleton text, builds a tree of nodes from it and moves them along a looping
 * timeline. initWithText() checks the whole text before it creates the first node. Bones are kept
 * in file order in bones_, and boneIndex_ maps a name to its position there. While playing,
 * update() advances time_ through gotoTime(), which wraps it and has applyPose() set each keyed
 * bone from interpolate(). With duration_ at 0, update() and gotoTime() do nothing.
 */
#include "engine/SkeletonNode.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace lx {

namespace {

constexpr float kPi = 3.14159265358979323846f;

bool finite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

std::string stripComment(const std::string& line) {
    size_t hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

}  // namespace

SkeletonNode::SkeletonNode() {
    anchor_ = Vec2::ZERO;
}

SkeletonNode* SkeletonNode::create(const std::string& file) {
    auto* node = new SkeletonNode();
    node->initWithFile(file);  // a damaged file still gives an (empty) node
    node->autorelease();
    return node;
}

bool SkeletonNode::initWithFile(const std::string& file) {
    Node::init();
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        log("SkeletonNode: file not found: %s", file.c_str());
        return false;
    }
    return initWithText(FileUtils::getInstance()->getStringFromFile(path), file);
}

bool SkeletonNode::initWithText(const std::string& text, const std::string& nameForLog) {
    clearBones();
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool header = false;
    float duration = 0.0f;
    // Shared exit for damaged text. The checks all run before the build loop, so a rejected text
    // leaves no half-built skeleton, and the zero duration turns gotoTime() and update() into
    // no-ops.
    auto fail = [&](const char* why) {
        log("SkeletonNode: %s line %d: %s", nameForLog.c_str(), lineNumber, why);
        clearBones();
        duration_ = 0.0f;
        return false;
    };
    struct PendingBone {
        std::string name, parent, frame;
        float x, y, ax, ay;
        int z;
    };
    std::vector<PendingBone> pending;
    // Gathered by bone name, so a key line may come before its bone line; the names are checked
    // after the loop.
    std::map<std::string, std::vector<Key>> keys;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream words(stripComment(line));
        std::string word;
        if (!(words >> word))
            continue;
        if (!header) {
            int version = 0;
            if (word != "lumarix-skeleton" || !(words >> version) || version != 1)
                return fail("not a skeleton file");
            header = true;
            continue;
        }
        if (word == "duration") {
            if (!(words >> duration) || !std::isfinite(duration) || duration <= 0.0f)
                return fail("bad duration");
        } else if (word == "bone") {
            PendingBone b;
            if (!(words >> b.name >> b.parent >> b.frame >> b.x >> b.y >> b.ax >> b.ay >> b.z) ||
                !finite({b.x, b.y, b.ax, b.ay})) {
                return fail("bad bone");
            }
            for (const PendingBone& other : pending) {
                if (other.name == b.name)
                    return fail("bone defined twice");
            }
            // A parent must come earlier in the text. This rules out cycles and lets the build
            // loop find the parent's node in bones_ by name.
            bool parentKnown = b.parent == "-" || std::any_of(pending.begin(), pending.end(),
                                                              [&](const PendingBone& o) { return o.name == b.parent; });
            if (!parentKnown)
                return fail("parent bone not defined before its child");
            pending.push_back(b);
        } else if (word == "key") {
            std::string name, ease;
            Key k;
            if (!(words >> name >> k.time >> k.x >> k.y >> k.rotation >> k.scaleX >> k.scaleY >> k.opacity >> ease) ||
                !finite({k.time, k.x, k.y, k.rotation, k.scaleX, k.scaleY, k.opacity}) || k.time < 0.0f) {
                return fail("bad key");
            }
            if (ease == "linear") {
                k.ease = Ease::Linear;
            } else if (ease == "sine") {
                k.ease = Ease::Sine;
            } else {
                return fail("unknown ease");
            }
            // Kept within 0 to 255 so that blends between two keys stay there too and fit the
            // uint8_t in applyPose().
            k.opacity = std::clamp(k.opacity, 0.0f, 255.0f);
            keys[name].push_back(k);
        } else {
            return fail("unknown statement");
        }
    }
    if (!header)
        return fail("empty file");
    if (duration <= 0.0f)
        return fail("no duration");
    for (const auto& entry : keys) {
        const std::string& name = entry.first;
        bool known = std::any_of(pending.begin(), pending.end(), [&](const PendingBone& b) { return b.name == name; });
        if (!known)
            return fail(("key for unknown bone " + name).c_str());
    }
    duration_ = duration;
    for (const PendingBone& b : pending) {
        Node* node = nullptr;
        if (b.frame == "-") {
            node = Node::create();
        } else {
            // A frame name missing from the cache gives a sprite with the placeholder picture, so
            // it does not fail the skeleton.
            node = Sprite::createWithSpriteFrameName(b.frame);
        }
        node->setName(b.name);
        node->setPosition(Vec2(b.x, b.y));
        node->setAnchorPoint(Vec2(b.ax, b.ay));
        Node* parent = b.parent == "-" ? static_cast<Node*>(this) : bones_[boneIndex_[b.parent]].node;
        parent->addChild(node, b.z);
        Bone bone;
        bone.name = b.name;
        bone.node = node;
        auto it = keys.find(b.name);
        if (it != keys.end()) {
            bone.keys = it->second;
            // Equal times keep their file order. Past such a time interpolate() starts from the
            // last of them, so two keys at one time make a jump.
            std::stable_sort(bone.keys.begin(), bone.keys.end(),
                             [](const Key& a, const Key& c) { return a.time < c.time; });
        }
        // Taken before the push_back, so size() is the position the new bone is about to get.
        boneIndex_[b.name] = bones_.size();
        bones_.push_back(std::move(bone));
    }
    // Bones without keys are left alone here and keep the position from their bone line.
    applyPose(0.0f);
    return true;
}

void SkeletonNode::clearBones() {
    for (Bone& bone : bones_) {
        if (bone.node->getParent() == this)
            removeChild(bone.node, true);
    }
    bones_.clear();
    boneIndex_.clear();
}

void SkeletonNode::playLoop() {
    time_ = 0.0f;
    playing_ = true;
    applyPose(0.0f);
    scheduleUpdate();
}

void SkeletonNode::stop() {
    playing_ = false;
    unscheduleUpdate();
}

void SkeletonNode::gotoTime(float seconds) {
    if (duration_ <= 0.0f)
        return;
    // fmod keeps the sign of its first argument, so a negative result is moved up by one duration:
    // with duration 2, a time of 5 becomes 1 and -0.5 becomes 1.5.
    time_ = std::fmod(seconds, duration_);
    if (time_ < 0.0f)
        time_ += duration_;
    applyPose(time_);
}

Node* SkeletonNode::getBone(const std::string& name) const {
    auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? nullptr : bones_[it->second].node;
}

void SkeletonNode::update(float dt) {
    if (!playing_ || duration_ <= 0.0f)
        return;
    gotoTime(time_ + dt);
}

// Needs at least one key, sorted by time. Outside the keyed range the nearest end key is held, so
// there is no blend from the last key back to the first when the timeline loops.
SkeletonNode::Key SkeletonNode::interpolate(const std::vector<Key>& keys, float time) {
    if (time <= keys.front().time)
        return keys.front();
    if (time >= keys.back().time)
        return keys.back();
    size_t i = 1;
    // Finds the first key later than time. The check against the last key above means there is
    // one, so keys[i] exists.
    while (i < keys.size() && keys[i].time <= time)
        ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    float span = b.time - a.time;
    float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    // The easing comes from the earlier key of the pair. With keys at 0 and 2 and a time of 0.5, t
    // is 0.25, and the sine curve turns it into about 0.146.
    if (a.ease == Ease::Sine)
        t = -0.5f * (std::cos(kPi * t) - 1.0f);
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    Key k;
    k.time = time;
    k.x = mix(a.x, b.x);
    k.y = mix(a.y, b.y);
    k.rotation = mix(a.rotation, b.rotation);
    k.scaleX = mix(a.scaleX, b.scaleX);
    k.scaleY = mix(a.scaleY, b.scaleY);
    k.opacity = mix(a.opacity, b.opacity);
    k.ease = a.ease;
    return k;
}

void SkeletonNode::applyPose(float time) {
    for (Bone& bone : bones_) {
        if (bone.keys.empty())
            continue;
        Key k = interpolate(bone.keys, time);
        bone.node->setPosition(Vec2(k.x, k.y));
        bone.node->setRotation(k.rotation);
        bone.node->setScale(k.scaleX, k.scaleY);
        bone.node->setOpacity(static_cast<uint8_t>(std::lround(k.opacity)));
    }
}

}  // namespace lx
