#include "services/ServicePlugins.h"

#include "play/ShopHook.h"
#include "services/DesktopAdColony.h"
#include "services/DesktopFacebook.h"
#include "services/DesktopRating.h"
#include "services/ServiceQueue.h"
#include "ui/ShopDialog.h"

namespace {

DesktopRating desktopRatingService;
AdColonyService* installedAdColony = nullptr;
FacebookService* installedFacebook = nullptr;
RatingService* installedRating = nullptr;

bool openShop(lx::Node* parent, std::function<void()> onClosed) {
    ShopDialog* shop = parent == nullptr ? nullptr : ShopDialog::create();
    if (shop == nullptr) {
        return false;
    }
    parent->addChild(shop);
    shop->show(onClosed);
    return true;
}

}  // namespace

DesktopAdColony& ServicePlugins::desktopAdColony() {
    static DesktopAdColony service;
    return service;
}

DesktopFacebook& ServicePlugins::desktopFacebook() {
    static DesktopFacebook service;
    return service;
}

AdColonyService& ServicePlugins::adColony() {
    return installedAdColony != nullptr ? *installedAdColony : desktopAdColony();
}

FacebookService& ServicePlugins::facebook() {
    return installedFacebook != nullptr ? *installedFacebook : desktopFacebook();
}

RatingService& ServicePlugins::rating() {
    return installedRating != nullptr ? *installedRating : desktopRatingService;
}

void ServicePlugins::initialise() {
    ServiceQueue::install();
    rating().initialise();
    facebook().initialise();
    adColony().initialise();
    ShopHook::setOpener(openShop);
}

void ServicePlugins::setAdColony(AdColonyService* service) {
    installedAdColony = service;
}

void ServicePlugins::setFacebook(FacebookService* service) {
    installedFacebook = service;
}

void ServicePlugins::setRating(RatingService* service) {
    installedRating = service;
}
