/*
 * Drives the shared audio engine through SDL's dummy and disk drivers, and through a driver name
 * that does not exist. The fixture writes generated WAV files into a temporary resource root and
 * points the file lookup at it, so requests for .mp3 names find real sound data. Tests then
 * compare the play log, the music state, the captured log lines or the bytes sent to the device.
 * Engine and file lookup are singletons, so each test has to put their settings back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/svc/Audio.h"
#include "engine/svc/FileUtils.h"
#include "tests/engine/svc/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A loud square wave as 16-bit mono PCM WAV.
std::string squareWave(double seconds) {
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string out;
    // WAV numbers are little-endian, so the lowest byte goes first: 22050 is 0x5622 and is written
    // as 22 56 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    // The size counts everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8
    // for the data header, then the samples. Half a second is 11025 samples, or 22050 bytes, which
    // gives 22086.
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    // The 16 bytes of format data are PCM, one channel, samples per second, bytes per second,
    // bytes per frame and bits per sample. They must agree with the 2-byte samples written below.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    // The level flips every 50 samples between -24576 (0xa000) and 24576 (0x6000), a tone of about
    // 220 Hz. No sample is zero, which lets hasSound tell it from silence.
    for (std::uint32_t i = 0; i < samples; ++i) u16((i / 50) % 2 ? 0x6000 : 0xa000);
    return out;
}

// Sound files in a resource root, and an audio driver chosen per test.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir.file("res/sound/button55.wav"), squareWave(0.3));
        writeFile(dir.file("res/sound/backmusic.wav"), squareWave(0.5));
        files.setSearchRoots({dir.file("res")});
        files.setSearchPaths({"hd", "particle"});
        useDriver("dummy");
    }
    // Stopping the music can itself add a line to the play log, so the log is cleared after the
    // stop.
    void TearDown() override {
        audio.shutdown();
        audio.setSilent(false);
        audio.stopBackgroundMusic();
        audio.clearPlayLog();
        files.setSearchRoots({});
        files.setSearchPaths({});
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
    // Shuts the engine down before changing the variable, because SDL reads it when audio is
    // initialised and an open device would keep its old driver.
    void useDriver(const char* driver) {
        audio.shutdown();
        ::setenv("SDL_AUDIODRIVER", driver, 1);
    }

    TempDir dir;
    engine::FileUtils& files = engine::FileUtils::instance();
    engine::AudioEngine& audio = engine::AudioEngine::instance();
};

}  // namespace

TEST_F(AudioTest, Mp3NamesResolveToTheGeneratedFileOfTheSameStem) {
    writeFile(dir.file("res/sound/both.wav"), "w");
    writeFile(dir.file("res/sound/both.ogg"), "o");
    writeFile(dir.file("res/sound/vorbis.ogg"), "o");
    writeFile(dir.file("res/rooted.wav"), "w");
    writeFile(dir.file("res/sound/plain.wav"), "w");
    writeFile(dir.file("res/hd/sound/deep.ogg"), "o");
    struct Case {
        std::string name, expected;
    };
    // Only a final .mp3 is exchanged, with .wav preferred to .ogg: both.mp3 finds both.wav
    // although both.ogg exists. Names are tried in a sound folder and outside it, and a name
    // without a stem finds nothing.
    const Case cases[] = {
        {"both.mp3", "res/sound/both.wav"},
        {"vorbis.mp3", "res/sound/vorbis.ogg"},
        {"rooted.mp3", "res/rooted.wav"},
        {"plain.wav", "res/sound/plain.wav"},
        {"deep.mp3", "res/hd/sound/deep.ogg"},
        {"missing.mp3", ""},
        {"plain.mp3.wav", ""},
        {".mp3", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(audio.resolveSoundFile(c.name), c.expected.empty() ? "" : dir.file(c.expected)) << c.name;
}

TEST_F(AudioTest, PlayLogAndMusicStateFollowEveryRequest) {
    // Starts before the first request so that no report is missed.
    LogCapture capture;
    audio.preloadEffect("button55.mp3");
    audio.playEffect("button55.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("backmusic.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // With the music stopped there is nothing to resume: the request is logged, but the state
    // stays off.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playEffect("button12.mp3");
    audio.playEffect("button12.mp3");
    // The preload is absent from the list, while a request for a missing sound is listed each
    // time.
    EXPECT_EQ(audio.playLog(),
              (std::vector<std::string>{"effect:button55.mp3", "music:backmusic.mp3", "music-pause",
                                        "music-resume", "music-stop", "music-resume", "effect:button12.mp3",
                                        "effect:button12.mp3"}));
    // Only the missing sound is reported, and only once.
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("button12.mp3"), std::string::npos);
    audio.clearPlayLog();
    EXPECT_TRUE(audio.playLog().empty());
}

TEST_F(AudioTest, MusicPlayedOnceEndsOnTheDevice) {
    audio.playBackgroundMusic("button55.mp3", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Waits at most 500 * 10 ms = 5 s for a sound of 0.3 s, so a sound that never ends fails the
    // test instead of hanging it.
    for (int i = 0; i < 500 && audio.isBackgroundMusicPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioTest, NoDeviceMeansSilenceNotFailure) {
    useDriver("no-such-driver");
    LogCapture capture;
    audio.preloadEffect("button55.mp3");
    audio.playEffect("button55.mp3");
    audio.playBackgroundMusic("backmusic.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopBackgroundMusic();
    // Effect, music, pause, resume and stop make five; the preload adds none. The state and the
    // log follow the requests even though nothing can be heard.
    EXPECT_EQ(audio.playLog().size(), 5u);
    // Three calls needed the device, yet its absence is reported once.
    EXPECT_EQ(capture.lines.size(), 1u);
}

namespace {

// The effect starts at once, so its samples lie near the start of the device's output.
bool hasSound(const std::string& path) {
    // Reads up to 1 MiB and looks for a byte other than zero. A file that does not exist yet gives
    // no bytes and so counts as silent, which lets the caller poll from the start.
    std::ifstream in(path, std::ios::binary);
    std::string bytes(1 << 20, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes.find_first_not_of('\0') != std::string::npos;
}

}  // namespace

TEST_F(AudioTest, EffectReachesTheDeviceUnlessSilent) {
    // The disk driver writes what the device would play into a file.
    std::string output = dir.file("out.raw");
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    useDriver("disk");
    audio.playEffect("button55.mp3");
    bool heard = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The output is written while the test runs on, so the file is polled until sound appears or 5
    // s have passed.
    while (!heard && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        heard = hasSound(output);
    }
    EXPECT_TRUE(heard);

    // The device must be closed before its file is removed. Opening it again would create the file
    // anew, so its absence below shows that silent mode left the device closed.
    audio.shutdown();
    fs::remove(output);
    audio.setSilent(true);
    audio.playEffect("button55.mp3");
    audio.playBackgroundMusic("backmusic.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(audio.playLog().back(), "music:backmusic.mp3");
}
