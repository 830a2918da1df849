#pragma once
// An audio backend that plays nothing and remembers every call (tests read them back).
#include <map>
#include <string>
#include <vector>

#include "engine/AudioBackend.h"

namespace lx {

class RecordingAudio : public AudioBackend {
public:
    struct Call {
        std::string what;  // "play", "stop", "stopAll", "pause", "resume", "pauseAll", "resumeAll", "volume", "loop"
        int id = -1;
        std::string path;  // play: full path
        bool loop = false;
        float volume = 0.0f;
    };
    struct Sound {
        std::string path;
        bool loop = false;
        float volume = 1.0f;
        bool paused = false;
    };

    int play(const std::string& fullPath, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pause(int id) override;
    void resume(int id) override;
    void pauseAll() override;
    void resumeAll() override;
    void setVolume(int id, float volume) override;
    void setLoop(int id, bool loop) override;
    bool isPlaying(int id) const override { return sounds_.count(id) != 0; }

    const std::vector<Call>& calls() const { return calls_; }
    // Sounds playing (or paused) now, by id.
    const std::map<int, Sound>& sounds() const { return sounds_; }
    // How many times a file whose path ends with `name` was played.
    size_t playCount(const std::string& name) const;
    void clearCalls() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    std::map<int, Sound> sounds_;
    int nextId_ = 0;
};

}  // namespace lx
