/*
 * Checks how ServiceSettings gets its values: built-in defaults, single lines given to applyLine,
 * and a whole file given to loadFile. A refused line leaves the earlier value in place. The tests
 * also cover the limits on length and file size, and the log lines written on refusal, which must
 * stay short and show control characters in escaped form.
 */
#include "services/ServiceSettings.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>

TEST(ServiceSettingsTest, DefaultsPayWhatTheShopExpects) {
    const ServiceSettings settings;
    EXPECT_EQ(settings.rewardAmount("item0"), 10);
    EXPECT_EQ(settings.rewardAmount("freeitem3"), 30);
    EXPECT_EQ(settings.rewardAmount("item11"), 1);
    // An unknown item gives no value rather than 0, so the caller can tell the two apart.
    EXPECT_EQ(settings.rewardAmount("item1"), std::nullopt);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(settings.shareLink.rfind("https://", 0), 0u);
}

TEST(ServiceSettingsTest, LinesOverrideAndBadOnesAreRefused) {
    struct Case {
        const char* line;
        bool used;
    };
    // All rows go to one settings object in this order, so the refused ones also show that they
    // change nothing: "ten" comes after 25 and -1 after 5, and both earlier values remain.
    // Comments and blank lines count as used, and an empty share.image is accepted.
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

TEST(ServiceSettingsTest, ValuesHaveLengthLimits) {
    const std::string longAddress = "https://example.org/" + std::string(ServiceSettings::kMaxAddressLength, 'a');
    // The first row is exactly at the name limit and must pass. Both addresses are 20 characters
    // over theirs, because the prefix is added to a full-length tail. The last row is two over the
    // line limit, so even a comment is refused when it is too long.
    const struct {
        std::string line;
        bool used;
    } cases[] = {
        {"leaderboard.id = " + std::string(ServiceSettings::kMaxNameLength, 'b'), true},
        {"leaderboard.id = " + std::string(std::size_t{100} * 1024, 'b'), false},
        {"reward." + std::string(ServiceSettings::kMaxNameLength + 1, 'v') + " = 5", false},
        {"share.link = " + longAddress, false},
        {"share.image = " + longAddress, false},
        {"# " + std::string(ServiceSettings::kMaxLineLength, 'c'), false},
    };
    ServiceSettings settings;
    for (const auto& c : cases) {
        lx::LogCapture log;
        EXPECT_EQ(settings.applyLine(c.line), c.used) << c.line.substr(0, 40);
        for (const std::string& line : log.lines()) {
            EXPECT_LT(line.size(), 400u) << "the log line does not carry the whole value";
        }
    }
    EXPECT_EQ(settings.leaderboardId, std::string(ServiceSettings::kMaxNameLength, 'b'));
    EXPECT_EQ(settings.shareLink, ServiceSettings().shareLink);
}

TEST(ServiceSettingsTest, OutsideTextReachesTheLogWithItsControlCharactersEscaped) {
    ServiceSettings settings;
    lx::LogCapture log;
    // An escape byte can start a terminal command, such as clearing the screen, when a log is
    // displayed. The expected lines hold the visible characters \x1B in its place, and the last
    // one shows that keys are treated like values.
    EXPECT_FALSE(settings.applyLine("video.seconds = 1\x1B[2J\x1B]0;owned\x07"));
    EXPECT_FALSE(settings.applyLine("no equals \x1B[31m red"));
    EXPECT_FALSE(settings.applyLine("unknown\x08\x08\x08key = 1"));
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0], "ServiceSettings: bad value \"1\\x1B[2J\\x1B]0;owned\\x07\" for \"video.seconds\"");
    EXPECT_EQ(log.lines()[1], "ServiceSettings: no \"=\" in \"no equals \\x1B[31m red\"");
    EXPECT_EQ(log.lines()[2], "ServiceSettings: bad value \"1\" for \"unknown\\x08\\x08\\x08key\"");
}

TEST(ServiceSettingsTest, OnlyABoundedRegularFileIsRead) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder, and the removal
    // clears anything left by an earlier run with the same id.
    const fs::path folder = fs::path(::testing::TempDir()) / ("lumarix_services_cfg_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / ServiceSettings::kFileName;
    // A plain open of the pipe would wait for a writer and hang the test. The oversized file
    // begins with a valid line, which must not be applied either.
    const struct {
        const char* what;
        std::function<void()> make;
        bool read;
    } cases[] = {
        {"a small file", [&] { std::ofstream(file) << "leaderboard.id = from_file\n"; }, true},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, false},
        {"a file beyond the bound",
         [&] {
             std::ofstream(file) << "leaderboard.id = from_file\n"
                                 << std::string(ServiceSettings::kMaxFileBytes, '#') << "\n";
         },
         false},
    };
    for (const auto& c : cases) {
        fs::remove(file);
        c.make();
        lx::LogCapture log;
        // Fresh settings for each case, so "from_file" cannot remain from the case before.
        ServiceSettings settings;
        settings.loadFile(file.string());
        EXPECT_EQ(settings.leaderboardId == "from_file", c.read) << c.what;
        EXPECT_EQ(log.count("ServiceSettings: " + file.string()), c.read ? 0u : 1u) << c.what;
    }
    fs::remove_all(folder);
}
