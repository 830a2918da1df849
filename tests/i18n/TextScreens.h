#pragma once
// The screens that carry the game's texts, each built in a fresh world: the review program
// draws them in every language, the label-fit test checks that every text fits its place.
#include <functional>
#include <string>
#include <vector>

#include "GameTestWorld.h"

struct TextScreen {
    std::string name;
    // Sets the store up and adds the screen to the world's scene.
    std::function<void(GameTestWorld&)> open;
};

const std::vector<TextScreen>& textScreens();
