#pragma once

#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Effects and background music on SDL2_mixer. Without an audio device (or when silent) every call
// still succeeds and is logged, nothing is heard. Main thread only.
class AudioEngine {
public:
    static AudioEngine& instance();

    void preloadEffect(const std::string& name);
    // Once, at pitch 1, pan 0, gain 1.
    void playEffect(const std::string& name);
    void playBackgroundMusic(const std::string& name, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Music was started and is neither stopped nor paused; a track played once also ends when it has
    // run out on the device.
    bool isBackgroundMusicPlaying() const;

    // Every request in order: "effect:NAME", "music:NAME", "music-stop", "music-pause", "music-resume".
    const std::vector<std::string>& playLog() const;
    void clearPlayLog();

    // Silent: the device is left alone (used headless) and what plays is halted; the play log and the
    // music state go on. Music started while silent stays unheard until it is started again.
    void setSilent(bool silent);

    // The file a sound name stands for: NAME.mp3 is the generated STEM.wav or STEM.ogg, searched as
    // "sound/FILE" and then "FILE" through FileUtils. "" when there is none.
    std::string resolveSoundFile(const std::string& name) const;

    // Frees every sound and closes the device.
    void shutdown();

private:
    AudioEngine() = default;
    bool ensureDevice();
    Mix_Chunk* effectFor(const std::string& name);
    void releaseMusic();

    std::vector<std::string> playLog_;
    std::map<std::string, Mix_Chunk*> effects_;
    Mix_Music* music_ = nullptr;
    bool silent_ = false;
    bool deviceTried_ = false;
    bool deviceOpen_ = false;
    bool musicStarted_ = false;
    bool musicPaused_ = false;
    bool musicLoop_ = false;
};

}  // namespace engine
