#pragma once

#include <string>

class AdColonyListener;

// The rewarded-video service. Its answers arrive later, on the main thread, through the listener.
class AdColonyService {
public:
    virtual ~AdColonyService() = default;

    virtual void initialise() {}
    // One listener at a time; a new one replaces the old.
    virtual void setListener(AdColonyListener* listener) = 0;
    virtual void removeListener() = 0;
    virtual AdColonyListener* getListener() const = 0;
    // Plays the video of that name; a video that cannot be shown gives no callback at all.
    virtual void show(const std::string& name) = 0;
    // The offer's title in the player's language, for services that show the video themselves.
    virtual void setVideoTitle(const std::string& /*name*/, const std::string& /*title*/) {}
};
