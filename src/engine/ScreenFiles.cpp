#include "engine/ScreenFiles.h"

#include <cstdint>
#include <utility>

namespace lx {

namespace {

struct State {
    ScreenFiles::Fetcher fetcher;
    uint64_t latest = 0;  // the number of the last request; an older ready is stale
};

State& state() {
    static State instance;
    return instance;
}

}  // namespace

void ScreenFiles::setFetcher(Fetcher fetcher) {
    state().fetcher = std::move(fetcher);
}

void ScreenFiles::prepare(const std::string& screen, Ready ready) {
    State& current = state();
    const uint64_t request = ++current.latest;
    if (!current.fetcher) {
        ready();
        return;
    }
    current.fetcher(screen, [request, ready = std::move(ready)] {
        if (request == state().latest) {
            ready();
        }
    });
}

}  // namespace lx
