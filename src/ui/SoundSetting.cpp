/*
 * Flips and applies the saved sound setting by changing the music's volume, not by stopping it, so
 * one looping stream serves all screens.
 */
#include "ui/SoundSetting.h"

#include "engine/AudioEngine.h"
#include "progress/GameInfo.h"
#include "ui/AudioID.h"

void SoundSetting::flip() {
    GameInfo* info = GameInfo::getInstance();
    info->soundOn = !info->soundOn;
    info->saveToFile();
    applyMusicVolume();
    if (info->soundOn) {
        lx::AudioEngine::play2d("btn_clicked.mp3");
    }
}

void SoundSetting::startMusic() {
    // A negative id means no stream yet; once it is set, later screens reuse that stream.
    if (AudioID::game_music_id < 0) {
        AudioID::game_music_id = lx::AudioEngine::play2d("background_music.mp3", true, 1.0f);
        lx::AudioEngine::setLoop(AudioID::game_music_id, true);
    }
    lx::AudioEngine::stop(AudioID::win_music_id);
    AudioID::win_music_id = -1;
    applyMusicVolume();
}

void SoundSetting::applyMusicVolume() {
    lx::AudioEngine::setVolume(AudioID::game_music_id, GameInfo::getInstance()->soundOn ? kMusicVolume : 0.0f);
}
