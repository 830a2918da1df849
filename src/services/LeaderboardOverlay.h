#pragma once

#include <vector>

#include "engine/EventListener.h"
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "services/LeaderboardTable.h"

// The desktop's leaderboard screen: a dimmed full-screen layer with the best posted totals,
// closed by a tap anywhere. It takes every touch while it is open.
class LeaderboardOverlay : public lx::LayerColor {
public:
    static constexpr const char* kNodeName = "LeaderboardOverlay";
    static constexpr int kZOrder = 100000;

    static LeaderboardOverlay* create(const std::vector<LeaderboardTable::Entry>& entries);

    ~LeaderboardOverlay() override;
    using lx::LayerColor::init;
    bool init(const std::vector<LeaderboardTable::Entry>& entries);

private:
    void addRows(const std::vector<LeaderboardTable::Entry>& entries);

    lx::RefPtr<lx::EventListenerTouchOneByOne> touchListener;
};
