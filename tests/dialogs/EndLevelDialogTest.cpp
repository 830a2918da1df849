/*
 * Runs the dialog shown after a finished level inside a test world and checks how the game is
 * graded, what is stored or posted, what the dialog shows and where its buttons lead. A test puts
 * the finished game into the shared GameInfo first and builds the dialog second, since the dialog
 * takes its level, time and target from there. Two signals tell how it was left: the closed
 * counter for the closing function, and the running scene's name for routes that change screens.
 * File writes are seen through inode numbers, and fake services record calls and hold the
 * registered listener.
 */
#include "dialogs/EndLevelDialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DialogTestTools.h"
#include "GameTestWorld.h"
#include "TextContrast.h"
#include "board/MLayoutFolder.h"
#include "board/MyLayoutsShelf.h"
#include "common/LevelId.h"
#include "engine/Label.h"
#include "engine/MenuFocus.h"
#include "engine/RefPtr.h"
#include "progress/GameInfo.h"
#include "ui/AudioID.h"
#include "ui/MyMenuItem.h"
#include "ui/PlaySetup.h"
#include "ui/SceneRouter.h"

namespace {

// Gives the file's inode number, or 0 when there is no file to look at. Two different results show
// that a save has put a new file in place of the old one; a rewrite inside the same file would
// keep the number and go unnoticed.
ino_t fileIdentity(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The time is the second of a marker's two labels. Any other number of labels gives an empty
// string, so a changed marker fails the comparison in the test instead of reading past the end of
// the list.
std::string timeOn(lx::Node* marker) {
    const auto labels = findAll<lx::Label>(marker);
    return labels.size() == 2 ? labels[1]->getString() : std::string();
}

class EndLevelDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // Empty scenes with a name take the place of the play and menu screens, so a test can tell
        // where a button led by the name alone.
        SceneRouter::setPlayMaker([this](const PlaySetup& setup) {
            playLevel = setup.level;
            return namedScene("play");
        });
        SceneRouter::setHomeMaker([] { return namedScene("menu"); });
    }
    void TearDown() override {
        // The router holds its makers outside the fixture, and the play maker captures this.
        // Leaving it installed would let a later call write into a fixture that is already
        // destroyed.
        SceneRouter::setPlayMaker(nullptr);
        SceneRouter::setHomeMaker(nullptr);
    }

    LevelId playLevel;  // the level the last play screen was asked for

    static lx::Scene* namedScene(const std::string& name) {
        lx::Scene* scene = lx::Scene::create();
        scene->setName(name);
        return scene;
    }

    // A finished game of `seconds` on a level of `target` seconds (complexity 1, level 2).
    void finishGame(int seconds, int target = 120) {
        // The level becomes 2 whatever it was before, so a test that needs another level has to
        // set it after this call.
        GameInfo& info = world.info();
        info.gameComplexity = 1;
        info.level = 2;
        info.targetTime = target;
        info.gameTime = seconds;
    }

    EndLevelDialog* open() {
        EndLevelDialog* dialog = EndLevelDialog::create();
        world.scene()->addChild(dialog);
        // Counting the calls of the closing function lets a test tell closing from leaving by
        // another route. The second that follows gives whatever show has set moving time to run
        // before the first tap.
        dialog->show([this] { ++closed; });
        world.harness().advance(1.0f);
        return dialog;
    }

    // The index follows the order in which findAll meets the buttons: 0 closes, 1 goes to the next
    // level and 2 shares. It is not checked against the number of buttons found.
    MyMenuItem* button(EndLevelDialog* dialog, int index) { return findAll<MyMenuItem>(dialog)[index]; }

    // Members are built in this order and destroyed in reverse, so the fake services are set up
    // after the world and go before it.
    GameTestWorld world;
    FakeServices services;
    int closed = 0;
};

