/*
 * Times the drawing of a row of level cells and the opening of the level dialog, and adds up the
 * memory the cell textures take. The backend comes in through callbacks, so the same loops serve
 * any renderer. The engine must already be running, because the loops step its main loop or add to
 * a live scene.
 */
#include "LevelSelectionBench.h"

#include <cstdint>
#include <vector>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "menus/SelectGameDialog.h"
#include "progress/GameInfo.h"

namespace {

std::vector<uint8_t> whitePixels(int wide, int high) {
    // Four bytes a pixel, all 255, which is opaque white; 64 x 64 gives 16384 bytes.
    return std::vector<uint8_t>(static_cast<size_t>(wide) * static_cast<size_t>(high) * 4, 255);
}

LevelTable* emptyTable(lx::Texture2D* fill) {
    const lx::Size board(1800, 1300);
    LevelTable* table = LevelTable::create(board, fill);
    table->createComplexityButtons(0);
    table->createChooseLevel();
    return table;
}

}  // namespace

namespace LevelSelectionBench {

void buildRow(benchmark::State& state, int complexity, const std::function<void()>& finish) {
    const std::vector<uint8_t> pixels = whitePixels(64, 64);
    lx::Texture2D* fill = lx::Texture2D::createWithData(pixels.data(), 64, 64);
    fill->retain();
    size_t cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelTable* table = emptyTable(fill);
        // The table has no parent here, so this reference holds it until the release below.
        table->retain();
        state.ResumeTiming();
        table->createTiles(complexity);
        finish();
        state.PauseTiming();
        // Read before the release, after which the table may be gone.
        cells = table->getCells(complexity).size();
        table->release();
        lx::Director::getInstance()->mainLoop(0.0f);
        state.ResumeTiming();
    }
    fill->release();
    state.counters["cells"] = static_cast<double>(cells);
}

void openDialog(benchmark::State& state, lx::Scene* scene, const std::function<void()>& frame) {
    GameInfo::getInstance()->firstRun = true;
    for (auto _ : state) {
        SelectGameDialog* dialog = SelectGameDialog::create();
        scene->addChild(dialog);
        dialog->show([] {});
        frame();
        state.PauseTiming();
        // Removal and the frame after it are untimed, so each round starts without the previous
        // dialog.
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
            // Four bytes a pixel: a 100 x 50 texture counts 20000. A texture shared by two cells
            // would count twice.
            bytes += 4.0 * texture->getPixelsWide() * texture->getPixelsHigh();
        }
    }
    return bytes;
}

}  // namespace LevelSelectionBench
