#include "ui/SoundSetting.h"

#include "engine/AudioEngine.h"
#include "progress/GameInfo.h"
#include "ui/AudioID.h"

void SoundSetting::flip() {
    GameInfo* info = GameInfo::getInstance();
    info->soundOn = !info->soundOn;
    info->saveToFile();
    lx::AudioEngine::setVolume(AudioID::game_music_id, info->soundOn ? kMusicVolume : 0.0f);
    if (info->soundOn) {
        lx::AudioEngine::play2d("btn_clicked.mp3");
    }
}
