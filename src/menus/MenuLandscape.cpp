#include "menus/MenuLandscape.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "board/RepeatableDeal.h"
#include "common/Random.h"
#include "engine/EaseActions.h"
#include "engine/IntervalActions.h"

namespace {

// A colour the sprite tints to, and how long the change takes.
struct TintStep {
    lx::Color3B color;
    float seconds;
};

// The sunset on the mountains, after kMountainDelay seconds: about 103 s to the night.
constexpr float kMountainDelay = 16.0f;
const lx::Color3B kMountainStart(231, 132, 28);
const TintStep kMountainSunset[] = {
    {{201, 112, 18}, 4}, {{150, 72, 59}, 8}, {{142, 57, 75}, 9}, {{132, 43, 88}, 13},
    {{119, 31, 97}, 16}, {{67, 8, 87}, 18},  {{6, 6, 35}, 19},
};
// The smoke catches the last light later than the mountains.
constexpr float kSmokeDelay = 35.0f;
const TintStep kSmokeSunset[] = {
    {{231, 132, 28}, 4},  {{195, 117, 104}, 8}, {{187, 102, 120}, 9},
    {{177, 88, 133}, 13}, {{164, 76, 142}, 16}, {{112, 53, 132}, 18},
};
constexpr float kSmokeSpeed = 50.0f;
constexpr float kSmokeHeightShare = 0.06f;  // of the screen's height, where the smoke's middle drifts

// A sprite that moves at a steady speed. x and y are shares of the visible size, and speed is in
// points per second: to the right for clouds, upwards for lanterns. Only the clouds use delay, the
// seconds before they darken.
struct Drifter {
    const char* frame;
    float x;
    float y;
    float delay;
    float speed;
};

const Drifter kClouds[MenuLandscape::kCloudCount] = {
    {"cloud2.png", 0.2f, 0.9f, 32, 15},  {"cloud0.png", 0.75f, 0.9f, 32, 15}, {"cloud1.png", 0.4f, 0.78f, 38, 25},
    {"cloud3.png", 0.8f, 0.78f, 38, 25}, {"cloud1.png", 0.9f, 0.5f, 43, 15},  {"cloud3.png", 0.1f, 0.55f, 45, 15},
    {"cloud2.png", 0.5f, 0.5f, 43, 15},  {"cloud3.png", 0.5f, 0.25f, 53, 5},
};
const lx::Color3B kCloudNight(26, 31, 75);
// With delays of 32 to 53 s, the clouds finish darkening between 72 and 93 s, before the mountains
// reach their last colour.
constexpr float kCloudTintSeconds = 40.0f;

const Drifter kLanterns[MenuLandscape::kLanternCount] = {
    {"menu_l0.png", 0.1f, 0.4f, 0, 15},
    {"menu_l1.png", 0.75f, 0.1f, 0, 10},
    {"menu_l2.png", 0.9f, 0.35f, 0, 2.5f},
    {"menu_l3.png", 0.3f, 0.45f, 0, 1.5f},
};

// The sky sinks this far every kSkyStepSeconds, for as long as the menu lives.
constexpr float kSkyStep = -5.0f;
// 5 points every 0.4 s makes 12.5 points a second.
constexpr float kSkyStepSeconds = 0.4f;

constexpr float kFirstStarDelay = 1.3f;
constexpr float kStarDelayStep = 10.0f;
// The share of opacity lost from one sheet to the next: the sheets start at 255, 153, 91, 54 and
// so on, each result cut to a whole number.
constexpr float kStarFading = 0.4f;

// Light beams: degrees per second, and where they collapse, jump back and widen.
constexpr float kBeamTurnSpeed = 15.0f;
constexpr float kBeamCollapseFrom = 50.0f;
constexpr float kBeamJumpAfter = 70.0f;
constexpr float kBeamRestart = -70.0f;
// Turning from 50 to 70 degrees takes 20 / 15 = 1.33 s, so a collapse of 1.1 s is over before the
// beam jumps back. A faster turn or a longer change would cut it short.
constexpr float kBeamChangeSeconds = 1.1f;

// Chains the delay and the tints into one sequence, so each tint begins at the colour the one
// before it reached. The count is passed separately because the array arrives as a bare pointer.
lx::Sequence* sunset(float delay, const TintStep* steps, size_t count) {
    std::vector<lx::FiniteTimeAction*> actions{lx::DelayTime::create(delay)};
    for (size_t index = 0; index < count; ++index) {
        actions.push_back(lx::TintTo::create(steps[index].seconds, steps[index].color));
    }
    return lx::Sequence::createWithArray(actions);
}

lx::FiniteTimeAction* bounce(lx::ActionInterval* action) {
    return lx::EaseBounceOut::create(action);
}

// sweepBeam() uses this as its only memory: a running action means that a change of shape is
// already under way and must not be started again on the next frame.
bool runsNoAction(const lx::Node* node) {
    return node->getNumberOfRunningActions() == 0;
}

}  // namespace

