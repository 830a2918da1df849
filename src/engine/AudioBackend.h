#pragma once
// What an audio backend implements (SDL_mixer on the desktop; recorded headless).
// Paths are full paths; ids are chosen by the backend, >= 0.
#include <string>

namespace lx {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // -1 when the sound cannot be played.
    virtual int play(const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual void setLoop(int id, bool loop) = 0;
    // True while the sound plays or is paused.
    virtual bool isPlaying(int id) const = 0;
    // Preloads a sound (optional).
    virtual void preload(const std::string&) {}
};

}  // namespace lx