TEST_F(EndLevelDialogTest, GradingChangesTheStoreAndSavesOnce) {
    GameInfo& info = world.info();
    info.coins = 5;
    info.score = 100;
    finishGame(61);
    const std::string file = info.filePath();
    // No progress file may exist yet, otherwise an older one would pass for the save made by the
    // dialog.
    ASSERT_EQ(fileIdentity(file), 0u);

    EndLevelDialog* dialog = open();
    // The level score is the time left of the target: 120 - 61 = 59, which takes the total from
    // 100 to 159. The game earns two stars and the coins grow by the same number, from 5 to 7.
    EXPECT_EQ(dialog->getLevelScore(), 59);
    EXPECT_EQ(info.score, 159);
    EXPECT_EQ(info.coins, 7);
    EXPECT_EQ(info.getLevelStars(1, 2), 2);
    EXPECT_EQ(info.getLevelBestTime(1, 2), 61);
    EXPECT_TRUE(world.harness().logContains("GameCenter: postScore lumarix_total_score 159"));
    // The whole list is compared, so any further service call made while opening fails the test as
    // well.
    EXPECT_EQ(services.calls, std::vector<std::string>{"rate false"});
    EXPECT_EQ(services.listener, dialog);
    EXPECT_EQ(world.harness().audio().playCount("win.mp3"), 1u);
    EXPECT_NE(AudioID::win_music_id, -1);

    const ino_t saved = fileIdentity(file);
    EXPECT_NE(saved, 0u) << "saved while building";
    // With the instance gone, the next getInstance has to read the progress from disk, so the
    // values below come from the file and not from memory. The info reference belongs to the
    // dropped instance and is not used after this point.
    GameInfo::destroyInstance();
    EXPECT_EQ(GameInfo::getInstance()->score, 159) << "the file holds the graded state";
    EXPECT_EQ(GameInfo::getInstance()->getLevelBestTime(1, 2), 61);

    world.harness().tapNode(button(dialog, 0));
    world.harness().advance(1.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(fileIdentity(file), saved) << "closing saves nothing more";
    EXPECT_EQ(services.listener, nullptr) << "the dialog unregistered when it went";
}

TEST_F(EndLevelDialogTest, BetterStarsAreKeptAndCoinsStillGrow) {
    GameInfo& info = world.info();
    // Finishing in 110 of 120 seconds earns one star. It must not lower the three already stored,
    // yet the one coin for it is still paid.
    info.setLevelStars(1, 2, 3);
    info.coins = 0;
    finishGame(110);
    open();
    EXPECT_EQ(info.getLevelStars(1, 2), 3);
    EXPECT_EQ(info.coins, 1);
}

TEST_F(EndLevelDialogTest, ScoreAndCoinsAtTheirCeilingsStayThere) {
    GameInfo& info = world.info();
    // This game would add 59 points and 2 coins. Starting at the limits shows that the sums are
    // held there and neither pass them nor wrap round.
    info.coins = ProgressRecord::kMaxCoins;
    info.score = ProgressRecord::kMaxScore;
    finishGame(61);
    open();
    EXPECT_EQ(info.score, ProgressRecord::kMaxScore);
    EXPECT_EQ(info.coins, ProgressRecord::kMaxCoins);
}

TEST_F(EndLevelDialogTest, FirstFinishShowsOnlyTheBestMarker) {
    finishGame(30);
    EndLevelDialog* dialog = open();
    // No time was stored before, so the 30 seconds become the best time at once and there is no
    // separate marker for this game.
    EXPECT_EQ(dialog->getScoreMarker(), nullptr);
    ASSERT_NE(dialog->getBestMarker(), nullptr);
    EXPECT_EQ(timeOn(dialog->getBestMarker()), "00:30");
    EXPECT_EQ(world.info().getLevelBestTime(1, 2), 30);
}

TEST_F(EndLevelDialogTest, SlowerGameStandsBelowTheBestAndTheTouchedMarkerComesToTheFront) {
    world.info().setLevelBestTime(1, 2, 50);
    finishGame(80);
    EndLevelDialog* dialog = open();
    lx::Sprite* score = dialog->getScoreMarker();
    lx::Sprite* best = dialog->getBestMarker();
    ASSERT_NE(score, nullptr);
    ASSERT_NE(best, nullptr);
    // A longer time stands lower, so the 80 seconds of this game must lie below the stored 50.
    EXPECT_LT(score->getPositionY(), best->getPositionY());
    EXPECT_EQ(timeOn(score), "01:20");
    EXPECT_EQ(timeOn(best), "00:50");
    EXPECT_EQ(world.info().getLevelBestTime(1, 2), 50);

    // Near the bottom of the lower marker, below the upper one.
    world.harness().tap(lx::TestHarness::screenPointOf(score, lx::Vec2(score->getContentSize().width * 0.5f, 4.0f)));
    // Both orders are checked after each tap: the touched marker takes 999 and the other one has
    // to step back to 998, or the two could end up equal.
    EXPECT_EQ(score->getLocalZOrder(), 999);
    EXPECT_EQ(best->getLocalZOrder(), 998);
    // Now 4 units below the top edge of the upper marker. The lower marker is in front at this
    // moment, so a spot where the two overlap could pick the wrong one.
    world.harness().tap(lx::TestHarness::screenPointOf(
        best, lx::Vec2(best->getContentSize().width * 0.5f, best->getContentSize().height - 4.0f)));
    EXPECT_EQ(best->getLocalZOrder(), 999);
    EXPECT_EQ(score->getLocalZOrder(), 998);
}

TEST_F(EndLevelDialogTest, EveryTagsTextsCanBeReadOnTheTag) {
    world.info().setLevelBestTime(1, 2, 50);
    finishGame(80);
    EndLevelDialog* dialog = open();
    // Without this count the loop would pass even if no child matched and nothing had been
    // measured.
    int tags = 0;
    for (lx::Node* child : dialog->getThermometer()->getChildren()) {
        auto* tag = dynamic_cast<lx::Sprite*>(child);
        const auto labels = findAll<lx::Label>(child);
        if (tag == nullptr || labels.empty()) {
            continue;
        }
        ++tags;
        // The tag's picture is reduced to its mean colour, and each label is measured against that
        // one colour in the colour it is drawn with.
        const lx::Color3B paper = meanColourOf(tag);
        for (const lx::Label* label : labels) {
            EXPECT_GE(contrastRatio(drawnTextColour(*label), paper), 4.5) << label->getString();
        }
    }
    EXPECT_EQ(tags, 5) << "three ranges, this game's time and the best time";
}

TEST_F(EndLevelDialogTest, GameAtTheBestTimePutsBothMarkersAtOneHeight) {
    // A tie still gives two markers, unlike a first finish. Both stand for 70 seconds, so they
    // must share one height.
    world.info().setLevelBestTime(1, 2, 70);
    finishGame(70);
    EndLevelDialog* dialog = open();
    ASSERT_NE(dialog->getScoreMarker(), nullptr);
    ASSERT_NE(dialog->getBestMarker(), nullptr);
    EXPECT_FLOAT_EQ(dialog->getScoreMarker()->getPositionY(), dialog->getBestMarker()->getPositionY());
}

TEST_F(EndLevelDialogTest, LevelWithoutTargetGradesNothingAndStillShows) {
    world.info().coins = 4;
    // A target of 0 leaves nothing to grade against. The score is 0 and not 0 - 40, no stars or
    // coins are given, and the best marker stands at height 0.
    finishGame(40, 0);
    EndLevelDialog* dialog = open();
    EXPECT_EQ(dialog->getLevelScore(), 0);
    EXPECT_EQ(world.info().coins, 4);
    EXPECT_EQ(world.info().getLevelStars(1, 2), 0);
    ASSERT_NE(dialog->getBestMarker(), nullptr);
    EXPECT_FLOAT_EQ(dialog->getBestMarker()->getPositionY(), 0.0f);
}

TEST_F(EndLevelDialogTest, NextGoesToTheNextOpenLevelWithoutTheClosingFunction) {
    finishGame(60);
    // Has to follow finishGame, which has just set the level to 2. From level 1, next moves the
    // stored level to 2 and notes it in lastLevel under complexity 1.
    world.info().level = 1;
    EndLevelDialog* dialog = open();
    // Forgets the sounds made while opening, so the single click counted below can come from the
    // tap alone.
    world.harness().audio().clearCalls();
    world.harness().tapNode(button(dialog, 1));
    EXPECT_EQ(world.harness().audio().playCount("btn_clicked.mp3"), 1u);
    EXPECT_EQ(world.info().level, 2);
    EXPECT_EQ(world.info().lastLevel[1], 2);
    EXPECT_EQ(playLevel, LevelId::shipped(1, 2));
    world.harness().advance(1.0f);
    EXPECT_EQ(world.harness().runningScene()->getName(), "play");
    EXPECT_EQ(closed, 0);
}

// A layout file of one's own is no level of the lists: its game is graded and shown, but the
// stored level's crowns and best time, the coins and the score stay, and nothing is written.
TEST_F(EndLevelDialogTest, ATrialGameIsGradedButChangesAndSavesNothing) {
    GameInfo& info = world.info();
    info.coins = 5;
    info.score = 100;
    // The stored 90 seconds are slower than this game's 61, so a trial that went the way of a
    // listed level would replace them. A faster stored time would not show the difference.
    info.setLevelBestTime(1, 2, 90);
    finishGame(61);
    const std::string file = info.filePath();
    ASSERT_EQ(fileIdentity(file), 0u);

    EndLevelDialog* dialog = EndLevelDialog::createForTrial();
    ASSERT_NE(dialog, nullptr);
    world.scene()->addChild(dialog);
    dialog->show([this] { ++closed; });
    world.harness().advance(1.0f);

    EXPECT_EQ(dialog->getLevelScore(), 59) << "graded as any game";
    ASSERT_NE(dialog->getBestMarker(), nullptr);
    EXPECT_EQ(timeOn(dialog->getBestMarker()), "01:01") << "the stored level's best time is not this layout's";
    EXPECT_EQ(dialog->getScoreMarker(), nullptr);
    EXPECT_EQ(info.score, 100);
    EXPECT_EQ(info.coins, 5);
    EXPECT_EQ(info.getLevelStars(1, 2), 0);
    EXPECT_EQ(info.getLevelBestTime(1, 2), 90);
    EXPECT_FALSE(world.harness().logContains("GameCenter: postScore"));
    EXPECT_TRUE(services.calls.empty()) << "no rating prompt for a trial";
    EXPECT_EQ(fileIdentity(file), 0u) << "nothing saved";

    // The same button that leads from a listed level to the next one brings a trial back to the
    // menu.
    world.harness().tapNode(button(dialog, 1));
    world.harness().advance(1.0f);
    EXPECT_EQ(info.level, 2) << "next does not move the stored level";
    EXPECT_EQ(world.harness().runningScene()->getName(), "menu");
}

// One's own layout pays nothing and posts nothing, but keeps its best time and crowns under its
// file name and digest, in their own file: a better game replaces them, a slower one does not,
// and they come back when the store is read again.
TEST_F(EndLevelDialogTest, AnOwnLayoutKeepsItsResultsApartAndPaysNothing) {
    GameInfo& info = world.info();
    info.coins = 5;
    info.score = 100;
    info.setLevelBestTime(1, 2, 90);
    const std::string progressFile = info.filePath();
    // Finishes one game on an own layout. Each call puts a further dialog on the scene without
    // closing the one before. The digest is part of the key, so one file name with two digests
    // counts as two layouts.
    auto finishOwn = [&](int seconds, uint64_t digest) {
        finishGame(seconds);
        EndLevelDialog* dialog = EndLevelDialog::createForOwnLayout("Key.umm", digest);
        world.scene()->addChild(dialog);
        dialog->show([this] { ++closed; });
        world.harness().advance(1.0f);
        return dialog;
    };

    EndLevelDialog* first = finishOwn(61, 0xabc);
    ASSERT_NE(first->getBestMarker(), nullptr);
    EXPECT_EQ(timeOn(first->getBestMarker()), "01:01") << "its own best, not the stored level's";
    EXPECT_EQ(first->getScoreMarker(), nullptr);
    EXPECT_EQ(info.coins, 5);
    EXPECT_EQ(info.score, 100);
    EXPECT_EQ(info.getLevelStars(1, 2), 0);
    EXPECT_FALSE(world.harness().logContains("GameCenter: postScore"));
    EXPECT_EQ(fileIdentity(progressFile), 0u) << "the progress file is not written";
    // Sixty-one of 120 seconds are worth two stars here as on a listed level, though no coins
    // follow from them.
    const OwnLayoutResult* kept = info.ownLayoutResults().find("Key.umm", 0xabc);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->bestTime, 61u);
    EXPECT_EQ(kept->stars, 2);

    // 100 seconds is slower than the 61 kept for this digest, so this time both markers appear and
    // the entry stays at 61.
    EndLevelDialog* slower = finishOwn(100, 0xabc);
    EXPECT_NE(slower->getScoreMarker(), nullptr);
    EXPECT_EQ(timeOn(slower->getBestMarker()), "01:01");
    EXPECT_EQ(info.ownLayoutResults().find("Key.umm", 0xabc)->bestTime, 61u);
    EXPECT_EQ(finishOwn(100, 0xdef)->getScoreMarker(), nullptr) << "an edited file starts afresh";

    // info and kept refer to the instance dropped here, so the results are fetched again from the
    // new one. Two entries come back, one for each digest used with the name.
    GameInfo::destroyInstance();
    const OwnLayoutResult* reread = GameInfo::getInstance()->ownLayoutResults().find("Key.umm", 0xabc);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->bestTime, 61u);
    EXPECT_EQ(GameInfo::getInstance()->ownLayoutResults().entries().size(), 2u);
}