MenuLandscape* MenuLandscape::create(const lx::Size& visible) {
    return lx::create<MenuLandscape>(visible);
}

bool MenuLandscape::init(const lx::Size& visible) {
    if (!lx::Node::init()) {
        return false;
    }
    visibleSize = visible;
    setContentSize(visible);
    setName("MenuLandscape");
    addBG();
    addClouds();
    addJPLights();
    addLogo();
    scheduleUpdate();
    return true;
}

lx::Sprite* MenuLandscape::addSprite(const char* frame, float x, float y) {
    lx::Sprite* sprite = lx::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(x, y);
    addChild(sprite);
    return sprite;
}

void MenuLandscape::addBG() {
    const float width = visibleSize.width;
    const float height = visibleSize.height;
    sky = lx::Sprite::createWithSpriteFrameName("menu_bg.png");
    sky->setAnchorPoint(lx::Vec2(0.5f, 0.0f));
    sky->setPosition(0.5f * width, 0.0f);
    sky->runAction(lx::RepeatForever::create(lx::MoveBy::create(kSkyStepSeconds, lx::Vec2(0.0f, kSkyStep))));
    addChild(sky);

    // Each launch turns the star sheets its own way; a scripted run (a deal seed set) shows the
    // same sky every time, so that its screenshots repeat.
    long seed = 0;
    if (RepeatableDeal::readSeed(seed)) {
        Random::getInstance().seed(seed);
    } else {
        Random::getInstance().seedFromClock();
    }
    addStarSheets();

    lx::Sprite* top = lx::Sprite::createWithSpriteFrameName("menu_top.png");
    top->setAnchorPoint(lx::Vec2(0.5f, 1.0f));
    top->setPosition(0.5f * width, height);
    addChild(top);

    addMountains();
    addSmoke();
}

// Sheets of stars from just above the top edge down past the bottom one; each lower sheet
// starts fainter and brightens later, so the night fills the sky from above.
void MenuLandscape::addStarSheets() {
    // y is the lower edge of the next sheet. With a height of 1000 and sheets of 400, the lower
    // edges are 1000, 600, 200 and -200; the next, -600, is not above -400, so the loop ends with
    // the screen covered.
    float y = visibleSize.height;
    int opacity = 255;
    float delay = kFirstStarDelay;
    bool firstFrame = false;
    float sheetHeight = 0.0f;
    do {
        lx::Sprite* stars = lx::Sprite::createWithSpriteFrameName(firstFrame ? "menu_stars0.png" : "menu_stars1.png");
        // 0 leaves the sheet as it is, 1 mirrors it sideways, 2 upside down and 3 both ways, so
        // that two images give eight looks.
        const int mirror = Random::getInstance().nextBelow(4);
        stars->setFlippedX(mirror == 1 || mirror == 3);
        stars->setFlippedY(mirror == 2 || mirror == 3);
        stars->setOpacity(static_cast<uint8_t>(opacity));
        opacity = static_cast<int>(static_cast<float>(opacity) - static_cast<float>(opacity) * kStarFading);
        sheetHeight = stars->getContentSize().height;
        stars->setPosition(0.5f * visibleSize.width, y + 0.5f * sheetHeight);
        addChild(stars);
        y -= sheetHeight;
        // The delay serves as both the wait and the fade time: the first sheet is done at 2.6 s,
        // the second at 22.6 s and the third at 42.6 s.
        stars->runAction(lx::Sequence::create(lx::DelayTime::create(delay), lx::FadeIn::create(delay)));
        delay += kStarDelayStep;
        firstFrame = !firstFrame;
        // A frame without height (missing art) would never reach the bottom.
    } while (y > -sheetHeight && sheetHeight > 0.0f);
}

void MenuLandscape::addMountains() {
    mountains = lx::Sprite::createWithSpriteFrameName("menu_mountines.png");
    mountains->setAnchorPoint(lx::Vec2(0.5f, 0.0f));
    mountains->setPosition(0.65f * visibleSize.width, 0.0f);
    mountains->setColor(kMountainStart);
    mountains->runAction(sunset(kMountainDelay, kMountainSunset, std::size(kMountainSunset)));
    addChild(mountains);
}

void MenuLandscape::addSmoke() {
    for (int index = 0; index < kSmokeCount; ++index) {
        lx::Sprite* smoke = lx::Sprite::createWithSpriteFrameName("menu_dym.png");
        const lx::Size size = smoke->getContentSize();
        // Low on the screen, but never so high that its foot leaves a strip of the mountains'
        // base and the sunset showing under it (a window held upright).
        const float y = std::min(kSmokeHeightShare * visibleSize.height, 0.5f * size.height);
        smoke->setPosition((static_cast<float>(index) - 0.5f) * size.width, y);
        smoke->runAction(sunset(kSmokeDelay, kSmokeSunset, std::size(kSmokeSunset)));
        addChild(smoke);
        smokeSprites[index] = smoke;
    }
}

