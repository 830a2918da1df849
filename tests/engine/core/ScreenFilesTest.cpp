#include "engine/ScreenFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A fetcher that holds each request until the test lets it finish, in any order.
class HeldFetches : public ::testing::Test {
protected:
    struct Held {
        std::string screen;
        lx::ScreenFiles::Ready ready;
    };

    void SetUp() override {
        lx::ScreenFiles::setFetcher([this](const std::string& screen, lx::ScreenFiles::Ready ready) {
            held.push_back({screen, std::move(ready)});
        });
    }
    void TearDown() override { lx::ScreenFiles::setFetcher(nullptr); }

    lx::ScreenFiles::Ready record(const std::string& name) {
        return [this, name] { ran.push_back(name); };
    }

    std::vector<Held> held;
    std::vector<std::string> ran;
};

TEST(ScreenFilesTest, WithoutAFetcherEveryScreenIsReadyAtOnce) {
    std::vector<std::string> ran;
    lx::ScreenFiles::prepare("menu", [&ran] { ran.push_back("menu"); });
    lx::ScreenFiles::prepare("play", [&ran] { ran.push_back("play"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"menu", "play"}));
}

TEST_F(HeldFetches, AScreenIsGoneToOnlyWhenItsFilesAreIn) {
    lx::ScreenFiles::prepare("play", record("play"));
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].screen, "play");
    EXPECT_TRUE(ran.empty());
    held[0].ready();
    EXPECT_EQ(ran, (std::vector<std::string>{"play"}));
}

// Two taps, or a way home asked for while a level still loads: only the last screen is made,
// whichever fetch ends first.
TEST_F(HeldFetches, OnlyTheLatestScreenAskedForIsGoneTo) {
    for (const bool earlierEndsFirst : {true, false}) {
        held.clear();
        ran.clear();
        lx::ScreenFiles::prepare("play", record("play"));
        lx::ScreenFiles::prepare("menu", record("menu"));
        ASSERT_EQ(held.size(), 2u);
        if (earlierEndsFirst) {
            held[0].ready();
            held[1].ready();
        } else {
            held[1].ready();
            held[0].ready();
        }
        EXPECT_EQ(ran, (std::vector<std::string>{"menu"})) << "earlier fetch ends first: " << earlierEndsFirst;
    }
}

// A fetcher that finds everything at hand answers at once, as the desktop does.
TEST(ScreenFilesTest, AFetcherMayAnswerAtOnce) {
    lx::ScreenFiles::setFetcher([](const std::string&, lx::ScreenFiles::Ready ready) { ready(); });
    bool ran = false;
    lx::ScreenFiles::prepare("menu", [&ran] { ran = true; });
    lx::ScreenFiles::setFetcher(nullptr);
    EXPECT_TRUE(ran);
}

}  // namespace
