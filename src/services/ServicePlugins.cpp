#include "services/ServicePlugins.h"

#include "engine/Log.h"
#include "services/FacebookListener.h"

namespace {

// Nobody is logged in on the desktop, and no call reaches a network.
class DesktopFacebook : public FacebookService {
public:
    void setListener(FacebookListener* listener) override { listener_ = listener; }
    void removeListener() override { listener_ = nullptr; }
    bool isLoggedIn() override { return false; }
    void login() override { lx::log("DesktopFacebook: login is not available on the desktop"); }
    void requestPublishPermissions(const std::vector<std::string>& permissions) override {
        lx::log("DesktopFacebook: requestPublishPermissions (%zu names)", permissions.size());
    }
    void share(const FacebookShareInfo& info) override {
        lx::log("DesktopFacebook: share \"%s\" is not available on the desktop", info.title.c_str());
    }

private:
    FacebookListener* listener_ = nullptr;
};

class DesktopRating : public RatingService {
public:
    void show(bool force) override { lx::log("DesktopRating: show(%s)", force ? "true" : "false"); }
};

DesktopFacebook desktopFacebook;
DesktopRating desktopRating;
FacebookService* installedFacebook = nullptr;
RatingService* installedRating = nullptr;

}  // namespace

FacebookService& ServicePlugins::facebook() {
    return installedFacebook != nullptr ? *installedFacebook : desktopFacebook;
}

RatingService& ServicePlugins::rating() {
    return installedRating != nullptr ? *installedRating : desktopRating;
}

void ServicePlugins::setFacebook(FacebookService* service) {
    installedFacebook = service;
}

void ServicePlugins::setRating(RatingService* service) {
    installedRating = service;
}
