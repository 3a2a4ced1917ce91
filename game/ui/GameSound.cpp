/*
 * Stands between the game and the audio engine. Both play methods read the `isSound` setting at
 * the moment of the call, so a change counts from the next call on and does not by itself stop a
 * tune already running.
 */
#include "game/ui/GameSound.h"

#include "engine/svc/Audio.h"
#include "game/data/SettingsKeys.h"

void GameSound::playEffect(const std::string& name) {
    if (settings::isSound.get()) engine::AudioEngine::instance().playEffect(name);
}

void GameSound::playBackgroundMusic() {
    // A call made while the setting is off is not remembered; the music has to be asked for again
    // once it is on.
    if (settings::isSound.get()) engine::AudioEngine::instance().playBackgroundMusic(kBackgroundMusic, true);
}

const std::vector<std::string>& GameSound::commonEffects() {
    // Built on the first call and kept, so the returned reference stays valid. An effect not
    // listed here can still be played; it is just not loaded ahead.
    static const std::vector<std::string> effects = {
        "bird24.mp3",
        "boyoyon1.mp3",
        "button06.mp3",
        "button12.mp3",
        "button26.mp3",
        "button32.mp3",
        "button35.mp3",
        "button50.mp3",
        "button55.mp3",
        "button58.mp3",
        "button70.mp3",
        "drum-fall1.mp3",
        "flap1.mp3",
        "flying_pan.mp3",
        "straight_punch.mp3",
        "one16.mp3",
        "one23.mp3",
        "page.mp3",
        "putting_a_box.mp3",
        "putting_a_large_bag2.mp3",
        "sound02.mp3",
        "se_maoudamashii_system41.mp3",
        "cursor1.mp3",
        "button68.mp3",
        "one11.mp3",
        "dumping.mp3",
        "se_maoudamashii_se_fall02.mp3",
        "pageturn1.mp3",
        "button51.mp3",
        "bucket-put1.mp3",
        "tableware_crash1.mp3",
        "poka01.mp3",
        "door7.mp3",
        "flap1_2.mp3",
        "se_maoudamashii_system10.mp3",
        "striking.mp3",
        "water01.mp3",
        "shu.mp3",
    };
    return effects;
}

void GameSound::preloadCommonEffects() {
    // Loads without asking `isSound`, so the effects are ready if the sound is switched on later.
    for (const auto& name : commonEffects()) engine::AudioEngine::instance().preloadEffect(name);
}
