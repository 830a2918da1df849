#pragma once

#include <benchmark/benchmark.h>

#include <functional>

#include "engine/Scene.h"
#include "menus/LevelTable.h"

// The measurements shared by the headless and the GL programs. `frame` runs one frame of the
// backend, `finish` waits for the drawing it queued.
namespace LevelSelectionBench {

// One row of cells drawn into their off-screen textures, from an empty table.
void buildRow(benchmark::State& state, int complexity, const std::function<void()>& finish);
// The own layouts' row over a layouts folder of `files` layouts (copies of the shipped ones),
// from an empty table: the folder read and checked, the cells in the window drawn.
void buildMyLayoutsRow(benchmark::State& state, int files, const std::function<void()>& finish);
// A new dialog over `scene` until its first frame has been drawn.
void openDialog(benchmark::State& state, lx::Scene* scene, const std::function<void()>& frame);
// Bytes of every cell texture of the three rows, at the running content scale.
double cellTextureBytes();

}  // namespace LevelSelectionBench
