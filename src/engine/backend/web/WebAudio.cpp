/*
 * Keeps the page's sounds in one JavaScript object, Module.lumarixAudio, which the WebAudio
 * methods reach by sound id through the EM_JS functions. lx_audio_init has to run first, as it
 * makes that object and the helpers on it. A play records the sound, decode supplies its buffer at
 * once or later, and start then looks the id up again, so a sound stopped or paused meanwhile
 * stays silent. A source node can be started only once, so a pause discards it and a resume builds
 * another from the saved offset.
 */
#include "engine/backend/web/WebAudio.h"

#include <emscripten.h>

// The page's side: one AudioContext, decoded buffers by path, sounds by id. A sound is
// { path, loop, volume, source, gain, offset, startedAt, paused, ended }.
// JavaScript inside the macros: neither formatted nor tidied as C++.
// clang-format off
// NOLINTBEGIN
EM_JS(void, lx_audio_init, (), {
    var audio = {sounds : {}, buffers : {}, decoding : {}, pausedAll : false, context : null};
    Module.lumarixAudio = audio;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
        // Returning here leaves audio.wake undefined, which is what play and preload test before
        // they touch a context.
        console.log('WebAudio: the browser has no Web Audio; the game is silent');
        return;
    }
    // The context is made once the first frame is on the page (making one takes tens of
    // milliseconds), or sooner when a sound is asked for; audio paused before stays paused.
    audio.wake = function() {
        if (!audio.context) {
            audio.context = new Context();
            if (audio.pausedAll) {
                audio.context.suspend();
            }
        }
        return audio.context;
    };
    // Browsers start audio only from a player's gesture.
    var unlock = function() {
        var context = audio.wake();
        if (context.state !== 'running' && !audio.pausedAll) {
            context.resume();
        }
    };
    [ 'pointerdown', 'touchend', 'keydown' ].forEach(function(name) { window.addEventListener(name, unlock, true); });
    audio.decode = function(path, then) {
        if (audio.buffers[path]) {
            then(audio.buffers[path]);
            return;
        }
        // A request made while the file is decoding joins the waiting list instead of decoding it
        // a second time.
        if (audio.decoding[path]) {
            audio.decoding[path].push(then);
            return;
        }
        var bytes;
        try {
            bytes = FS.readFile(path);
        } catch (error) {
            console.log('WebAudio: ' + path + ' cannot be read');
            return;
        }
        audio.decoding[path] = [then];
        // decodeAudioData detaches the buffer it is given, and the bytes may be a view into a
        // larger one, so it gets a copy of exactly this file's range.
        var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        audio.context.decodeAudioData(copy).then(
            function(buffer) {
                // Stored before the callbacks run, because start takes the buffer from
                // audio.buffers and not from the callback's argument.
                audio.buffers[path] = buffer;
                var waiting = audio.decoding[path];
                delete audio.decoding[path];
                waiting.forEach(function(callback) { callback(buffer); });
            },
            function() {
                // With the list left in place, later requests for this path would join it and wait
                // for good; without it they try again.
                delete audio.decoding[path];
                console.log('WebAudio: ' + path + ' cannot be decoded');
            });
    };
    audio.start = function(id) {
        var sound = audio.sounds[id];
        var buffer = sound && audio.buffers[sound.path];
        // A resume can come here before the decode is done; the callback passed by play then
        // starts the sound.
        if (!buffer || sound.paused || sound.ended) {
            return;
        }
        var source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.loop = sound.loop;
        source.connect(sound.gain);
        source.onended = function() {
            // Only the current source running out by itself ends the sound; one replaced after a
            // pause must not delete the entry.
            if (sound.source === source && !sound.paused) {
                sound.ended = true;
                delete audio.sounds[id];
            }
        };
        sound.source = source;
        // The moment offset 0 would have played. Started at 10 s and paused at 13 s, the offset is
        // 3; resumed at 20 s, startedAt is 17, so a pause at 22 s gives 5.
        sound.startedAt = audio.context.currentTime - sound.offset;
        // A loop's offset grows past the buffer's length: 5 s into a 2 s loop starts at 1 s.
        source.start(0, sound.offset % buffer.duration);
    };
    audio.halt = function(sound) {
        if (sound.source) {
            var source = sound.source;
            sound.source = null;
            // Stopping a source also fires its ended event, which must not be taken for the
            // sound's natural end.
            source.onended = null;
            try {
                source.stop();
            } catch (error) {
            }
        }
    };
});

