#pragma once
// The application object of the showcase: the same launch steps as the game's (window, frame
// interval, design resolution, "HDR"/"HD" by drawable width, search folders), then the showcase.
#include "engine/Application.h"

namespace lx {

class ShowcaseApp : public Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace lx
