// Any text as a peer's layout file: the readers stay in bounds, a refusal says why, and every
// layout they accept is one the game accepts, with a target time.
#include "board/MLayout.h"
#include "board/MLayoutImport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const MImportedLayout& entry : MLayoutImport::importText(text, text, "fuzz")) {
        if (!entry.ok) {
            if (entry.error.reason.empty() || entry.error.line < 0) {
                std::abort();
            }
            continue;
        }
        const std::vector<uint8_t> bytes = entry.layout.toBytes();
        MLayout loaded;
        if (!loaded.load(bytes.data(), bytes.size()) || entry.layout.targetTime < 10 || entry.name.empty()) {
            std::abort();
        }
    }
    return 0;
}
