#pragma once

#include <map>
#include <string>

#include "engine/RefPtr.h"
#include "services/AdColonyService.h"
#include "services/VideoStandIn.h"

// The desktop's rewarded videos: a short full-screen stand-in over the running scene, and then
// a successful reward of the amount the settings give for that video name.
class DesktopAdColony : public AdColonyService {
public:
    // The currency every desktop reward names; the game goes by the amount alone.
    static constexpr const char* kCurrencyName = "credits";

    void setListener(AdColonyListener* listener) override { listener_ = listener; }
    void removeListener() override { listener_ = nullptr; }
    AdColonyListener* getListener() const override { return listener_; }
    // Unknown names and a second video while one plays are logged and give no callback.
    void show(const std::string& name) override;
    void setVideoTitle(const std::string& name, const std::string& title) override { titles_[name] = title; }

    // The stand-in now on screen, if any.
    VideoStandIn* playingVideo() const;

private:
    void videoWatched(const std::string& name, int amount);

    AdColonyListener* listener_ = nullptr;
    lx::RefPtr<VideoStandIn> playing_;
    std::map<std::string, std::string> titles_;
};
