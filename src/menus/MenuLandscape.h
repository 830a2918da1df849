#pragma once

#include <array>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

// The main menu's dusk landscape behind the buttons: a sinking sky, star sheets that fade in
// one after the other, mountains and smoke that darken through the sunset, drifting clouds,
// rising lanterns, and the logo with its sweeping light beams, spinning part and glinting crown.
// The timed colour changes are actions started once; the endless drifts run in update().
class MenuLandscape : public lx::Node {
public:
    static constexpr int kCloudCount = 8;
    static constexpr int kLanternCount = 4;
    static constexpr int kBeamCount = 3;
    static constexpr int kSmokeCount = 2;

    // Fills `visible` (the screen in points), origin bottom-left; null when the node fails.
    static MenuLandscape* create(const lx::Size& visible);
    using lx::Node::init;
    bool init(const lx::Size& visible);

    // Drifts and wraps the clouds, lanterns and smoke; sweeps the light beams.
    void update(float dt) override;

    // The bottom edge of the logo's bounding box: the menu's buttons hang below it.
    float getLogoBottom() const { return logoBottom; }
    // On a screen too short for the logo and the buttons below it (wider than about 2:1), the
    // logo shrinks about its centre until its bottom edge is no lower than `lowest`, but not
    // below `smallestScale`.
    void keepLogoBottomAbove(float lowest, float smallestScale);
    lx::Sprite* getSky() const { return sky; }
    lx::Sprite* getLogo() const { return logo; }
    lx::Sprite* getMountains() const { return mountains; }
    const std::array<lx::Sprite*, kCloudCount>& getClouds() const { return clouds; }
    const std::array<lx::Sprite*, kLanternCount>& getLanterns() const { return lanterns; }
    const std::array<lx::Sprite*, kBeamCount>& getLightBeams() const { return lightBeams; }
    const std::array<lx::Sprite*, kSmokeCount>& getSmoke() const { return smokeSprites; }
    float getCloudSpeed(int index) const { return cloudSpeeds[index]; }
    float getLanternSpeed(int index) const { return lanternSpeeds[index]; }

    // One beam's turn by dt, with the collapse after 50 degrees and the jump back to -70.
    static void sweepBeam(lx::Sprite* beam, float dt);

private:
    void addBG();
    void addStarSheets();
    void addMountains();
    void addSmoke();
    // The two smoke strips drift right as one endless band.
    void driftSmoke(float dt);
    void addClouds();
    void addJPLights();
    void addLogo();
    void addLogoParts(lx::Sprite* logoSprite);
    void addCrown(lx::Sprite* logoSprite);

    // A sprite of the frame at (x, y) in this node, added over what came before.
    lx::Sprite* addSprite(const char* frame, float x, float y);

    lx::Size visibleSize;
    float logoBottom = 0.0f;
    lx::Sprite* sky = nullptr;
    lx::Sprite* logo = nullptr;
    lx::Sprite* mountains = nullptr;
    std::array<lx::Sprite*, kSmokeCount> smokeSprites{};
    std::array<lx::Sprite*, kBeamCount> lightBeams{};
    std::array<lx::Sprite*, kLanternCount> lanterns{};
    std::array<float, kLanternCount> lanternSpeeds{};
    std::array<lx::Sprite*, kCloudCount> clouds{};
    std::array<float, kCloudCount> cloudSpeeds{};
};
