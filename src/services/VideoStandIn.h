#pragma once

#include <functional>
#include <string>

#include "engine/DrawNode.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"

// The desktop's rewarded "video": a dark full-screen layer with the offer's title, a countdown
// and a filling bar. It takes every touch and every key (the back key too) while it runs; when the
// countdown ends it calls onWatched and removes itself.
class VideoStandIn : public lx::LayerColor {
public:
    // Name of the layer in its scene.
    static constexpr const char* kNodeName = "VideoStandIn";

    static VideoStandIn* create(const std::string& title, float seconds, std::function<void()> onWatched);

    ~VideoStandIn() override;
    // The node's own init() stays callable beside this one.
    using lx::LayerColor::init;
    bool init(const std::string& title, float seconds, std::function<void()> onWatched);
    void update(float dt) override;

    // Whole seconds still to run, as the countdown shows them.
    int secondsLeft() const;

private:
    void blockInput();
    void unblockInput();
    void drawProgress();
    void finish();

    float duration = 0.0f;
    float elapsed = 0.0f;
    bool finished = false;
    std::function<void()> watchedCallback;
    lx::Label* countdown = nullptr;
    lx::DrawNode* progress = nullptr;
    lx::RefPtr<lx::EventListenerTouchOneByOne> touchBlocker;
    lx::RefPtr<lx::EventListenerKeyboard> keyBlocker;
};