// The context is woken first because the gain and the decoding both need it. A one-shot turned
// away here leaves no entry, so its id reads as not playing.
EM_JS(void, lx_audio_play, (int id, const char* path, int loop, float volume), {
    var audio = Module.lumarixAudio;
    if (!audio.wake) {
        return;
    }
    audio.wake();
    var file = UTF8ToString(path);
    if (!loop&& audio.context.state !== 'running') {
        return;  // an effect before the player's first gesture would sound late
    }
    var gain = audio.context.createGain();
    gain.gain.value = volume;
    gain.connect(audio.context.destination);
    audio.sounds[id] =
        {path : file, loop : !!loop, gain : gain, source : null, offset : 0, paused : false, ended : false};
    audio.decode(
        file, function() { audio.start(id); });
});

EM_JS(void, lx_audio_stop, (int id), {
    var audio = Module.lumarixAudio;
    var sound = audio.sounds[id];
    if (sound) {
        sound.ended = true;
        audio.halt(sound);
        sound.gain.disconnect();
        delete audio.sounds[id];
    }
});

EM_JS(void, lx_audio_stop_all, (), {
    var audio = Module.lumarixAudio;
    Object.keys(audio.sounds).forEach(function(id) {
        var sound = audio.sounds[id];
        sound.ended = true;
        audio.halt(sound);
        sound.gain.disconnect();
    });
    audio.sounds = {};
});

EM_JS(void, lx_audio_pause, (int id, int paused), {
    var audio = Module.lumarixAudio;
    var sound = audio.sounds[id];
    if (!sound || sound.paused == !!paused) {
        // A repeated resume would otherwise start a second source over the one still playing.
        return;
    }
    if (paused) {
        // A sound paused while its file is still decoding has no source and keeps the offset it
        // had.
        if (sound.source) {
            sound.offset = audio.context.currentTime - sound.startedAt;
        }
        sound.paused = true;
        audio.halt(sound);
    } else {
        // Cleared before the call, since start refuses a paused sound.
        sound.paused = false;
        audio.start(id);
    }
});

EM_JS(void, lx_audio_pause_all, (int paused), {
    var audio = Module.lumarixAudio;
    audio.pausedAll = !!paused;
    if (!audio.context) {
        // With no context yet the flag is enough: wake reads it when it makes one.
        return;
    }
    if (paused) {
        // A suspended context's clock stands still, so the sounds' startedAt values stay right
        // without adjustment.
        audio.context.suspend();
    } else {
        audio.context.resume();
    }
});

EM_JS(void, lx_audio_set_volume, (int id, float volume), {
    var sound = Module.lumarixAudio.sounds[id];
    if (sound) {
        sound.gain.gain.value = volume;
    }
});

EM_JS(void, lx_audio_set_loop, (int id, int loop), {
    var sound = Module.lumarixAudio.sounds[id];
    if (sound) {
        // Kept in the record too, for the source that the next start builds.
        sound.loop = !!loop;
        if (sound.source) {
            sound.source.loop = !!loop;
        }
    }
});

// An entry counts as playing while it is paused or its file is still decoding.
EM_JS(int, lx_audio_is_playing, (int id), { return Module.lumarixAudio.sounds[id] ? 1 : 0; });

EM_JS(void, lx_audio_preload, (const char* path), {
    var audio = Module.lumarixAudio;
    if (audio.wake) {
        audio.wake();
        audio.decode(UTF8ToString(path), function(){});
    }
});
// NOLINTEND
// clang-format on

namespace lx {

WebAudio::WebAudio() {
    lx_audio_init();
}

// An id is used up by each call, even when the page plays nothing for it; the other methods ignore
// ids that have no entry.
int WebAudio::play(const std::string& fullPath, bool loop, float volume) {
    const int id = nextId_++;
    lx_audio_play(id, fullPath.c_str(), loop ? 1 : 0, volume);
    return id;
}

void WebAudio::stop(int id) {
    lx_audio_stop(id);
}

void WebAudio::stopAll() {
    lx_audio_stop_all();
}

void WebAudio::pause(int id) {
    lx_audio_pause(id, 1);
}

void WebAudio::resume(int id) {
    lx_audio_pause(id, 0);
}

void WebAudio::pauseAll() {
    lx_audio_pause_all(1);
}

void WebAudio::resumeAll() {
    lx_audio_pause_all(0);
}

void WebAudio::setVolume(int id, float volume) {
    lx_audio_set_volume(id, volume);
}

void WebAudio::setLoop(int id, bool loop) {
    lx_audio_set_loop(id, loop ? 1 : 0);
}

bool WebAudio::isPlaying(int id) const {
    return lx_audio_is_playing(id) != 0;
}

void WebAudio::preload(const std::string& fullPath) {
    lx_audio_preload(fullPath.c_str());
}

}  // namespace lx
