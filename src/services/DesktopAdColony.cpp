#include "services/DesktopAdColony.h"

#include <optional>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "services/AdColonyListener.h"
#include "services/ServiceQueue.h"
#include "services/ServiceSettings.h"

namespace {

// Above every dialog and panel a scene may hold.
constexpr int kVideoZOrder = 100000;

}  // namespace

// A video taken off the scene before its end may still be held by playing_; the parent check keeps
// it from blocking the next show.
VideoStandIn* DesktopAdColony::playingVideo() const {
    return playing_ && playing_->getParent() != nullptr ? playing_.get() : nullptr;
}

void DesktopAdColony::show(const std::string& name) {
    const std::optional<int> amount = ServiceSettings::current().rewardAmount(name);
    if (!amount) {
        lx::log("DesktopAdColony: no video named \"%s\"", name.c_str());
        return;
    }
    if (playingVideo() != nullptr) {
        lx::log("DesktopAdColony: a video is already playing, \"%s\" not shown", name.c_str());
        return;
    }
    lx::Scene* scene = lx::Director::getInstance()->getRunningScene();
    // A video nobody gave a title to still says which one it stands for.
    const auto title = titles_.find(name);
    const std::string shown = title != titles_.end() ? title->second : name;
    // The amount is copied into the callback, so the reward is the one looked up when the video
    // was asked for.
    VideoStandIn* video = scene == nullptr
                              ? nullptr
                              : VideoStandIn::create(shown, ServiceSettings::current().videoSeconds,
                                                     [this, name, paid = *amount] { videoWatched(name, paid); });
    if (video == nullptr) {
        lx::log("DesktopAdColony: no scene to play \"%s\" in", name.c_str());
        return;
    }
    scene->addChild(video, kVideoZOrder);
    playing_ = video;
    ServiceQueue::post([this, name] {
        if (listener_ != nullptr) {
            listener_->onAdColonyStarted(AdColonyAdInfo{name, "desktop"});
        }
    });
}

void DesktopAdColony::videoWatched(const std::string& name, int amount) {
    playing_ = nullptr;
    // The listener is looked up when the answer is delivered: a shop closed meanwhile gets nothing.
    ServiceQueue::post([this, name, amount] {
        const AdColonyAdInfo info{name, "desktop"};
        if (listener_ != nullptr) {
            listener_->onAdColonyFinished(info);
        }
        // Checked again because onAdColonyFinished may have removed the listener.
        if (listener_ != nullptr) {
            listener_->onAdColonyReward(info, kCurrencyName, amount, true);
        }
    });
}
