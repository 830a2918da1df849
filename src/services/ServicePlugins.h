#pragma once

#include "services/FacebookService.h"
#include "services/RatingService.h"

// Where the game finds the outside services. The desktop stand-ins log each call and do
// nothing else; a platform (or a test) installs its own implementations.
class ServicePlugins {
public:
    static FacebookService& facebook();
    static RatingService& rating();

    // The service to use from now on (not owned); null brings back the desktop stand-in.
    static void setFacebook(FacebookService* service);
    static void setRating(RatingService* service);
};