// Enter goes on to the next level as the next button does; Escape closes as the close button does.
TEST_F(EndLevelDialogTest, EnterGoesToTheNextLevelAndEscapeCloses) {
    finishGame(60);
    world.info().level = 1;
    open();
    // Back is the key code that stands for Escape. The level must still be 1 afterwards, since the
    // second half of the test goes on from there.
    world.harness().key(lx::KeyCode::Back);
    world.harness().advance(1.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(world.info().level, 1);

    open();
    world.harness().key(lx::KeyCode::Enter);
    world.harness().advance(1.0f);
    EXPECT_EQ(world.harness().runningScene()->getName(), "play");
    EXPECT_EQ(world.info().level, 2);
    // This is the one call from the Escape above, so Enter left without running the closing
    // function.
    EXPECT_EQ(closed, 1);
}

// Tab goes round the three buttons in reading order: close at the top, then share and next below.
TEST_F(EndLevelDialogTest, TabReachesEveryButton) {
    finishGame(60);
    EndLevelDialog* dialog = open();
    auto* focus = dynamic_cast<lx::MenuFocus*>(dialog->getChildByName(lx::MenuFocus::kNodeName));
    ASSERT_NE(focus, nullptr);
    std::vector<lx::MenuItem*> seen;
    // Four presses for three buttons, so the last one shows that the focus wraps round to where it
    // began.
    for (int press = 0; press < 4; ++press) {
        world.harness().key(lx::KeyCode::Tab);
        seen.push_back(focus->getFocusedItem());
    }
    const std::vector<lx::MenuItem*> expected = {button(dialog, 1), button(dialog, 0), button(dialog, 2),
                                                 button(dialog, 1)};
    EXPECT_EQ(seen, expected) << "the ring starts on next, the default";
    // The wrap has put the focus back on next, which is why Enter leads to the play screen.
    world.harness().key(lx::KeyCode::Enter);
    world.harness().advance(1.0f);
    EXPECT_EQ(world.harness().runningScene()->getName(), "play");
}

// The next level is locked (after level 3) or does not exist (after the last one).
class EndLevelNextToMenu : public EndLevelDialogTest, public testing::WithParamInterface<bool> {};

// The parameter picks the level just finished: false for 3, true for the last one. In both cases
// next must lead to the menu, leave the stored level as it is and not run the closing function.
TEST_P(EndLevelNextToMenu, NextLeadsToTheMainMenu) {
    // Levels count from 0, so the last is the count minus 1. It must lie beyond 3, because level 3
    // needs a successor that exists but is locked; otherwise the two cases would be the same.
    const int last = world.info().getLevelCount(1) - 1;
    ASSERT_GT(last, 3);
    const int level = GetParam() ? last : 3;
    finishGame(60);
    world.info().level = level;
    EndLevelDialog* dialog = open();
    world.harness().tapNode(button(dialog, 1));
    world.harness().advance(1.0f);
    EXPECT_EQ(world.harness().runningScene()->getName(), "menu");
    EXPECT_EQ(world.info().level, level);
    EXPECT_EQ(closed, 0);
}

INSTANTIATE_TEST_SUITE_P(LockedOrLast, EndLevelNextToMenu, testing::Bool());

// After an own layout, Next goes on to the next file of the layouts folder that can be played,
// as the level selection lists them; after the last one, or a file played from elsewhere, to the
// main menu.
TEST_F(EndLevelDialogTest, NextAfterAnOwnLayoutPlaysTheFolderOn) {
    const std::filesystem::path folder = MLayoutFolder::path();
    std::filesystem::create_directories(folder);
    for (const char* name : {"a.umm", "c.umm", "d.umm"}) {
        std::filesystem::copy_file(std::string(LUMARIX_TEST_ASSETS_DIR) + "levels/level_0_0.umm", folder / name);
    }
    // The temporary stream closes at the end of this statement, so the damaged file is complete on
    // disk before the folder is read.
    std::ofstream(folder / "b.umm") << "cut";
    // a, c and d are copies of one level, so the digest found for c is handed in for each file
    // played below.
    const MyLayoutFile c = MyLayoutsShelf::examine((folder / "c.umm").string());
    // Each case names the file just played, the scene next must lead to and the level the play
    // screen is asked for. An empty LevelId means that no play screen was asked for.
    const struct {
        const char* played;
        const char* scene;
        LevelId next;
    } cases[] = {
        {"a.umm", "play", LevelId::layoutFile(c.path, c.digest)},  // over the damaged b.umm
        {"d.umm", "menu", LevelId()},
        {"elsewhere.umm", "menu", LevelId()},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.played);
        // The a.umm case leaves a level here, which would still be present when the two menu cases
        // are compared.
        playLevel = LevelId();
        finishGame(60);
        EndLevelDialog* dialog = EndLevelDialog::createForOwnLayout(step.played, c.digest);
        world.harness().runningScene()->addChild(dialog);  // each over the scene the last one left for
        dialog->show([] {});
        world.harness().advance(1.0f);
        world.harness().tapNode(button(dialog, 1));
        world.harness().advance(1.0f);
        EXPECT_EQ(world.harness().runningScene()->getName(), step.scene);
        EXPECT_EQ(playLevel, step.next);
    }
    // The a.umm case sets this, and the two cases that end in the menu must not clear it.
    EXPECT_EQ(world.info().lastOwnLayout, "c.umm") << "the selection opens on it";
    EXPECT_EQ(world.info().level, 2) << "the stored level stays";
}

