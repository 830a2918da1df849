// Runs the real program on the showcase with each renderer forced: it says which drew, loads a GL
// driver only when OpenGL draws, and both renderers show the same picture.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Image.h"

extern char** environ;

namespace lx {
namespace {

struct ProgramRun {
    int status = -1;
    std::string output;
    std::vector<std::string> glLibraries;  // mapped when the first frame came
};

std::vector<std::string> glLibrariesOf(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> found;
    std::string line;
    while (std::getline(maps, line)) {
        for (const char* library : {"libGL", "libEGL", "libgallium", "swrast", "libLLVM"}) {
            if (line.find(library) != std::string::npos) {
                found.push_back(line.substr(line.rfind(' ') + 1));
            }
        }
    }
    return found;
}

// This process's environment with the renderer forced.
std::vector<std::string> environmentWith(const std::string& renderer) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!text.starts_with("LUMARIX_RENDERER=") && !text.starts_with("ASAN_OPTIONS=")) {
            entries.push_back(text);
        }
    }
    entries.push_back("LUMARIX_RENDERER=" + renderer);
    entries.push_back("ASAN_OPTIONS=detect_leaks=0");  // the GL driver keeps allocations to the end
    return entries;
}

// The texts as a null-ended list of C strings (they must outlive it).
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (std::string& text : texts) {
        list.push_back(text.data());
    }
    list.push_back(nullptr);
    return list;
}

// The program with LUMARIX_RENDERER set, its standard error read line by line.
ProgramRun runWith(const std::string& renderer, const std::string& shot, const std::string& data) {
    std::vector<std::string> environment = environmentWith(renderer);
    std::vector<std::string> arguments = {LUMARIX_PROGRAM, "--showcase", "--window",     "640x480",
                                          "--fixed-step",  "--frames",   "60",           "--timing",
                                          "--data-dir",    data,         "--screenshot", shot};
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    ProgramRun run;
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned != 0) {
        close(ends[0]);
        return run;
    }
    FILE* from = fdopen(ends[0], "r");
    std::array<char, 512> line{};
    while (from != nullptr && fgets(line.data(), line.size(), from) != nullptr) {
        run.output += line.data();
        if (std::string(line.data()).starts_with("lumarix: first frame after")) {
            run.glLibraries = glLibrariesOf(pid);  // at once: the program has most of its frames to go
        }
    }
    if (from != nullptr) {
        fclose(from);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("lumarix-" + std::to_string(getpid()) + "-" + name)).string();
}

TEST(RendererRun, EachRendererSaysItDrewLoadsGlOnlyForOpenGlAndShowsTheSamePicture) {
    struct Case {
        const char* renderer;
        const char* says;
        bool loadsGl;
    };
    const Case cases[] = {{"software", "lumarix: drawn by the software renderer", false},
                          {"opengl", "lumarix: drawn by OpenGL", true}};
    std::vector<Image> shots;
    for (const Case& c : cases) {
        const std::string shot = tempPath(std::string(c.renderer) + ".png");
        const ProgramRun run = runWith(c.renderer, shot, tempPath("data/"));
        if (run.status != 0 && run.output.find("SdlWindow:") != std::string::npos) {
            GTEST_SKIP() << "no display or OpenGL context here: " << run.output;
        }
        ASSERT_EQ(run.status, 0) << c.renderer << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(!run.glLibraries.empty(), c.loadsGl)
            << c.renderer << ": " << (run.glLibraries.empty() ? "none" : run.glLibraries.front());
        shots.emplace_back();
        ASSERT_TRUE(shots.back().initWithFile(shot)) << c.renderer;
        std::filesystem::remove(shot);
    }
    std::filesystem::remove_all(tempPath("data/"));
    ASSERT_EQ(shots[0].getData().size(), shots[1].getData().size());
    // The same within a rounding step almost everywhere: an edge through a pixel's centre may
    // fall to either side.
    size_t apart = 0;
    for (size_t i = 0; i < shots[0].getData().size(); ++i) {
        apart += std::abs(shots[0].getData()[i] - shots[1].getData()[i]) > 8 ? 1 : 0;
    }
    EXPECT_LT(apart, shots[0].getData().size() / 1000) << apart << " channels differ by more than 8 levels";
}

}  // namespace
}  // namespace lx
