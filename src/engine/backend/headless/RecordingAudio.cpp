/*
 * Keeps two records side by side: a map of the sounds that are alive and a log of the calls in the
 * order they came. A call for an unknown id is still logged but leaves the map as it was. Nothing
 * here ends a sound by itself, so one that does not loop stays in the map until it is stopped.
 */
#include "engine/backend/headless/RecordingAudio.h"

#include <algorithm>

namespace lx {

int RecordingAudio::play(const std::string& fullPath, bool loop, float volume) {
    // Ids count up from 0 and are not reused after a stop, so an id in the log points to one play.
    int id = nextId_++;
    sounds_[id] = Sound{fullPath, loop, volume, false};
    calls_.push_back({"play", id, fullPath, loop, volume});
    return id;
}

void RecordingAudio::stop(int id) {
    sounds_.erase(id);
    calls_.push_back({"stop", id, "", false, 0.0f});
}

void RecordingAudio::stopAll() {
    sounds_.clear();
    calls_.push_back({"stopAll", -1, "", false, 0.0f});
}

void RecordingAudio::pause(int id) {
    auto it = sounds_.find(id);
    if (it != sounds_.end())
        it->second.paused = true;
    calls_.push_back({"pause", id, "", false, 0.0f});
}

void RecordingAudio::resume(int id) {
    auto it = sounds_.find(id);
    if (it != sounds_.end())
        it->second.paused = false;
    calls_.push_back({"resume", id, "", false, 0.0f});
}

void RecordingAudio::pauseAll() {
    for (auto& [id, sound] : sounds_)
        sound.paused = true;
    calls_.push_back({"pauseAll", -1, "", false, 0.0f});
}

void RecordingAudio::resumeAll() {
    for (auto& [id, sound] : sounds_)
        sound.paused = false;
    calls_.push_back({"resumeAll", -1, "", false, 0.0f});
}

void RecordingAudio::setVolume(int id, float volume) {
    auto it = sounds_.find(id);
    if (it != sounds_.end())
        it->second.volume = volume;
    calls_.push_back({"volume", id, "", false, volume});
}

void RecordingAudio::setLoop(int id, bool loop) {
    auto it = sounds_.find(id);
    if (it != sounds_.end())
        it->second.loop = loop;
    calls_.push_back({"loop", id, "", loop, 0.0f});
}

size_t RecordingAudio::playCount(const std::string& name) const {
    // The size test comes first because the subtraction is unsigned and would wrap for a name
    // longer than the path. For "a/btn.mp3" (9) and "btn.mp3" (7) the comparison starts at
    // position 2.
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [&name](const Call& call) {
        return call.what == "play" && call.path.size() >= name.size() &&
               call.path.compare(call.path.size() - name.size(), name.size(), name) == 0;
    }));
}

}  // namespace lx
