#pragma once
// Sound through SDL2_mixer: every sound is a decoded chunk on a mixer channel and gets an id.
// A machine without a sound device plays silently: ids are still handed out, nothing is heard.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/AudioBackend.h"

struct Mix_Chunk;

namespace lx {

class SdlAudio : public AudioBackend {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device; false (logged once) means silent mode, which is not an error for the game.
    bool open();
    void close();
    bool isSilent() const { return !opened_; }

    // Plays the file at `volume` (0..1); returns the sound's id, or -1 when the file cannot be read.
    int play(const std::string& path, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pause(int id) override;
    void resume(int id) override;
    void pauseAll() override;
    void resumeAll() override;
    void setVolume(int id, float volume) override;
    void setLoop(int id, bool loop) override;
    bool isPlaying(int id) const override;
    void preload(const std::string& path) override;
    // Per frame: restarts sounds that were switched to looping and reached their end.
    void update();

private:
    struct Voice {
        int id = -1;
        bool loop = false;
        uint64_t startedMs = 0;
        uint32_t lengthMs = 0;
        std::string path;
        float volume = 1.0f;
    };
    Mix_Chunk* chunk(const std::string& path);
    int channelOf(int id) const;

    bool opened_ = false;
    bool paused_ = false;
    int nextId_ = 1;
    int frequency_ = 44100;
    int outputChannels_ = 2;
    int bytesPerSample_ = 2;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<Voice> voices_;  // one per mixer channel
};

}  // namespace lx
