// The level selection's tab of the player's own layouts, as a player reaches it: by a tap on the
// tab or by the page keys, over a layouts folder beside the progress file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlayWorld.h"
#include "SelectGameWorld.h"
#include "board/MGameFile.h"
#include "board/MLayoutFolder.h"
#include "board/MTile.h"
#include "board/MTilesManager.h"
#include "board/RepeatableDeal.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/EndLevelDialog.h"
#include "engine/KeyCode.h"
#include "engine/Label.h"
#include "menus/LevelCellPainter.h"
#include "menus/LevelTable.h"
#include "play/GameScene.h"
#include "progress/GameInfo.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTab = LevelTable::kMyLayouts;

std::string shippedLayout(int level) {
    return std::string(LUMARIX_TEST_ASSETS_DIR) + "levels/level_0_" + std::to_string(level) + ".umm";
}

fs::path layoutsFolder() {
    return fs::path(MLayoutFolder::path());
}

// Copies shipped layouts into the layouts folder under the names given, level i for name i.
void bringLayouts(const std::vector<std::string>& names) {
    fs::create_directories(layoutsFolder());
    for (size_t i = 0; i < names.size(); ++i) {
        fs::copy_file(shippedLayout(static_cast<int>(i % 4)), layoutsFolder() / names[i],
                      fs::copy_options::overwrite_existing);
    }
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

uint64_t digestOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return MGameFile::digest(bytes.data(), bytes.size());
}

void openTab(SelectGameWorld& w) {
    w.tap(w.table()->getTab(kTab));
    w.harness().advance(0.5f);
}

TEST(MyLayoutsTab, ListsTheFolderByNameADamagedFileWithItsReasonAndPlaysTheTappedFile) {
    SelectGameWorld w([](GameInfo& info) {
        info.firstRun = false;
        info.complexity = 1;
        bringLayouts({"b_tower.umm", "a_pyramid.umm"});
        writeFile(layoutsFolder() / "cut.umm", "LUM");
        writeFile(layoutsFolder() / "notes.txt", "not a layout");
        fs::create_directories(layoutsFolder() / "folder.umm");
    });
    LevelTable* table = w.table();
    EXPECT_FALSE(table->isRowBuilt(kTab)) << "the folder is read when its tab is first shown";
    openTab(w);
    ASSERT_EQ(table->getShownComplexity(), kTab);
    const std::vector<MyLayoutFile>& files = table->getMyLayouts();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].title, "a_pyramid");
    EXPECT_EQ(files[1].title, "b_tower");
    EXPECT_EQ(files[2].fileName, "cut.umm");
    EXPECT_TRUE(files[0].playable());
    EXPECT_FALSE(files[2].playable());
    EXPECT_FALSE(files[2].problem.empty());
    EXPECT_TRUE(w.harness().logContains("MyLayoutsShelf: cut.umm cannot be played: " + files[2].problem));
    ASSERT_EQ(table->getCells(kTab).size(), 3u);
    EXPECT_EQ(table->getCells(kTab)[2]->getTexture()->getPixels(),
              LevelCellPainter::paintMyLayout(files[2])->getPixels())
        << "the damaged file's cell says why";

    w.tap(table->getCells(kTab)[2]);
    EXPECT_EQ(table->getSelectedLevel(), 0) << "a damaged file cannot be chosen";
    w.tap(table->getCells(kTab)[1]);
    EXPECT_EQ(table->getSelectedLevel(), 1);
    w.harness().advance(0.4f);
    w.tap(w.dialog()->getPlayItem());
    w.harness().advance(0.5f);
    ASSERT_EQ(w.playScenes, 1);
    const fs::path played = layoutsFolder() / "b_tower.umm";
    EXPECT_EQ(w.playLevel, LevelId::layoutFile(played.string(), digestOf(played)));
    EXPECT_EQ(w.playLevel.layoutName(), (layoutsFolder() / "b_tower").string())
        << "read by the board as a layout file named on the command line is";
    EXPECT_EQ(w.info().complexity, 1) << "the stored complexity stays";
    EXPECT_TRUE(w.world.progressFileBytes().empty()) << "nothing of the progress file changes";
    EXPECT_EQ(w.info().lastOwnLayout, "b_tower.umm");
}

// Names as a file system allows them: bytes that are no UTF-8, a name as long as a name may be,
// a leading dot (a hidden file, left out), a link to a layout (followed, as the reader allows).
TEST(MyLayoutsTab, StrangeFileNamesAreListedWithoutHarm) {
    const std::string longName = std::string(250, 'w') + ".umm";
    SelectGameWorld w([&longName](GameInfo& info) {
        info.firstRun = false;
        bringLayouts({"\xff\xfe broken \xc3.umm", longName, ".hidden.umm"});
        fs::create_symlink(shippedLayout(2), layoutsFolder() / "linked.umm");
    });
    openTab(w);
    LevelTable* table = w.table();
    const std::vector<MyLayoutFile>& files = table->getMyLayouts();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].fileName, "linked.umm");
    EXPECT_EQ(files[1].fileName, longName);
    EXPECT_EQ(files[2].title, "\xff\xfe broken \xc3");
    for (const MyLayoutFile& file : files) {
        EXPECT_TRUE(file.playable()) << file.problem;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(table->isMyLayoutDrawn(i)) << i;
    }
}

