#include "services/ServiceSettings.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

TEST(ServiceSettingsTest, DefaultsPayWhatTheShopExpects) {
    const ServiceSettings settings;
    EXPECT_EQ(settings.rewardAmount("item0"), 10);
    EXPECT_EQ(settings.rewardAmount("freeitem3"), 30);
    EXPECT_EQ(settings.rewardAmount("item11"), 1);
    EXPECT_EQ(settings.rewardAmount("item1"), std::nullopt);
    EXPECT_EQ(settings.shareLink.rfind("https://", 0), 0u);
}

TEST(ServiceSettingsTest, LinesOverrideAndBadOnesAreRefused) {
    struct Case {
        const char* line;
        bool used;
    };
    const Case cases[] = {
        {"reward.item0 = 25   # more coins", true},
        {"  # a comment", true},
        {"", true},
        {"video.seconds = 5", true},
        {"share.link = https://example.org/page", true},
        {"share.image =", true},
        {"share.link = file:///etc/passwd", false},
        {"share.image = javascript:alert(1)", false},
        {"reward.item0 = ten", false},
        {"video.seconds = -1", false},
        {"leaderboard.id = board_2", true},
        {"no equals sign", false},
        {"unknown.key = 1", false},
    };
    ServiceSettings settings;
    for (const Case& c : cases) {
        EXPECT_EQ(settings.applyLine(c.line), c.used) << c.line;
    }
    EXPECT_EQ(settings.rewardAmount("item0"), 25);
    EXPECT_FLOAT_EQ(settings.videoSeconds, 5.0f);
    EXPECT_EQ(settings.shareLink, "https://example.org/page");
    EXPECT_EQ(settings.shareImage, "");
    EXPECT_EQ(settings.leaderboardId, "board_2");
}
