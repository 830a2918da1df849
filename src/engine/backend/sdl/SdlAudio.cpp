#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/BoundedFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace lx {

namespace {
constexpr int kChannels = 32;

// ALSA prints its own multi-line complaints to stderr when there is no sound card; our one
// log line says it all. The library is looked up at run time: SDL loads it the same way.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Has to run before SDL opens the audio device, as that is when ALSA would print. Where the
// library or the function is missing, nothing changes.
void quietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&ignoreAlsaError);
    }
    // Kept loaded: the handler must stay installed while SDL uses the library.
}

// MIX_MAX_VOLUME is 128, so 0.5 gives 64, and anything above 1 is held at 128.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudio::~SdlAudio() {
    close();
}

bool SdlAudio::open() {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlAudio: no sound device, playing silently (%s)", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log("SdlAudio: no sound device, playing silently (%s)", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = AUDIO_S16SYS;
    // The device may run at another rate or channel count than requested; play needs the real
    // values to work out a sound's length.
    Mix_QuerySpec(&frequency_, &format, &outputChannels_);
    bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(kChannels);
    voices_.assign(kChannels, Voice{});
    opened_ = true;
    return true;
}

void SdlAudio::close() {
    // Makes a second call harmless, such as the destructor's after an explicit close.
    if (!opened_) {
        return;
    }
    // Playback stops before the chunks are freed, because the mixer reads their samples while
    // playing.
    Mix_HaltChannel(-1);
    for (auto& [path, loaded] : chunks_) {
        Mix_FreeChunk(loaded);
    }
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened_ = false;
}

Mix_Chunk* SdlAudio::chunk(const std::string& path) {
    auto found = chunks_.find(path);
    if (found != chunks_.end()) {
        return found->second;
    }
    // Read by us, capped and without waiting on a pipe or a device at the name, then decoded
    // from memory: the mixer's own file reading would block on a pipe and read a device forever.
    std::vector<uint8_t> bytes;
    std::string error;
    if (BoundedFile::read(path, FileUtils::kMaxFileBytes, bytes, error) != BoundedFile::ReadResult::Read) {
        log("SdlAudio: cannot play %s: %s", path.c_str(), error.empty() ? "no such file" : error.c_str());
        return nullptr;
    }
    Mix_Chunk* loaded = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!loaded) {
        log("SdlAudio: cannot play %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path] = loaded;
    return loaded;
}

int SdlAudio::channelOf(int id) const {
    for (size_t channel = 0; channel < voices_.size(); ++channel) {
        // An ended sound leaves its id in voices_, so the id alone is not enough. The mixer counts
        // a paused channel as playing, which lets resume find it.
        if (voices_[channel].id == id && Mix_Playing(static_cast<int>(channel))) {
            return static_cast<int>(channel);
        }
    }
    return -1;
}

int SdlAudio::play(const std::string& path, bool loop, float volume) {
    // Taken before any check, so ids keep counting in silent mode too.
    const int id = nextId_++;
    if (!opened_) {
        return id;
    }
    Mix_Chunk* sound = chunk(path);
    if (!sound) {
        return -1;
    }
    const int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0) {
        return id;  // every channel busy: this one is not heard, like a phone's full mixer
    }
    // Volume belongs to the channel and would otherwise carry over from the sound played there
    // before.
    Mix_Volume(channel, mixerVolume(volume));
    // A sound started during pauseAll waits, and is heard once resumeAll runs.
    if (paused_) {
        Mix_Pause(channel);
    }
    // At 44100 Hz, 2 channels and 2 bytes this is 176 bytes per millisecond after rounding down,
    // so a chunk of 176400 bytes counts as 1002 ms.
    const uint32_t bytesPerMs = static_cast<uint32_t>(frequency_ * outputChannels_ * bytesPerSample_) / 1000;
    voices_[channel] = Voice{id, loop, SDL_GetTicks64(), bytesPerMs ? sound->alen / bytesPerMs : 0, path, volume};
    return id;
}

void SdlAudio::stop(int id) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        // Without this, update would take a halted looping voice for one that reached its end and
        // start it again.
        voices_[channel].id = -1;
    }
}

void SdlAudio::stopAll() {
    if (opened_) {
        Mix_HaltChannel(-1);
        for (Voice& voice : voices_) {
            voice.id = -1;
        }
    }
}

void SdlAudio::setVolume(int id, float volume) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_Volume(channel, mixerVolume(volume));
        voices_[channel].volume = volume;
    }
}

void SdlAudio::setLoop(int id, bool loop) {
    const int channel = channelOf(id);
    if (channel < 0 || voices_[channel].loop == loop) {
        return;
    }
    Voice& voice = voices_[channel];
    voice.loop = loop;
    if (!loop && voice.lengthMs > 0) {
        // The mixer cannot shorten a running loop: let the current pass finish, then stop.
        const uint64_t elapsed = SDL_GetTicks64() - voice.startedMs;
        // With a length of 1000 ms and 2300 ms elapsed, 300 ms of the current pass are over and
        // the channel expires in 700. The result lies between 1 and the full length.
        Mix_ExpireChannel(channel, static_cast<int>(voice.lengthMs - elapsed % voice.lengthMs));
    }
}

bool SdlAudio::isPlaying(int id) const {
    return opened_ && channelOf(id) >= 0;
}

void SdlAudio::pause(int id) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_Pause(channel);
    }
}

void SdlAudio::resume(int id) {
    const int channel = channelOf(id);
    // During pauseAll a single sound is not woken.
    if (channel >= 0 && !paused_) {
        Mix_Resume(channel);
    }
}

void SdlAudio::preload(const std::string& path) {
    if (opened_) {
        chunk(path);
    }
}

void SdlAudio::pauseAll() {
    paused_ = true;
    if (opened_) {
        Mix_Pause(-1);
    }
}

void SdlAudio::resumeAll() {
    paused_ = false;
    if (opened_) {
        Mix_Resume(-1);
    }
}

void SdlAudio::update() {
    // Nothing is restarted during a pause, as the new pass would be heard.
    if (!opened_ || paused_) {
        return;
    }
    for (size_t channel = 0; channel < voices_.size(); ++channel) {
        Voice& voice = voices_[channel];
        // A sound switched to looping while it played once: start its next pass on the same id.
        if (voice.id >= 0 && voice.loop && !Mix_Playing(static_cast<int>(channel))) {
            Mix_Chunk* sound = chunk(voice.path);
            // The same channel is used so that the voice keeps its id. The mixer then loops by
            // itself, so this happens once per switch.
            if (sound && Mix_PlayChannel(static_cast<int>(channel), sound, -1) >= 0) {
                Mix_Volume(static_cast<int>(channel), mixerVolume(voice.volume));
                voice.startedMs = SDL_GetTicks64();
            } else {
                voice.id = -1;
            }
        }
    }
}

}  // namespace lx