// By keys alone: the page keys reach the tab, where the folder's state is said instead of cells.
TEST(MyLayoutsTab, AnEmptyOrMissingFolderSaysWhereLayoutsGoAndPlaysNothing) {
    for (const bool folderExists : {false, true}) {
        SCOPED_TRACE(folderExists);
        SelectGameWorld w([folderExists](GameInfo& info) {
            info.firstRun = false;
            info.complexity = 0;
            if (folderExists) {
                fs::create_directories(layoutsFolder());
            }
        });
        for (int page = 0; page < LevelTable::kTabCount; ++page) {
            w.harness().key(lx::KeyCode::PageDown);
            w.harness().advance(0.4f);
        }
        LevelTable* table = w.table();
        ASSERT_EQ(table->getShownComplexity(), kTab);
        EXPECT_TRUE(table->getCells(kTab).empty());
        ASSERT_NE(table->getMyLayoutsNote(), nullptr);
        std::vector<std::string> texts;
        for (const lx::Node* child : table->getMyLayoutsNote()->getChildren()) {
            texts.push_back(static_cast<const lx::Label*>(child)->getString());
        }
        EXPECT_EQ(texts.size(), 2u);
        EXPECT_NE(std::find(texts.begin(), texts.end(), MLayoutFolder::path()), texts.end());
        EXPECT_FALSE(w.dialog()->getPlayItem()->isEnabled());
        w.harness().key(lx::KeyCode::Enter);
        w.harness().advance(0.5f);
        EXPECT_EQ(w.playScenes, 0);
        EXPECT_FALSE(w.harness().logContains("MyLayoutsShelf")) << "a folder not made yet is no fault";
    }
}

// The player finishes an own layout, quits and starts again: the cell carries its crowns.
TEST(MyLayoutsTab, AFinishedLayoutShowsItsCrownsAfterARestart) {
    SelectGameWorld w([](GameInfo& info) {
        info.firstRun = false;
        bringLayouts({"key.umm", "other.umm"});
    });
    openTab(w);
    w.harness().key(lx::KeyCode::Enter);
    w.harness().advance(0.5f);
    ASSERT_EQ(w.playScenes, 1);
    // The play screen ends the game as it ends one on a layout file: the own results file keeps it.
    GameInfo& played = w.info();
    played.targetTime = 600;
    played.gameTime = 100;
    const int coins = played.coins;
    EndLevelDialog* end =
        EndLevelDialog::createForOwnLayout(fs::path(w.playLevel.path()).filename().string(), w.playLevel.digest());
    w.harness().runningScene()->addChild(end);
    end->show([] {});
    w.harness().advance(1.0f);
    EXPECT_EQ(played.coins, coins);

    GameInfo& restarted = w.reloadedInfo();
    EXPECT_TRUE(restarted.lastOwnLayout.empty());
    SelectGameDialog* again = SelectGameDialog::create();
    w.harness().runningScene()->addChild(again);
    again->show([] {});
    w.harness().advance(1.0f);
    LevelTable* table = again->getLevelTable();
    table->chooseComplexity(kTab);
    w.harness().advance(0.5f);
    const std::vector<MyLayoutFile>& files = table->getMyLayouts();
    ASSERT_EQ(files.size(), 2u);
    MyLayoutFile unfinished = files[0];
    unfinished.digest ^= 1;  // the same picture without a result
    const auto crowned = table->getCells(kTab)[0]->getTexture()->getPixels();
    EXPECT_NE(crowned, LevelCellPainter::paintMyLayout(unfinished)->getPixels());
    EXPECT_EQ(crowned, LevelCellPainter::paintMyLayout(files[0])->getPixels());
    unfinished = files[1];
    unfinished.digest ^= 1;
    EXPECT_EQ(table->getCells(kTab)[1]->getTexture()->getPixels(),
              LevelCellPainter::paintMyLayout(unfinished)->getPixels())
        << "the other layout was never finished";
}

