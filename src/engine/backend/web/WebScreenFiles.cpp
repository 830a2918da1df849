#include "engine/backend/web/WebScreenFiles.h"

#include <emscripten.h>

#include <utility>

// Asks the page for a screen's files: 0 when they are all in already, else the fetch has begun
// and lumarix_screen_files_in(ticket) follows when it ends. Without the page's list, 0.
// JavaScript inside the macro: neither formatted nor tidied as C++.
// clang-format off
// NOLINTBEGIN
EM_JS(int, lx_web_fetch_screen, (const char* screen, int ticket), {
    if (!Module.lumarixFetchScreen) {
        return 0;
    }
    var fetching = Module.lumarixFetchScreen(UTF8ToString(screen));
    if (!fetching) {
        return 0;
    }
    fetching.then(function () { Module._lumarix_screen_files_in(ticket); });
    return 1;
});
// NOLINTEND
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void lumarix_screen_files_in(int ticket) {
    lx::WebScreenFiles::finished(ticket);
}

namespace lx {

std::map<int, ScreenFiles::Ready>& WebScreenFiles::waiting() {
    static std::map<int, ScreenFiles::Ready> fetches;
    return fetches;
}

void WebScreenFiles::install() {
    ScreenFiles::setFetcher(fetch);
}

void WebScreenFiles::fetch(const std::string& screen, ScreenFiles::Ready ready) {
    static int lastTicket = 0;
    const int ticket = ++lastTicket;
    waiting()[ticket] = std::move(ready);
    if (lx_web_fetch_screen(screen.c_str(), ticket) == 0) {
        finished(ticket);
    }
}

void WebScreenFiles::finished(int ticket) {
    auto found = waiting().find(ticket);
    if (found == waiting().end()) {
        return;
    }
    ScreenFiles::Ready ready = std::move(found->second);
    waiting().erase(found);
    ready();
}

}  // namespace lx
