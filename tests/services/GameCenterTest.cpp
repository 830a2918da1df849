#include "services/GameCenter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestTools.h"
#include "ServiceTestWorld.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/NativeCall.h"
#include "i18n/I18n.h"
#include "services/GameCenterCalls.h"
#include "services/LeaderboardOverlay.h"
#include "services/LeaderboardTable.h"

namespace {

// Remembers every static call as "class method signature args".
class RecordingNativeCall : public lx::NativeCallImplementation {
public:
    // The list is held by reference, so it must outlive this object. In return it survives the
    // recorder, and a second recorder can continue the same list.
    explicit RecordingNativeCall(std::vector<std::string>& calls, bool answer) : calls_(calls), answer_(answer) {}
    void callStaticVoidMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                              const lx::NativeArgs& args) override {
        record(classPath, method, signature, args);
    }
    bool callStaticBooleanMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                                 const lx::NativeArgs& args) override {
        record(classPath, method, signature, args);
        // The same fixed answer is given for each boolean method, which lets a test see whether a
        // result really comes from the bridge.
        return answer_;
    }

private:
    void record(const std::string& classPath, const std::string& method, const std::string& signature,
                const lx::NativeArgs& args) {
        std::string line = classPath + " " + method + " " + signature;
        for (const lx::NativeArg& arg : args) {
            line += ' ';
            // Text is quoted and numbers are not, so a number passed as a string would not match
            // the expected line.
            if (std::holds_alternative<int>(arg)) {
                line += std::to_string(std::get<int>(arg));
            } else {
                line += '"';
                line += std::get<std::string>(arg);
                line += '"';
            }
        }
        calls_.push_back(line);
    }
    std::vector<std::string>& calls_;
    bool answer_;
};

TEST(GameCenterTest, EveryOperationCallsItsBridgeMethod) {
    std::vector<std::string> calls;
    lx::NativeCall::setImplementation(std::make_unique<RecordingNativeCall>(calls, true));
    GameCenter::login();
    GameCenter::signIn();
    GameCenter::signOut();
    EXPECT_TRUE(GameCenter::isSignedIn());
    // The recorded call behind this returns void, so the true is the service's own and says
    // nothing about whether the table appeared on the device.
    EXPECT_TRUE(GameCenter::showScores());
    GameCenter::postScore("board", 1234);
    GameCenter::clearAllScores();
    EXPECT_TRUE(GameCenter::showAchievements());
    GameCenter::postAchievement("first_clear", 7);
    GameCenter::clearAllAchievements();
    helper::gamecenter::callStaticVoidMethodWithString("note", "text");
    // Swapping in a recorder that answers false shows that isSignedIn passes on the bridge's reply
    // instead of a remembered state.
    lx::NativeCall::setImplementation(std::make_unique<RecordingNativeCall>(calls, false));
    EXPECT_FALSE(GameCenter::isSignedIn());
    // The recorder refers to the local list, so it has to be removed before the test returns. The
    // checks above are non-fatal, so a failing one does not skip this.
    lx::NativeCall::setImplementation(nullptr);

    const std::string c = "com/tavesh/GooglePlayServicesBridge/GameCenter ";
    EXPECT_EQ(calls, (std::vector<std::string>{
                         c + "login ()V",
                         c + "login ()V",
                         c + "logout ()V",
                         c + "isSignedIn ()Z",
                         c + "leaderboardsShow ()V",
                         c + "postScore (Ljava/lang/String;I)V \"board\" 1234",
                         c + "clearAllScores ()V",
                         c + "achievementsShow ()V",
                         c + "postAchivment (Ljava/lang/String;I)V \"first_clear\" 7",
                         c + "clearAllAchievements ()V",
                         c + "note (Ljava/lang/String;)V \"text\"",
                         c + "isSignedIn ()Z",
                     }));
}

