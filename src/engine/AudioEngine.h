#pragma once
// Sounds by file name (resolved through the search folders), played by the installed backend.
#include <memory>
#include <string>

#include "engine/AudioBackend.h"

namespace lx {

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    // -1 and "AudioEngine: file not found: NAME" when the file is missing. volume 0..1.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stop(int id);
    static void stopAll();
    static void pause(int id);
    static void resume(int id);
    static void pauseAll();
    static void resumeAll();
    static void setVolume(int id, float volume);
    static float getVolume(int id);
    static void setLoop(int id, bool loop);
    static bool isLoop(int id);
    static bool isPlaying(int id);
    static void preload(const std::string& file);

    // The backend (owned). Without one, a silent backend that hands out ids is used.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* getBackend();
    static void end();
};

}  // namespace lx
