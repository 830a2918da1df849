// What a label costs when its text changes (the play clock, once a second): the text laid out,
// drawn with its outline and made into a texture, fonts already loaded. A text too wide for its
// maximum width is laid out again at each smaller size it tries.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Label.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";

std::string clockText(int seconds) {
    return "Time: 0" + std::to_string(seconds / 60 % 10) + ":" + std::to_string(10 + seconds % 50);
}

void changeTextEachFrame(benchmark::State& state, float maxWidth) {
    lx::TestHarness h(lx::TestHarness::Options().logToSink(true));
    lx::RefPtr<lx::Label> label(lx::Label::createWithTTF(clockText(0), kFont, 56));
    label->enableOutline(lx::Color4B(0, 0, 0, 255), 3);
    label->setMaxWidth(maxWidth);
    int seconds = 1;
    for (auto _ : state) {
        label->setString(clockText(seconds++));
        benchmark::DoNotOptimize(label->getTexture());
    }
    state.counters["fontSize"] = label->getDrawnFontSize();
}

void BM_LabelTextChange(benchmark::State& state) {
    changeTextEachFrame(state, 0.0f);
}
BENCHMARK(BM_LabelTextChange)->Unit(benchmark::kMicrosecond);

void BM_LabelTextChangeShrinking(benchmark::State& state) {
    changeTextEachFrame(state, 180.0f);
}
BENCHMARK(BM_LabelTextChangeShrinking)->Unit(benchmark::kMicrosecond);

}  // namespace
