#pragma once
// Sound through the page's Web Audio: each file is decoded once (asynchronously, from the
// in-memory file system) and each sound plays as a source of its own with its own gain. Browsers
// hold audio until the player first touches, clicks or types; the page's context starts then,
// and a one-shot effect asked for before it is not heard late (looping music starts with it).
#include <string>

#include "engine/AudioBackend.h"

namespace lx {

class WebAudio : public AudioBackend {
public:
    WebAudio();

    int play(const std::string& fullPath, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pause(int id) override;
    void resume(int id) override;
    void pauseAll() override;
    void resumeAll() override;
    void setVolume(int id, float volume) override;
    void setLoop(int id, bool loop) override;
    bool isPlaying(int id) const override;
    void preload(const std::string& fullPath) override;

private:
    int nextId_ = 1;
};

}  // namespace lx