// Files brought into the folder while the selection is open (dropped onto the window): the row
// lists them at once and the chosen file stays chosen.
TEST(MyLayoutsTab, ReloadingListsNewFilesAndKeepsTheChosenOne) {
    SelectGameWorld w([](GameInfo& info) {
        info.firstRun = false;
        bringLayouts({"b.umm", "d.umm"});
    });
    openTab(w);
    LevelTable* table = w.table();
    w.tap(table->getCells(kTab)[1]);
    ASSERT_EQ(table->getMyLayouts()[table->getSelectedLevel()].fileName, "d.umm");
    bringLayouts({"a.umm", "c.umm"});
    MLayoutFolder::tellChanged();  // as a drop onto the window that brought them in does
    w.harness().frames(2);
    ASSERT_EQ(table->getCells(kTab).size(), 4u);
    EXPECT_EQ(table->getMyLayouts()[table->getSelectedLevel()].fileName, "d.umm");
    EXPECT_EQ(table->getLevelMarker(kTab)->getPosition(), table->getCells(kTab)[3]->getPosition());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(table->isMyLayoutDrawn(i)) << i;
    }
    EXPECT_EQ(table->getRow(kTab)->getChildrenCount(), 4u + 2u) << "the cells, the marker and the empty buy menu";
    EXPECT_TRUE(w.dialog()->getPlayItem()->isEnabled());
}

// Cells are drawn as they scroll into the window: a long folder opens at the cost of a few.
TEST(MyLayoutsTab, CellsAreDrawnAsTheyComeIntoTheWindow) {
    constexpr int kFiles = 40;
    SelectGameWorld w([](GameInfo& info) {
        info.firstRun = false;
        std::vector<std::string> names;
        for (int i = 0; i < kFiles; ++i) {
            names.push_back("layout_" + std::to_string(100 + i) + ".umm");
        }
        bringLayouts(names);
    });
    openTab(w);
    LevelTable* table = w.table();
    ASSERT_EQ(static_cast<int>(table->getCells(kTab).size()), kFiles);
    EXPECT_TRUE(table->isMyLayoutDrawn(0));
    EXPECT_FALSE(table->isMyLayoutDrawn(kFiles - 1));
    int drawn = 0;
    for (int i = 0; i < kFiles; ++i) {
        drawn += table->isMyLayoutDrawn(i) ? 1 : 0;
    }
    EXPECT_LT(drawn, kFiles / 2);
    for (int i = 1; i < kFiles; ++i) {
        w.harness().key(lx::KeyCode::Right);
        w.harness().frames(1);
    }
    EXPECT_EQ(table->getSelectedLevel(), kFiles - 1);
    EXPECT_TRUE(table->isMyLayoutDrawn(kFiles - 1));
    EXPECT_TRUE(table->getCells(kTab)[kFiles - 1]->isFlippedY());
}

// The whole road: a file in the layouts folder, found under My layouts from the main menu, played
// to the end-of-level board, kept in the own results file; and the same file named on the command
// line deals the same board and ends the same way. Neither pays coins or posts a score.
TEST(MyLayoutsTab, PlaysToTheEndAsTheCommandLinePlaysTheSameFile) {
    const std::string source = shippedLayout(1);
    setenv(RepeatableDeal::kSeedVariable, "4242", 1);
    std::vector<std::vector<int>> deals;
    for (const bool fromTab : {true, false}) {
        SCOPED_TRACE(fromTab ? "from the tab" : "from --level");
        PlayWorld world(fromTab ? "own_layout_from_tab" : "own_layout_from_flag",
                        fromTab ? PlayWorld::Start{.ownLayout = source} : PlayWorld::Start{.levelFile = source});
        GameScene* game = world.game();
        ASSERT_NE(game, nullptr);
        const std::string fileName = fromTab ? PlayWorld::kOwnLayoutName : "level_0_1.umm";
        const fs::path played = fromTab ? fs::path(MLayoutFolder::path()) / fileName : fs::path(source);
        EXPECT_EQ(game->getLevel(), LevelId::layoutFile(played.string(), digestOf(played)));
        std::vector<int> faces;
        for (const auto& tile : MTilesManager::getInstance()->getTiles()) {
            faces.push_back(tile->matchId);
        }
        deals.push_back(faces);
        GameInfo* info = GameInfo::getInstance();
        const int coins = info->coins;
        const int score = info->score;
        world.harness().advance(3.0f);
        ASSERT_TRUE(world.playToTheEnd());
        const int seconds = game->getElapsed();
        world.harness().advance(1.0f);
        EXPECT_FALSE(findAll<EndLevelDialog>(world.harness().runningScene()).empty());
        EXPECT_FALSE(world.harness().logContains("postScore"));
        world.reloadProgress();
        info = GameInfo::getInstance();
        EXPECT_EQ(info->coins, coins);
        EXPECT_EQ(info->score, score);
        const OwnLayoutResult* kept = info->ownLayoutResults().find(fileName, digestOf(played));
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->bestTime, static_cast<uint32_t>(seconds));
    }
    unsetenv(RepeatableDeal::kSeedVariable);
    ASSERT_EQ(deals.size(), 2u);
    EXPECT_EQ(deals[0], deals[1]) << "the same seed deals the same board both ways";
}

}  // namespace
