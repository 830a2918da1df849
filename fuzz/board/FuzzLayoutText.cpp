// Any text as the level designer's readable layout: compiling stays in bounds, and a layout it
// accepts is one the game accepts too, byte for byte the same after writing and reading back.
#include "board/MLayout.h"
#include "board/MLayoutText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MLayout compiled;
    MLayoutTextError error;
    if (!MLayoutText::compile(std::string(reinterpret_cast<const char*>(data), size), compiled, error)) {
        if (error.reason.empty() || error.line < 0 || error.column < 0) {
            std::abort();  // a refusal must say where and why
        }
        return 0;
    }
    const std::vector<uint8_t> bytes = compiled.toBytes();
    MLayout loaded;
    if (!loaded.load(bytes.data(), bytes.size()) || loaded.toBytes() != bytes || loaded.records.size() < 2 ||
        loaded.records.size() > MLayout::kMaxTiles) {
        std::abort();
    }
    return 0;
}
