#pragma once

#include <string>

// What the rewarded-video service says about one of its videos.
struct AdColonyAdInfo {
    // The video's name as the game asked for it ("item0").
    std::string name;
    std::string zoneId;
};

// Receives the rewarded-video service's answers on the main thread. Every event has an empty
// default, so a listener overrides only those it acts on.
class AdColonyListener {
public:
    virtual ~AdColonyListener() = default;

    // The video became available or unavailable.
    virtual void onAdColonyChange(const AdColonyAdInfo& /*info*/, bool /*available*/) {}
    // The player watched the video: amount is what the service pays for it.
    virtual void onAdColonyReward(const AdColonyAdInfo& /*info*/, const std::string& /*currencyName*/, int /*amount*/,
                                  bool /*success*/) {}
    virtual void onAdColonyStarted(const AdColonyAdInfo& /*info*/) {}
    virtual void onAdColonyFinished(const AdColonyAdInfo& /*info*/) {}
};
