#pragma once

#include "services/RatingService.h"

// The desktop has no store to rate the game in: the prompt never appears.
class DesktopRating : public RatingService {
public:
    void show(bool /*force*/) override {}
};
