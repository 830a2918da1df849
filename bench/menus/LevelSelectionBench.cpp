/*
 * Times how long a level table takes to build one row of cells and how long a new selection dialog
 * takes to reach its first frame, and adds up the memory of the cell textures. Both row
 * measurements go through timeRow, which builds a new table for each run, stops the clock around
 * setup and teardown, and hands the finished table to a callback that reads the counters. The
 * callers pass in how to wait for drawing or run a frame, so the same code serves either backend.
 */
#include "LevelSelectionBench.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "board/MLayoutFolder.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "menus/SelectGameDialog.h"
#include "progress/GameInfo.h"

namespace {

// Four bytes a pixel, all 255, make opaque white: 64 x 64 gives 16384 bytes.
std::vector<uint8_t> whitePixels(int wide, int high) {
    return std::vector<uint8_t>(static_cast<size_t>(wide) * static_cast<size_t>(high) * 4, 255);
}

LevelTable* emptyTable(lx::Texture2D* fill) {
    const lx::Size board(1800, 1300);
    LevelTable* table = LevelTable::create(board, fill);
    table->createComplexityButtons(0);
    table->createChooseLevel();
    return table;
}

// Times building row k from an empty table; `measure` reads the last table built.
void timeRow(benchmark::State& state, int complexity, const std::function<void()>& finish,
             const std::function<void(const LevelTable&)>& measure) {
    const std::vector<uint8_t> pixels = whitePixels(64, 64);
    lx::Texture2D* fill = lx::Texture2D::createWithData(pixels.data(), 64, 64);
    // Held across the loop, since the frames run between tables could otherwise free it while
    // later tables still need it.
    fill->retain();
    for (auto _ : state) {
        state.PauseTiming();
        LevelTable* table = emptyTable(fill);
        table->retain();
        state.ResumeTiming();
        table->createTiles(complexity);
        // Still on the clock, so drawing that createTiles only queued is counted too.
        finish();
        state.PauseTiming();
        // Must come before the release, which may destroy the table.
        measure(*table);
        table->release();
        // An untimed frame of zero length between runs, for cleanup that waits for the end of a
        // frame.
        lx::Director::getInstance()->mainLoop(0.0f);
        state.ResumeTiming();
    }
    fill->release();
}

// Fills the layouts folder with `files` copies of the shipped layouts, taken in turn.
void fillLayoutsFolder(const std::filesystem::path& folder, int files) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const GameInfo* info = GameInfo::getInstance();
    for (int i = 0; i < files; ++i) {
        const int complexity = i % LevelTable::kComplexities;
        // With three complexities, file 7 is complexity 1, level 2; past a complexity's last level
        // the count wraps to 0.
        const int level = (i / LevelTable::kComplexities) % info->getLevelCount(complexity);
        const std::string source = lx::FileUtils::getInstance()->fullPathForFilename(
            "level_" + std::to_string(complexity) + "_" + std::to_string(level) + ".umm");
        // Numbers from 1000 keep the names distinct and equally long, so they sort in the order
        // they were made.
        std::filesystem::copy_file(source, folder / ("layout_" + std::to_string(1000 + i) + ".umm"));
    }
}

}  // namespace

namespace LevelSelectionBench {

void buildRow(benchmark::State& state, int complexity, const std::function<void()>& finish) {
    size_t cells = 0;
    timeRow(state, complexity, finish, [&](const LevelTable& table) { cells = table.getCells(complexity).size(); });
    state.counters["cells"] = static_cast<double>(cells);
}

void buildMyLayoutsRow(benchmark::State& state, int files, const std::function<void()>& finish) {
    const std::filesystem::path folder = MLayoutFolder::path();
    fillLayoutsFolder(folder, files);
    size_t cells = 0;
    int drawn = 0;
    timeRow(state, LevelTable::kMyLayouts, finish, [&](const LevelTable& table) {
        cells = table.getCells(LevelTable::kMyLayouts).size();
        // Reset because this runs after every build; otherwise the counter would add up all runs.
        drawn = 0;
        for (int i = 0; i < static_cast<int>(cells); ++i) {
            drawn += table.isMyLayoutDrawn(i) ? 1 : 0;
        }
    });
    std::filesystem::remove_all(folder);
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["drawn"] = static_cast<double>(drawn);
}

void openDialog(benchmark::State& state, lx::Scene* scene, const std::function<void()>& frame) {
    GameInfo::getInstance()->firstRun = true;
    for (auto _ : state) {
        SelectGameDialog* dialog = SelectGameDialog::create();
        scene->addChild(dialog);
        dialog->show([] {});
        // The timed part ends with this frame; the one after removal is off the clock.
        frame();
        state.PauseTiming();
        dialog->removeFromParent();
        frame();
        state.ResumeTiming();
    }
}

double cellTextureBytes() {
    const std::vector<uint8_t> pixels = whitePixels(64, 64);
    lx::Texture2D* fill = lx::Texture2D::createWithData(pixels.data(), 64, 64);
    LevelTable* table = emptyTable(fill);
    double bytes = 0.0;
    for (int k = 0; k < LevelTable::kComplexities; ++k) {
        table->createTiles(k);
        for (const lx::Sprite* cell : table->getCells(k)) {
            const lx::Texture2D* texture = cell->getTexture();
            // Counted in pixels, four bytes each: a 100 x 50 texture adds 20000.
            bytes += 4.0 * texture->getPixelsWide() * texture->getPixelsHigh();
        }
    }
    return bytes;
}

}  // namespace LevelSelectionBench
