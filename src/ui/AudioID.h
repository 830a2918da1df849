#pragma once

// The two sound ids the whole process shares; -1 while nothing plays.
struct AudioID {
    // The looping background music, started by the first screen that finds it below 0 and then
    // left playing for the rest of the process (volume 0.5 with sound on, 0 with sound off).
    static inline int game_music_id = -1;
    // The end-of-level tune; the next screen stops it.
    static inline int win_music_id = -1;
};