TEST_F(EndLevelDialogTest, ShareLogsInFirstAndGoesOnWhenTheLoginEnds) {
    finishGame(60);
    EndLevelDialog* dialog = open();
    // Opening has already recorded a call. Clearing it makes the lists below start with the tap.
    services.calls.clear();
    world.harness().tapNode(button(dialog, 2));
    EXPECT_EQ(services.calls, std::vector<std::string>{"login"});
    // The test plays the login's answer through the registered listener. Nothing is shared before
    // that, and the permission request has to come ahead of the share.
    services.listener->onLogin(true, "");
    EXPECT_EQ(services.calls, (std::vector<std::string>{"login", "permissions publish_actions", "share"}));
    EXPECT_EQ(services.shared.text, "Lumarix. Hi! Look at my new high score! #lumarix");
    EXPECT_EQ(services.shared.title, "Lumarix");
    EXPECT_EQ(services.shared.type, 1);

    // A cancelled share keeps the menu, so the player can try again; a successful one hides it and
    // also disables it.
    services.listener->onSharedCancel();
    EXPECT_TRUE(dialog->getShareMenu()->isVisible());
    services.listener->onSharedSuccess("");
    EXPECT_FALSE(dialog->getShareMenu()->isVisible());
    EXPECT_FALSE(dialog->getShareMenu()->isEnabled());
}

}  // namespace
