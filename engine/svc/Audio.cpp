/*
 * Plays sounds through SDL_mixer, opening the device at the first request that needs it and
 * remembering the outcome until shutdown. Play requests enter the log and update the music flags
 * before the device is consulted, so callers see the same state with or without sound. Effects
 * stay loaded in a map by name, while one music track is held at a time. Teardown follows a fixed
 * order: stop playback, free the sound data, close the mixer, then leave SDL audio.
 */
#include "engine/svc/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"

namespace engine {
namespace {

// The sound libraries below SDL print their own complaints to stderr when there is no device; the
// log line after the attempt says it once instead.
class StderrMuted {
public:
    StderrMuted() {
        if (logVerbose()) return;
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        // Text already buffered must reach the real stderr before the descriptor is swapped.
        std::fflush(stderr);
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        // Without a saved copy stderr could not be restored, so it is then left alone.
        if (saved_ >= 0) dup2(null, STDERR_FILENO);
        close(null);
    }
    ~StderrMuted() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    StderrMuted(const StderrMuted&) = delete;
    StderrMuted& operator=(const StderrMuted&) = delete;

private:
    // Copy of the real stderr while muted; -1 means there is nothing to restore.
    int saved_ = -1;
};

}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine audio;
    return audio;
}

std::string AudioEngine::resolveSoundFile(const std::string& name) const {
    std::vector<std::string> files;
    // The generator writes each design sound as WAV or OGG under the same stem.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0) {
        // "click.mp3" becomes "click.wav" and "click.ogg", in that order of preference.
        std::string stem = name.substr(0, name.size() - 4);
        files = {stem + ".wav", stem + ".ogg"};
    } else {
        files = {name};
    }
    const auto& fileUtils = FileUtils::instance();
    // The folder is the outer loop, so "sound/click.ogg" wins over a plain "click.wav". The empty
    // prefix also lets absolute names through.
    for (const char* folder : {"sound/", ""}) {
        for (const auto& file : files) {
            std::string path = fileUtils.fullPathForFilename(folder + file);
            if (!path.empty()) return path;
        }
    }
    return "";
}

bool AudioEngine::ensureDevice() {
    // Tested before deviceTried_, so calls made while silent do not use up the single attempt.
    if (silent_) return false;
    if (deviceTried_) return deviceOpen_;
    deviceTried_ = true;
    bool opened = false;
    std::string why;
    {
        // The muting ends with this block, before the warning below is logged.
        StderrMuted muted;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
        } else {
            Mix_Init(MIX_INIT_OGG);
            // 1024 sample frames at 44100 Hz make a buffer of about 23 ms.
            opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
            if (!opened) {
                // Copied before the cleanup calls, which could replace the error text.
                why = Mix_GetError();
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!opened) {
        logWarning("audio: no sound device (%s); sound is off", why.c_str());
        return false;
    }
    deviceOpen_ = true;
    return true;
}

Mix_Chunk* AudioEngine::effectFor(const std::string& name) {
    auto found = effects_.find(name);
    // A null chunk is a hit too: it marks a sound that failed earlier.
    if (found != effects_.end()) return found->second;
    // A sound that cannot be had is remembered as missing, so it is reported once.
    Mix_Chunk* chunk = nullptr;
    std::string path = resolveSoundFile(name);
    if (path.empty())
        logWarning("audio: no file for %s", name.c_str());
    else if (!(chunk = Mix_LoadWAV(path.c_str())))
        logWarning("audio: cannot load %s (%s)", path.c_str(), Mix_GetError());
    effects_[name] = chunk;
    return chunk;
}

void AudioEngine::preloadEffect(const std::string& name) {
    if (ensureDevice()) effectFor(name);
}

void AudioEngine::playEffect(const std::string& name) {
    playLog_.push_back("effect:" + name);
    if (!ensureDevice()) return;
    Mix_Chunk* chunk = effectFor(name);
    if (!chunk) return;
    // Channel -1 takes a free channel; when all are busy the result is -1 and the effect is
    // dropped.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, MIX_MAX_VOLUME);
}

void AudioEngine::releaseMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    playLog_.push_back("music:" + name);
    // Set ahead of the device and file checks, so the music counts as started even if nothing can
    // be heard.
    musicStarted_ = true;
    musicPaused_ = false;
    musicLoop_ = loop;
    if (!ensureDevice()) return;
    releaseMusic();
    std::string path = resolveSoundFile(name);
    if (path.empty()) {
        logWarning("audio: no file for %s", name.c_str());
        return;
    }
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        logWarning("audio: cannot load %s (%s)", path.c_str(), Mix_GetError());
        return;
    }
    // Music counts plays, with -1 for endless, whereas Mix_PlayChannel counts extra repeats: 1
    // here and 0 there both mean once.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        logWarning("audio: cannot play %s (%s)", path.c_str(), Mix_GetError());
}

void AudioEngine::stopBackgroundMusic() {
    playLog_.push_back("music-stop");
    musicStarted_ = false;
    musicPaused_ = false;
    if (deviceOpen_) releaseMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    playLog_.push_back("music-pause");
    // The request is logged either way, but the paused flag changes only while music is started.
    if (!musicStarted_) return;
    musicPaused_ = true;
    if (deviceOpen_ && music_) Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    playLog_.push_back("music-resume");
    if (!musicStarted_) return;
    musicPaused_ = false;
    if (deviceOpen_ && music_) Mix_ResumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (!musicStarted_ || musicPaused_) return false;
    // An unheard one-shot track has no end to observe, so it counts as playing until it is stopped
    // or paused.
    bool audible = deviceOpen_ && !silent_ && music_;
    return musicLoop_ || !audible || Mix_PlayingMusic() != 0;
}

const std::vector<std::string>& AudioEngine::playLog() const {
    return playLog_;
}

void AudioEngine::clearPlayLog() {
    playLog_.clear();
}

void AudioEngine::setSilent(bool silent) {
    silent_ = silent;
    // The device stays open and loaded effects stay cached, so turning silence off needs no
    // reopening.
    if (silent && deviceOpen_) {
        Mix_HaltChannel(-1);
        releaseMusic();
    }
}

void AudioEngine::shutdown() {
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        releaseMusic();
        // Chunks are freed after their channels are halted and before the mixer closes.
        for (auto& [name, chunk] : effects_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Also forgets the sounds marked missing, so they are looked up again; clearing deviceTried_
    // allows a new attempt to open the device.
    effects_.clear();
    deviceTried_ = false;
    deviceOpen_ = false;
}

}  // namespace engine
