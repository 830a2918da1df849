#pragma once

#include "services/AdColonyService.h"
#include "services/FacebookService.h"
#include "services/RatingService.h"

class DesktopAdColony;
class DesktopFacebook;

// Where the game finds the outside services: rewarded videos, the social network and the
// rating prompt. Until a platform (or a test) installs its own, the desktop stand-ins answer.
// Every answer reaches the game on the main thread.
class ServicePlugins {
public:
    ServicePlugins() = delete;

    static AdColonyService& adColony();
    static FacebookService& facebook();
    static RatingService& rating();

    // Once at start-up: installs the main-thread delivery, then initialises the rating prompt,
    // the social network and the videos, in that order.
    static void initialise();

    // The service to use from now on (not owned); null brings back the desktop stand-in.
    static void setAdColony(AdColonyService* service);
    static void setFacebook(FacebookService* service);
    static void setRating(RatingService* service);

    // The desktop stand-ins themselves, whether installed or not.
    static DesktopAdColony& desktopAdColony();
    static DesktopFacebook& desktopFacebook();
};