TEST(GameCenterDesktopTest, SignsInPostsTotalsAndShowsThemInAnOverlay) {
    ServiceTestWorld world;
    EXPECT_FALSE(GameCenter::isSignedIn());
    GameCenter::login();
    EXPECT_TRUE(GameCenter::isSignedIn());

    const std::string board = ServiceSettings::current().leaderboardId;
    // Posted out of order on purpose: the table must come back as 480, 300, 120, which neither
    // posting order nor its reverse would give.
    for (int total : {120, 480, 300}) {
        GameCenter::postScore(board, total);
    }
    // A freshly loaded table shows that the totals reached the file and are not just held in
    // memory.
    const LeaderboardTable table = LeaderboardTable::load();
    ASSERT_EQ(table.entries(board).size(), 3u);
    EXPECT_EQ(table.entries(board)[0].score, 480);
    EXPECT_EQ(table.entries(board)[2].score, 120);

    EXPECT_TRUE(GameCenter::showScores());
    GameCenter::showScores();
    world.harness().step();
    ASSERT_EQ(findAll<LeaderboardOverlay>(world.scene()).size(), 1u) << "a second press opens no second table";
    std::vector<std::string> texts;
    const std::vector<lx::Label*> labels = findAll<lx::Label>(world.scene());
    for (lx::Label* label : labels) {
        texts.push_back(label->getString());
    }
    // The title, the two column headings, then rank, score and day a row.
    ASSERT_GE(texts.size(), 9u);
    EXPECT_EQ(texts[0], I18n::getInstance()->getTranslate("lb_title"));
    EXPECT_EQ(texts[1], I18n::getInstance()->getTranslate("lb_score"));
    EXPECT_EQ(texts[2], I18n::getInstance()->getTranslate("lb_date"));
    EXPECT_EQ(texts[4], "480");
    EXPECT_EQ(texts[7], "300");
    // Adding 3 to a heading's index gives the label below it in the first row: 1 leads to the
    // score at 4 and 2 to the day at 5.
    for (size_t column : {1u, 2u}) {
        EXPECT_FLOAT_EQ(labels[column]->getPositionX(), labels[column + 3]->getPositionX()) << "over its column";
        EXPECT_GT(labels[column]->getPositionY(), labels[column + 3]->getPositionY()) << "above the first row";
    }
    world.harness().tap(1024, 700);
    EXPECT_EQ(world.harness().findByName(LeaderboardOverlay::kNodeName), nullptr);

    GameCenter::signOut();
    EXPECT_FALSE(GameCenter::isSignedIn());
}

TEST(LeaderboardTableTest, OnlyABoundedRegularFileIsReadAndNothingWaits) {
    ServiceTestWorld world;
    const std::string path = LeaderboardTable::filePath();
    const struct {
        const char* what;
        std::function<void()> make;
        size_t entries;
    } cases[] = {
        {"a real table", [&] { std::ofstream(path) << "b\t5\t100\n"; }, 1},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, 0},
        {"a file beyond the bound",
         [&] { std::ofstream(path) << "b\t5\t100\n"
                                   << std::string(LeaderboardTable::kMaxFileBytes, '\n'); }, 0},
    };
    for (const auto& c : cases) {
        // The path must be free for each case, since mkfifo fails if something already exists
        // there.
        std::filesystem::remove(path);
        c.make();
        // Capturing starts after the file is made, so only messages from load are counted: one for
        // a refused file, none for a good one. Opening a pipe without a writer would normally
        // block, so a load that did not check the file type first would hang here. The oversized
        // file begins with a valid line, so zero entries means it was refused whole and not read
        // up to the bound.
        lx::LogCapture log;
        EXPECT_EQ(LeaderboardTable::load().entries("b").size(), c.entries) << c.what;
        EXPECT_EQ(log.count("LeaderboardTable: " + path), c.entries == 0 ? 1u : 0u) << c.what;
    }
    std::filesystem::remove(path);
}

TEST(LeaderboardTableTest, KeepsTheBestTenAndSkipsDamagedLines) {
    LeaderboardTable table;
    // Only the first and last lines are valid. The others lack tabs, have a score that is no
    // number, or have an empty board name.
    table.parse("b\t5\t100\nbroken line\nb\tx\t1\n\tb\t1\nb\t9\t200\n");
    ASSERT_EQ(table.entries("b").size(), 2u);
    EXPECT_EQ(table.entries("b")[0].score, 9);
    // A line break in the board name would split its entry over two lines of the saved text, so
    // post refuses it.
    EXPECT_FALSE(table.post("a\nb", 1, 0));
    // The scores 0 to 19 arrive in rising order, so once the table is full each new one has to
    // push out the lowest.
    for (int score = 0; score < 20; ++score) {
        table.post("b", score, 0);
    }
    EXPECT_EQ(table.entries("b").size(), LeaderboardTable::kKept);
    EXPECT_EQ(table.entries("b").front().score, 19);
    LeaderboardTable again;
    again.parse(table.serialise());
    // Comparing the text after parsing and writing it again covers the order and each stored
    // column, not just the scores.
    EXPECT_EQ(again.serialise(), table.serialise());
}

}  // namespace
