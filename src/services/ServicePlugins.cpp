/*
 * Decides which object answers for each outside service: an installed pointer wins, and null falls
 * back to the desktop object. The choice is made afresh at each lookup, so a reference fetched
 * before a set call still names the earlier service.
 */
#include "services/ServicePlugins.h"

#include "services/DesktopAdColony.h"
#include "services/DesktopFacebook.h"
#include "services/DesktopRating.h"
#include "services/ServiceQueue.h"

namespace {

DesktopRating desktopRatingService;
AdColonyService* installedAdColony = nullptr;
FacebookService* installedFacebook = nullptr;
RatingService* installedRating = nullptr;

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
    // The queue takes the first thread that uses it as the main thread, so it is installed before
    // a service can post. Only the services chosen at this moment are initialised; one set later
    // is not.
    ServiceQueue::install();
    rating().initialise();
    facebook().initialise();
    adColony().initialise();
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
