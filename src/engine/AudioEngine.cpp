/*
 * Static front for the sound backend: it resolves file names to full paths, limits volumes and
 * passes calls on by sound id. Volume and loop are remembered here in states(), because the
 * backend offers no way to ask for them. If no backend is set, current() makes a silent one, so
 * callers need no check of their own.
 */
#include "engine/AudioEngine.h"

#include <algorithm>
#include <map>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace lx {

namespace {

// Hands out ids and remembers state; plays nothing.
class SilentAudio : public AudioBackend {
public:
    // Ids count up from 0, so to the caller a silent sound looks started.
    int play(const std::string&, bool, float) override { return next_++; }
    void stop(int) override {}
    void stopAll() override {}
    void pause(int) override {}
    void resume(int) override {}
    void pauseAll() override {}
    void resumeAll() override {}
    void setVolume(int, float) override {}
    void setLoop(int, bool) override {}
    bool isPlaying(int) const override { return false; }

private:
    int next_ = 0;
};

// The defaults match what getVolume() and isLoop() answer for an unknown id.
struct SoundState {
    float volume = 1.0f;
    bool loop = false;
};

// A static inside the function is made on first use, so it does not depend on the order in which
// other files' globals are set up.
std::unique_ptr<AudioBackend>& backend() {
    static std::unique_ptr<AudioBackend> b;
    return b;
}

std::map<int, SoundState>& states() {
    static std::map<int, SoundState> s;
    return s;
}

// Also gives a fresh silent backend if sound is used again after end().
AudioBackend& current() {
    if (!backend())
        backend() = std::make_unique<SilentAudio>();
    return *backend();
}

// The sound's full path; empty, logged, when no search folder has it.
std::string soundPath(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        log("AudioEngine: file not found: %s", file.c_str());
    }
    return path;
}

}  // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    const std::string path = soundPath(file);
    if (path.empty()) {
        return INVALID_AUDIO_ID;
    }
    // A volume of 1.5 becomes 1 and -0.2 becomes 0, so the backend and states() get the same
    // value.
    volume = std::clamp(volume, 0.0f, 1.0f);
    int id = current().play(path, loop, volume);
    // A negative id means the backend could not play the sound; nothing is remembered for it.
    if (id >= 0)
        states()[id] = {volume, loop};
    return id;
}

void AudioEngine::stop(int id) {
    if (id < 0)
        return;
    current().stop(id);
    // From here on the id counts as unknown: volume 1, no loop.
    states().erase(id);
}

void AudioEngine::stopAll() {
    current().stopAll();
    states().clear();
}

void AudioEngine::pause(int id) {
    if (id >= 0)
        current().pause(id);
}

void AudioEngine::resume(int id) {
    if (id >= 0)
        current().resume(id);
}

void AudioEngine::pauseAll() {
    current().pauseAll();
}

void AudioEngine::resumeAll() {
    current().resumeAll();
}

void AudioEngine::setVolume(int id, float volume) {
    if (id < 0)
        return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    current().setVolume(id, volume);
    auto it = states().find(id);
    if (it != states().end())
        it->second.volume = volume;
}

float AudioEngine::getVolume(int id) {
    auto it = states().find(id);
    return it == states().end() ? 1.0f : it->second.volume;
}

void AudioEngine::setLoop(int id, bool loop) {
    if (id < 0)
        return;
    current().setLoop(id, loop);
    auto it = states().find(id);
    if (it != states().end())
        it->second.loop = loop;
}

bool AudioEngine::isLoop(int id) {
    auto it = states().find(id);
    return it != states().end() && it->second.loop;
}

bool AudioEngine::isPlaying(int id) {
    return id >= 0 && current().isPlaying(id);
}

void AudioEngine::preload(const std::string& file) {
    const std::string path = soundPath(file);
    if (!path.empty()) {
        current().preload(path);
    }
}

// The remembered ids came from the former backend and mean nothing to the new one, so they are
// cleared. A null backend leads to the silent one on the next call.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> b) {
    backend() = std::move(b);
    states().clear();
}

AudioBackend* AudioEngine::getBackend() {
    return &current();
}

void AudioEngine::end() {
    // Asks backend() and not current(), so that shutting down does not create a silent backend
    // just to stop it.
    if (backend())
        backend()->stopAll();
    backend().reset();
    states().clear();
}

}  // namespace lx
