#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace lx {
namespace {

// A short mono 16-bit WAV of a quiet tone.
std::string writeTone(double seconds) {
    // The process id and the length are in the name, so test programs running side by side do not
    // write over each other's tone.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("lumarix-tone-" + std::to_string(getpid()) + "-" + std::to_string(seconds) + ".wav"))
                                 .string();
    const uint32_t rate = 22050;
    // Two seconds give 44100 samples, which is 88200 bytes of sound.
    const auto samples = static_cast<uint32_t>(rate * seconds);
    std::vector<int16_t> data(samples);
    for (uint32_t i = 0; i < samples; ++i) {
        // A square wave of 50 samples a period: 22050 / 50 = 441 Hz.
        data[i] = static_cast<int16_t>((i % 50 < 25) ? 800 : -800);
    }
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain, plus the samples.
    // Two seconds give 36 + 88200 = 88236.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(samples) * 2);
    return path;
}

TEST(SdlAudio, WithoutADevicePlaysSilentlyAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    SdlAudio audio;
    EXPECT_FALSE(audio.open());
    EXPECT_TRUE(audio.isSilent());
    // Neither file exists, yet each call gets an id of its own; with an open device the same path
    // gives -1, as the last test checks.
    const int first = audio.play("/no/such/sound.mp3", false, 1.0f);
    const int second = audio.play("/no/such/sound.mp3", true, 0.5f);
    EXPECT_GE(first, 0);
    EXPECT_NE(first, second);
    EXPECT_FALSE(audio.isPlaying(first));
    audio.stop(first);
    audio.pauseAll();
    audio.resumeAll();
    EXPECT_EQ(log.count("SdlAudio: no sound device, playing silently"), 1u);
    unsetenv("SDL_AUDIODRIVER");
}

class SdlAudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!audio_.open()) {
            // Skipping here keeps the test's body from running, but TearDown still runs, so it has
            // to cope with a device that did not open.
            GTEST_SKIP() << "SDL's dummy sound driver is not available";
        }
        tone_ = writeTone(2.0);
    }
    void TearDown() override {
        // Closed before the tone is removed, so that no sound still has the file in use.
        audio_.close();
        unsetenv("SDL_AUDIODRIVER");
        std::filesystem::remove(tone_);
    }
    SdlAudio audio_;
    std::string tone_;
};

TEST_F(SdlAudioDevice, IdsStopPauseAndResume) {
    const int a = audio_.play(tone_, false, 1.0f);
    const int b = audio_.play(tone_, true, 0.5f);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio_.isPlaying(a));
    EXPECT_TRUE(audio_.isPlaying(b));
    audio_.stop(a);
    EXPECT_FALSE(audio_.isPlaying(a));
    EXPECT_TRUE(audio_.isPlaying(b));
    audio_.pauseAll();
    EXPECT_TRUE(audio_.isPlaying(b));  // paused still counts as playing
    audio_.resumeAll();
    audio_.setVolume(b, 0.2f);
    audio_.stopAll();
    EXPECT_FALSE(audio_.isPlaying(b));
}

// A missing sound, and what must neither hold the game up nor be read whole: a folder, a pipe
// with no writer, an endless device, a sparse gigabyte.
TEST_F(SdlAudioDevice, UnreadableFileGivesNoIdAndALogLine) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("lumarix-sounds-" + std::to_string(getpid()));
    fs::create_directories(dir / "folder.ogg");
    ASSERT_EQ(::mkfifo((dir / "pipe.ogg").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zeros.ogg");
    { std::ofstream made(dir / "huge.ogg"); }
    fs::resize_file(dir / "huge.ogg", 1ull << 30);
    for (const fs::path& path :
         {fs::path("/no/such/sound.mp3"), dir / "folder.ogg", dir / "pipe.ogg", dir / "zeros.ogg", dir / "huge.ogg"}) {
        LogCapture log;
        EXPECT_EQ(audio_.play(path.string(), false, 1.0f), -1) << path;
        EXPECT_EQ(log.count("SdlAudio: cannot play " + path.string()), 1u) << path;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace lx