void MenuLandscape::addClouds() {
    for (int index = 0; index < kCloudCount; ++index) {
        const Drifter& cloud = kClouds[index];
        lx::Sprite* sprite = addSprite(cloud.frame, cloud.x * visibleSize.width, cloud.y * visibleSize.height);
        sprite->runAction(lx::Sequence::create(lx::DelayTime::create(cloud.delay),
                                               lx::TintTo::create(kCloudTintSeconds, kCloudNight)));
        // The same index links a cloud with its speed, and update() relies on both being filled.
        clouds[index] = sprite;
        cloudSpeeds[index] = cloud.speed;
    }
}

void MenuLandscape::addJPLights() {
    for (int index = 0; index < kLanternCount; ++index) {
        const Drifter& lantern = kLanterns[index];
        lanterns[index] = addSprite(lantern.frame, lantern.x * visibleSize.width, lantern.y * visibleSize.height);
        lanternSpeeds[index] = lantern.speed;
    }
}

void MenuLandscape::addLogo() {
    logo = addSprite("logo.png", 0.5f * visibleSize.width, 0.67f * visibleSize.height);
    // Kept in a field because the buttons are placed by it; whatever rescales the logo must renew
    // it, as keepLogoBottomAbove() does.
    logoBottom = logo->getBoundingBox().getMinY();
    addLogoParts(logo);
    addCrown(logo);
}

void MenuLandscape::keepLogoBottomAbove(float lowest, float smallestScale) {
    if (logoBottom >= lowest) {
        return;
    }
    const float halfHeight = 0.5f * logo->getContentSize().height;
    const float room = logo->getPositionY() - lowest;
    logo->setScale(std::max(smallestScale, room / halfHeight));
    logoBottom = logo->getBoundingBox().getMinY();
}

// The beams shine from behind the logo; a part of the logo spins twice and rests.
void MenuLandscape::addLogoParts(lx::Sprite* logoSprite) {
    const lx::Size size = logoSprite->getContentSize();
    for (int index = 0; index < kBeamCount; ++index) {
        lx::Sprite* beam = lx::Sprite::createWithSpriteFrameName("menu_light.png");
        beam->setAnchorPoint(lx::Vec2(0.5f, 0.0f));
        beam->setPosition(0.5f * size.width, 0.6f * size.height);
        logoSprite->addChild(beam, -1);
        lightBeams[index] = beam;
    }
    // The beams start at -45, 0 and 45 degrees, so they are at different stages of the sweep. The
    // middle one starts in the widened shape that the others take on before they pass the middle.
    lightBeams[0]->setRotation(-45.0f);
    lightBeams[1]->setScale(1.5f, 0.8f);
    lightBeams[2]->setRotation(45.0f);

    lx::Sprite* spinner = lx::Sprite::createWithSpriteFrameName("logo_of.png");
    spinner->setPosition(0.45f * size.width, 0.53f * size.height);
    // Two half turns make a full one, so each round of 2.7 s ends at the angle where it began.
    spinner->runAction(lx::RepeatForever::create(lx::Sequence::create(
        lx::EaseBackOut::create(lx::RotateBy::create(0.3f, 180.0f)), lx::DelayTime::create(0.1f),
        lx::EaseBackOut::create(lx::RotateBy::create(0.3f, 180.0f)), lx::DelayTime::create(2.0f))));
    logoSprite->addChild(spinner);
}

