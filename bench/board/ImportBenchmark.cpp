// Importing a peer's 144-tile layout: reading the file's text, the checks and the paced target
// time. Goal: at most 5 ms an import in release.
#include "BenchLayouts.h"
#include "board/MLayoutImport.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The turtle written as a KMahjongg version 1.1 layout.
std::string turtleAsKmahjongg() {
    const MLayout layout = turtle();
    std::vector<std::string> rows(size_t(layout.height) * layout.layers, std::string(layout.width, '.'));
    for (const MLayoutRecord& r : layout.records) {
        std::string& top = rows[size_t(r.z) * layout.height + r.y];
        std::string& bottom = rows[size_t(r.z) * layout.height + r.y + 1];
        top.replace(r.x, 2, "12");
        bottom.replace(r.x, 2, "43");
    }
    std::string file = "kmahjongg-layout-v1.1\nw" + std::to_string(layout.width) + "\nh" +
                       std::to_string(layout.height) + "\nd" + std::to_string(layout.layers) + "\n";
    for (const std::string& row : rows) {
        file += row + "\n";
    }
    return file;
}

void BM_ImportTurtle(benchmark::State& state) {
    const std::string text = turtleAsKmahjongg();
    for (auto _ : state) {
        std::vector<MImportedLayout> layouts = MLayoutImport::importText(text, "", "turtle");
        if (layouts.size() != 1 || !layouts[0].ok || layouts[0].layout.records.size() != 144) {
            state.SkipWithError("the turtle did not import");
            break;
        }
        benchmark::DoNotOptimize(layouts[0].layout.targetTime);
    }
}
BENCHMARK(BM_ImportTurtle)->Unit(benchmark::kMillisecond);

}  // namespace
