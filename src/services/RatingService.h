#pragma once

// The app-rating prompt; the service decides whether a prompt actually appears.
class RatingService {
public:
    virtual ~RatingService() = default;

    virtual void initialise() {}
    // force = true would show the prompt whatever the service's own rules say.
    virtual void show(bool force) = 0;
};
