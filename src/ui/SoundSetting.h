#pragma once

// The player's sound switch, wherever it is flipped (the settings panel's button, the M key):
// the setting is saved at once and the music, which always runs, is silenced or comes back.
class SoundSetting {
public:
    // The music's volume while sound is on.
    static constexpr float kMusicVolume = 0.5f;

    // Flips the setting, saves it and sets the music's volume; clicks only when sound comes on.
    static void flip();
    // Called as a screen opens: the first screen that finds no music starts it; from then on it
    // only changes volume to match the setting, and a finished level's tune stops here.
    static void startMusic();

private:
    static void applyMusicVolume();
};
