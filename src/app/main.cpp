// The desktop program: reads the flags, then launches the game's application object (or, with
// --showcase, the engine showcase).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AppRunner.h"
#include "app/AssetRoot.h"
#include "app/InputScript.h"
#include "app/ShowcaseApp.h"
#include "engine/FileUtils.h"
#include "shell/AppDelegate.h"

namespace {

// Picks the application but does not launch it; run() does that later. Only a level that names a
// layout file is turned into a full path, and other values are passed on as typed.
std::unique_ptr<lx::Application> makeApplication(const lx::AppOptions& options) {
    if (options.showcase) {
        return std::make_unique<lx::ShowcaseApp>();
    }
    auto game = std::make_unique<AppDelegate>();
    // A layout file is named from where the program was started, not from the assets' folder.
    game->setStartLevel(lx::AppOptions::isLevelFile(options.level) ? std::filesystem::absolute(options.level).string()
                                                                   : options.level);
    return game;
}

}  // namespace

// Returns 2 for bad flags or a bad script, 1 when the assets are missing or the runner cannot
// start, and otherwise what the run itself returns.
int main(int argc, char** argv) {
    std::string error;
    const auto options = lx::AppOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "lumarix: %s\n%s", error.c_str(), lx::AppOptions::usage());
        return 2;
    }
    // Help and version are answered before the script and the assets are looked at, so they work
    // without either. With both flags, help wins.
    if (options->help) {
        std::fputs(lx::AppOptions::usage(), stdout);
        return 0;
    }
    if (options->version) {
        std::fputs(lx::AppOptions::versionText(), stdout);
        return 0;
    }
    std::vector<lx::ScriptEvent> script;
    if (!options->script.empty()) {
        auto events = lx::InputScript::load(options->script, error);
        if (!events) {
            std::fprintf(stderr, "lumarix: %s\n", error.c_str());
            return 2;
        }
        // The parser only checks that "key" is followed by a word. Checking the names here stops a
        // misspelt one before the runner starts, and not halfway through a run.
        for (const lx::ScriptEvent& event : *events) {
            if (event.kind == lx::ScriptEvent::Kind::Key &&
                lx::AppRunner::keyFromName(event.text) == lx::KeyCode::Unknown) {
                std::fprintf(stderr, "lumarix: %s:%d: unknown key '%s'\n", options->script.c_str(), event.line,
                             event.text.c_str());
                return 2;
            }
        }
        script = std::move(*events);
    }
    const std::string assets =
        lx::AssetRoot::forProgram(lx::AssetRoot::runningProgram(argv[0]), LUMARIX_INSTALLED_ASSETS);
    // Without its assets the game could only show an empty screen; better to say why and stop.
    const std::string missing = lx::AssetRoot::firstMissingFolder(
        assets, std::vector<std::string>(AppDelegate::kAssetFolders.begin(), AppDelegate::kAssetFolders.end()));
    if (!missing.empty()) {
        std::fprintf(stderr,
                     "lumarix: the game's assets are missing: %s is not a folder (build the lumarix target, "
                     "which builds them, or install the game again)\n",
                     missing.c_str());
        return 1;
    }
    // Set before the runner and the application exist, so that whatever they load is looked up
    // under this root.
    lx::FileUtils::getInstance()->setResourceRoot(assets);

    lx::AppRunner runner(*options, std::move(script));
    if (!runner.start()) {
        return 1;
    }
    int status = 0;
    {
        // The inner block fixes the order of the end: the runner shuts down while the application
        // still exists, then the application is destroyed, and the runner itself goes last.
        std::unique_ptr<lx::Application> application = makeApplication(*options);
        status = runner.run(*application);
        // The figures are read before shutdown() and go to stderr, apart from anything on stdout.
        if (options->timing) {
            std::fprintf(stderr,
                         "lumarix: %.2f ms of work per frame after the first; %d frames in %.2f s, %d drawn, %d of "
                         "them in part (%.0f pixels on average)\n",
                         runner.meanFrameSeconds() * 1000.0, runner.framesRun(), runner.secondsRunning(),
                         runner.framesDrawn(), runner.framesInPart(), runner.meanPixelsInPart());
        }
        runner.shutdown();
    }
    return status;
}