// The crown wobbles every few seconds; its glint turns slowly, and flashes with each wobble.
void MenuLandscape::addCrown(lx::Sprite* logoSprite) {
    const lx::Size size = logoSprite->getContentSize();
    lx::Sprite* crown = lx::Sprite::createWithSpriteFrameName("logo_korona.png");
    crown->setAnchorPoint(lx::Vec2(0.5f, 0.0f));
    crown->setPosition(0.41f * size.width, 0.91f * size.height);
    // The turns of 8, -8, -8 and 8 degrees add up to zero, so the crown does not creep away from
    // upright over many rounds.
    crown->runAction(lx::RepeatForever::create(lx::Sequence::create(
        lx::DelayTime::create(1.0f), bounce(lx::RotateBy::create(0.05f, 8.0f)), lx::RotateBy::create(0.05f, -8.0f),
        bounce(lx::RotateBy::create(0.05f, -8.0f)), lx::RotateBy::create(0.05f, 8.0f), lx::DelayTime::create(3.0f))));
    logoSprite->addChild(crown);

    const lx::Size crownSize = crown->getContentSize();
    lx::Sprite* glint = lx::Sprite::create("logo_korona_blik.png");
    glint->setPosition(0.55f * crownSize.width, 0.55f * crownSize.height);
    glint->runAction(lx::RepeatForever::create(lx::RotateBy::create(20.0f, 90.0f)));
    glint->runAction(lx::RepeatForever::create(lx::Sequence::create(
        lx::DelayTime::create(1.0f), bounce(lx::RotateBy::create(0.05f, 8.0f)), lx::FadeOut::create(0.3f),
        bounce(lx::RotateBy::create(0.05f, -8.0f)), lx::FadeIn::create(0.3f), lx::DelayTime::create(2.0f))));
    // Has the same timing as the sequence above, 3.7 s a round, so the turn, the growth and the
    // fades stay in step. Change the times in both together.
    glint->runAction(lx::RepeatForever::create(lx::Sequence::create(
        lx::DelayTime::create(1.0f), bounce(lx::ScaleTo::create(0.05f, 1.2f)), lx::FadeOut::create(0.3f),
        bounce(lx::ScaleTo::create(0.05f, 1.0f)), lx::FadeIn::create(0.3f), lx::DelayTime::create(2.0f))));
    crown->addChild(glint);
}

void MenuLandscape::update(float dt) {
    const float width = visibleSize.width;
    const float height = visibleSize.height;
    for (int index = 0; index < kCloudCount; ++index) {
        lx::Sprite* cloud = clouds[index];
        const float half = 0.5f * cloud->getContentSize().width;
        const float x = cloud->getPositionX() + dt * cloudSpeeds[index];
        cloud->setPositionX(x > width + half ? -half : x);
    }
    for (int index = 0; index < kLanternCount; ++index) {
        lx::Sprite* lantern = lanterns[index];
        const float half = 0.5f * lantern->getContentSize().height;
        const float y = lantern->getPositionY() + dt * lanternSpeeds[index];
        lantern->setPositionY(y > height + half ? -half : y);
    }
    for (lx::Sprite* beam : lightBeams) {
        sweepBeam(beam, dt);
    }
    driftSmoke(dt);
}

// The first strip drifts and wraps a whole band (two strips) back, keeping its overshoot; the
// second is placed a strip's width beside it rather than moved on its own. Moved apart, each
// wrapping to a fixed place, the two drifted apart by a step's overshoot and by rounding, and
// a sliver of the mountains showed between them as a dark line across the smoke.
void MenuLandscape::driftSmoke(float dt) {
    const float width = smokeSprites[0]->getContentSize().width;
    float lead = smokeSprites[0]->getPositionX() + kSmokeSpeed * dt;
    if (lead > 1.5f * width) {
        lead -= 2.0f * width;
    }
    smokeSprites[0]->setPositionX(lead);
    smokeSprites[1]->setPositionX(lead > 0.5f * width ? lead - width : lead + width);
}

// Each beam sweeps from -70 to 70 degrees; from 50 it narrows and fades, after 70 it jumps
// back and fades in, widening again on its way through the middle.
void MenuLandscape::sweepBeam(lx::Sprite* beam, float dt) {
    float rotation = beam->getRotation() + kBeamTurnSpeed * dt;
    // The action check lets the collapse start once instead of on each frame beyond 50 degrees.
    if (rotation > kBeamCollapseFrom && runsNoAction(beam)) {
        beam->runAction(lx::Spawn::create(lx::ScaleTo::create(kBeamChangeSeconds, beam->getScaleX(), 0.01f),
                                          lx::ScaleTo::create(kBeamChangeSeconds, 0.2f, beam->getScaleY()),
                                          lx::FadeOut::create(kBeamChangeSeconds)));
    }
    if (rotation > kBeamJumpAfter) {
        // Clears whatever still runs from the collapse, so that it cannot work against the growth
        // and fade-in started next.
        beam->stopAllActions();
        beam->runAction(lx::ScaleTo::create(kBeamChangeSeconds, 1.0f));
        beam->runAction(lx::FadeIn::create(kBeamChangeSeconds));
        // From here to -45 degrees takes 1.67 s, longer than the 1.1 s of recovery, so the beam is
        // idle again when the widening is due.
        rotation = kBeamRestart;
    } else if (rotation > -45.0f && rotation < -30.0f && runsNoAction(beam)) {
        // Three seconds are 45 degrees of turning, so the widening ends near 0, where the return
        // to normal size waits for an idle beam. That one also takes 3 s and ends before the
        // collapse at 50.
        beam->runAction(lx::ScaleTo::create(3.0f, 1.5f, 0.8f));
    }
    if (rotation > 0.0f && rotation < 10.0f && runsNoAction(beam)) {
        beam->runAction(lx::ScaleTo::create(3.0f, 1.0f));
    }
    beam->setRotation(rotation);
}
