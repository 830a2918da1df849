// Any bytes as the own layouts' results file: the reader stays in bounds, a refused file changes
// nothing, and a file it reads is written back byte for byte.
#include <cstdint>
#include <cstdlib>

#include "progress/OwnLayoutResults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OwnLayoutResults results;
    results.record("kept.umm", 1, 10, 1);
    const std::vector<uint8_t> before = results.toBytes();
    if (results.read(data, size) != OwnLayoutResults::ReadResult::Read) {
        if (results.toBytes() != before) {
            std::abort();
        }
        return 0;
    }
    if (results.toBytes() != std::vector<uint8_t>(data, data + size) ||
        results.entries().size() > OwnLayoutResults::kMaxEntries) {
        std::abort();
    }
    return 0;
}
