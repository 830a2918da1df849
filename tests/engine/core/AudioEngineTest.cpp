/*
 * Plays a sound through the audio engine on a headless backend and compares what the engine
 * reports with what the backend recorded. The sound is a file in a temporary asset folder, found
 * through the search folders.
 */
#include "engine/AudioEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/FileUtils.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

TEST(AudioEngine, PlaysThroughTheSearchFoldersAndTracksIds) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("lx_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sounds");
    std::ofstream(dir / "sounds" / "btn_clicked.mp3") << "x";
    // HDR is listed first but does not exist on disk, so the lookup has to go on to sounds.
    lx::TestHarness h(lx::TestHarness::Options().assets(dir.string(), {"HDR", "sounds"}));

    int music = lx::AudioEngine::play2d("btn_clicked.mp3", true, 0.5f);
    // Stops the test here on failure, because at(music) below needs a valid id.
    ASSERT_GE(music, 0);
    EXPECT_TRUE(lx::AudioEngine::isLoop(music));
    EXPECT_FLOAT_EQ(lx::AudioEngine::getVolume(music), 0.5f);
    lx::AudioEngine::setVolume(music, 0.0f);
    EXPECT_FLOAT_EQ(h.audio().sounds().at(music).volume, 0.0f);
    EXPECT_EQ(h.audio().sounds().at(music).path, (dir / "sounds" / "btn_clicked.mp3").string());

    EXPECT_EQ(lx::AudioEngine::play2d("missing.mp3"), lx::AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(h.logLines(), (std::vector<std::string>{"AudioEngine: file not found: missing.mp3"}));

    lx::AudioEngine::pauseAll();
    EXPECT_TRUE(h.audio().sounds().at(music).paused);
    lx::AudioEngine::resumeAll();
    lx::AudioEngine::stop(music);
    EXPECT_FALSE(lx::AudioEngine::isPlaying(music));
    lx::AudioEngine::stop(-1);  // the game's "nothing plays" id is harmless
    EXPECT_EQ(h.audio().playCount("btn_clicked.mp3"), 1u);
    fs::remove_all(dir);
}

}  // namespace
