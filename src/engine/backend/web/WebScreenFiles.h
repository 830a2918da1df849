#pragma once
// The browser's half of lx::ScreenFiles: the page (lumarix-shell.js) holds the site's list of
// the files each screen reads and fetches those not yet in the in-memory file system. A screen
// whose files are all in is ready at once, as on the desktop; else it is ready when the fetch
// ends, a file the server lacks included (the page logs it and the game goes on).
#include <map>
#include <string>

#include "engine/ScreenFiles.h"

namespace lx {

class WebScreenFiles {
public:
    // Installs the fetcher; the page calls finished() back.
    static void install();
    // The fetch numbered `ticket` has ended.
    static void finished(int ticket);

private:
    static void fetch(const std::string& screen, ScreenFiles::Ready ready);
    static std::map<int, ScreenFiles::Ready>& waiting();
};

}  // namespace lx
