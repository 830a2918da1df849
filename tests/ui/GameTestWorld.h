#pragma once

#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "engine/backend/headless/TestHarness.h"

class GameInfo;

// A headless engine over the built assets (sheets ui0-ui4, English texts, sounds) with a
// progress store in a fresh folder of its own, and a plain scene running.
class GameTestWorld {
public:
    explicit GameTestWorld(const lx::Size& frameSize = lx::Size(2048, 1536));
    ~GameTestWorld();
    GameTestWorld(const GameTestWorld&) = delete;
    GameTestWorld& operator=(const GameTestWorld&) = delete;

    lx::TestHarness& harness() { return *harness_; }
    lx::Scene* scene() { return scene_; }
    GameInfo& info();
    // Bytes of the progress file now on disk (empty when there is none).
    std::string progressFileBytes() const;

private:
    std::string dataDir_;
    std::unique_ptr<lx::TestHarness> harness_;
    lx::Scene* scene_ = nullptr;
};
