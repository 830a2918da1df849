#pragma once
// The files a screen reads, brought in before the screen is made. Where every file is on disk
// (the desktop, the tests) a screen is ready at once. Where they come over the network screen
// by screen (the browser), the backend installs a fetcher and a change of screen waits for it;
// the running screen goes on meanwhile.
#include <functional>
#include <string>

namespace lx {

class ScreenFiles {
public:
    using Ready = std::function<void()>;
    // Brings the named screen's files in and then runs ready, at once or later, exactly once.
    using Fetcher = std::function<void(const std::string& screen, Ready ready)>;

    ScreenFiles() = delete;

    // Null: every file is at hand (the default).
    static void setFetcher(Fetcher fetcher);

    // Runs ready once the screen's files are in place (at once without a fetcher). Only the
    // latest screen asked for is gone to: a ready still waiting when another screen is asked
    // for never runs, so a second tap while the first screen loads does not make two scenes.
    static void prepare(const std::string& screen, Ready ready);
};

}  // namespace lx
