/*
 * Checks particle emitters from their property list to the drawn pixels, and the decoders for the
 * pictures embedded in such lists. A list is parsed into a config, the config drives a system, and
 * the tests step that system by 1/60 s at a time before counting its particles or drawing it
 * off-screen. Counts and colours are worked out from rate, lifetime and elapsed time, so changing
 * a config value or a number of steps changes what must be expected.
 */
#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "engine/gfx/EmbeddedImage.h"
#include "engine/gfx/Inflate.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/svc/Plist.h"

using namespace engine;

namespace {

// A 4 x 2 PNG of colour (10, 20, 30), gzip-compressed and base64-encoded as particle tools embed it.
const char* kEmbeddedPng =
    "H4sIAAAAAAACA+sM8HPn5ZLiYmBg4PX0cAkC0ixAzMTBBiTrV9QmAylBTxfHkIo5yQ+EJv7u75G8wMow+xrnzZ+"
    "3T1kAJRk8Xf1c1jklNAEADkNa"
    "hkoAAAA=";

// A complete gravity emitter as a tool would write it. The colour variances and the red, green and
// blue of the finish colour are left out on purpose of the defaults checked below. Tests that
// build on it rely on 20 particles a second for 0.5 s, each living exactly 1 s.
PlistDict emitter() {
    return PlistDict{{"maxParticles", 50},
                     {"duration", 0.5},
                     {"particleLifespan", 1.0},
                     {"particleLifespanVariance", 0.0},
                     {"emissionRate", 20.0},
                     {"angle", 90.0},
                     {"angleVariance", 10.0},
                     {"speed", 100.0},
                     {"gravityx", 0.0},
                     {"gravityy", -50.0},
                     {"startColorRed", 1.0},
                     {"startColorGreen", 0.5},
                     {"startColorBlue", 0.0},
                     {"startColorAlpha", 1.0},
                     {"finishColorAlpha", 0.0},
                     {"startParticleSize", 8.0},
                     {"finishParticleSize", 2.0},
                     {"blendFuncSource", 770},
                     {"blendFuncDestination", 1},
                     {"emitterType", 0},
                     {"sourcePositionx", 160.0},
                     {"sourcePositiony", 240.0},
                     {"textureFileName", "spark.png"},
                     {"textureImageData", kEmbeddedPng}};
}

using ParticleSystemTest = gfxtest::GfxTest;

TEST(ParticleConfig, ReadsTheEmitterKeys) {
    const ParticleConfig c = parseParticleConfig(emitter());
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Gravity);
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_FLOAT_EQ(c.emissionRate, 20);
    EXPECT_FLOAT_EQ(c.angleVar, 10);
    EXPECT_EQ(c.gravity, Vec2(0, -50));
    EXPECT_EQ(c.startColor, Color4F(1, 0.5f, 0, 1));
    // The list gives only the finish alpha; the colour parts it lacks come out as 0.
    EXPECT_EQ(c.endColor, Color4F(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(c.endSize, 2);
    EXPECT_EQ(c.blend, BlendMode::Additive);
    EXPECT_EQ(c.sourcePosition, Vec2(160, 240));
    // The emitter has no positionType key, and without one particles are free. The value 2 below
    // selects grouped.
    EXPECT_EQ(c.positionType, ParticleConfig::Position::Free);
    EXPECT_EQ(parseParticleConfig(PlistDict{{"positionType", 2}}).positionType,
              ParticleConfig::Position::Grouped);

    PlistDict radial{{"emitterType", 1},           {"maxParticles", 30}, {"particleLifespan", 2.0},
                     {"maxRadius", 100.0},         {"minRadius", 10.0},  {"rotatePerSecond", 90.0},
                     {"blendFuncDestination", 771}};
    const ParticleConfig r = parseParticleConfig(radial);
    EXPECT_EQ(r.mode, ParticleConfig::Mode::Radial);
    // In radial mode particles start at maxRadius and end at minRadius, so the larger number is
    // the start and not an upper limit.
    EXPECT_FLOAT_EQ(r.startRadius, 100);
    EXPECT_FLOAT_EQ(r.endRadius, 10);
    EXPECT_FLOAT_EQ(r.rotatePerSecond, 90);
    // No rate given: enough to keep the system full.
    EXPECT_FLOAT_EQ(r.emissionRate, 15);
    EXPECT_EQ(r.blend, BlendMode::Alpha);
    // A list without a duration gives -1 rather than 0.
    EXPECT_FLOAT_EQ(r.duration, -1);
}

TEST_F(ParticleSystemTest, EmitsForItsDurationThenDies) {
    // The fixture has "particle" on its search path but creates only "hd". With the folder in
    // place the plain name "gold.plist" is enough to find the list.
    std::filesystem::create_directories(dir_ / "particle");
    writeText("particle/gold.plist", writePlist(emitter()));
    ParticleSystem* system = ParticleSystem::create("gold.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getPosition(), Vec2(160, 240));
    // No "spark.png": the embedded picture is the texture.
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(gfxtest::at(system->getTexture()->getImage(), 1, 1), (gfxtest::Rgba{10, 20, 30, 255}));

    // 24 steps are 0.4 s, and at 20 particles a second that makes 8. The tolerance of 1 allows for
    // rounding at the edge of a step.
    for (int i = 0; i < 24; ++i) system->update(1.0f / 60);
    EXPECT_TRUE(system->isActive());
    EXPECT_NEAR(static_cast<int>(system->getParticleCount()), 8, 1);
    // 36 steps in total are 0.6 s, past the duration of 0.5 s, so emission has ended. Particles
    // already out live on for up to 1 s, which the next 60 steps use up.
    for (int i = 0; i < 12; ++i) system->update(1.0f / 60);
    EXPECT_FALSE(system->isActive());
    for (int i = 0; i < 60; ++i) system->update(1.0f / 60);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, RadialParticlesCircleTheEmitter) {
    ParticleConfig c;
    c.mode = ParticleConfig::Mode::Radial;
    // At 100 a second the limit of 5 is reached within 0.05 s, and a life of 10 s keeps any from
    // dying during the test. The count after 1 s is therefore exactly 5.
    c.maxParticles = 5;
    c.emissionRate = 100;
    c.life = 10;
    // Equal radii keep the particles at a constant distance; with different ones they would drift
    // in or out during their life.
    c.startRadius = c.endRadius = 40;
    c.rotatePerSecond = 90;
    c.startSize = 4;
    ParticleSystem* system = ParticleSystem::createWithConfig(c, nullptr);
    system->setPosition(Vec2(50, 50));
    for (int i = 0; i < 60; ++i) system->update(1.0f / 60);
    EXPECT_EQ(system->getParticleCount(), 5u);
    // A soft dot stands in for the missing picture.
    ASSERT_NE(system->getTexture(), nullptr);
    // 100 x 100 points hold the whole circle, which spans 10 to 90 around (50, 50). The emitter's
    // centre is pixel (100, 100).
    auto renderer = offscreen(100, 100);
    system->visit(*renderer, Affine::identity());
    auto pixels = renderer->readPixels();
    ASSERT_TRUE(pixels);
    // Nothing at the centre, something on the circle of radius 40.
    EXPECT_EQ(gfxtest::at(*pixels, 100, 100)[3], 0);
    int lit = 0;
    // Adds 1 for each pixel that is not fully transparent, however faint.
    for (int y = 0; y < pixels->height; ++y)
        for (int x = 0; x < pixels->width; ++x) lit += pixels->pixel(x, y)[3] > 0;
    EXPECT_GT(lit, 20);
}

TEST_F(ParticleSystemTest, ParticlesTurnFromStartToFinishColourAndSize) {
    ParticleConfig c;
    // With a single particle that lives 1 s, both looks show the same one: 51 steps end at 0.85 s,
    // before it dies and another could take its place.
    c.maxParticles = 1;
    c.emissionRate = 100;
    c.life = 1;
    c.startColor = Color4F(1, 0, 0, 1);
    c.endColor = Color4F(0, 0, 1, 1);
    c.startSize = 20;
    c.endSize = 4;
    ParticleSystem* system = ParticleSystem::createWithConfig(c, nullptr);
    system->setPosition(Vec2(20, 20));
    struct Look {
        int lit = 0;
        long red = 0, blue = 0;
    };
    // Draws the system into a fresh target and sums up the lit pixels. If the pixels cannot be
    // read the sums stay 0, and the strict comparisons below then fail instead of passing by
    // accident.
    auto look = [&] {
        auto renderer = offscreen(40, 40);
        system->visit(*renderer, Affine::identity());
        auto pixels = renderer->readPixels();
        Look l;
        for (int y = 0; pixels && y < pixels->height; ++y) {
            for (int x = 0; x < pixels->width; ++x) {
                const std::uint8_t* p = pixels->pixel(x, y);
                if (p[3] == 0) continue;
                ++l.lit;
                l.red += p[0];
                l.blue += p[2];
            }
        }
        return l;
    };
    system->update(1.0f / 60);
    const Look young = look();
    for (int i = 0; i < 50; ++i) system->update(1.0f / 60);
    ASSERT_EQ(system->getParticleCount(), 1u);
    const Look old = look();
    EXPECT_GT(young.red, 4 * young.blue);
    // At about 0.85 of its life the particle is roughly 0.85 blue and 0.15 red, a ratio above 5,
    // so a factor of 4 leaves some room.
    EXPECT_GT(old.blue, 4 * old.red);
    // About 6 points across instead of 20: a tenth of the area.
    EXPECT_LT(old.lit * 4, young.lit);
}

// Where the lit pixels of a drawn emitter lie: their mean x in points.
float litCentreX(ParticleSystem* system) {
    // The size is in pixels here, so the target shows 100 x 20 points. An emitter at y = 10 sits
    // halfway up.
    auto renderer = SdlRenderer::createOffscreen(200, 40);
    system->visit(*renderer, Affine::identity());
    auto pixels = renderer->readPixels();
    double sum = 0;
    int count = 0;
    for (int y = 0; y < pixels->height; ++y) {
        for (int x = 0; x < pixels->width; ++x) {
            if (pixels->pixel(x, y)[3] > 0) {
                sum += x;
                ++count;
            }
        }
    }
    // Dividing by 2 turns pixels into points. With nothing lit the result is -1, which is near
    // neither position the test expects.
    return count ? static_cast<float>(sum / count / 2) : -1;
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindWhenTheEmitterMoves) {
    for (auto position : {ParticleConfig::Position::Free, ParticleConfig::Position::Grouped}) {
        const bool free = position == ParticleConfig::Position::Free;
        SCOPED_TRACE(free ? "free" : "grouped");
        ParticleConfig c;
        c.positionType = position;
        c.maxParticles = 3;
        c.emissionRate = 100;
        c.life = 10;
        c.startSize = 4;
        ParticleSystem* system = ParticleSystem::createWithConfig(c, nullptr);
        system->setPosition(Vec2(20, 10));
        for (int i = 0; i < 10; ++i) system->update(1.0f / 60);
        ASSERT_EQ(system->getParticleCount(), 3u);
        // No update follows the move, so the particles get no chance to travel. What differs is
        // whether drawing adds the emitter's new position to them: 20 for free, 70 for grouped.
        system->setPosition(Vec2(70, 10));
        EXPECT_NEAR(litCentreX(system), free ? 20 : 70, 1);
    }
}

TEST_F(ParticleSystemTest, UnreadableListGivesNoEmitter) {
    writeText("hd/bad.plist", "<plist><array>");
    // A list that is cut short and one that does not exist end alike, in null.
    EXPECT_EQ(ParticleSystem::create("bad.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create("missing.plist"), nullptr);
}

TEST(Inflate, DecodesZlibAndGzipAndRejectsDamage) {
    auto text =
        decodeBase64("eNoryUhVKCzNTM5WSCrKL89TSMuvUMgqzS0oVsgvSy1SKAFK5yRWVSqk5KeDOaNqR9WOqiVfLQCqakIE");
    ASSERT_TRUE(text);
    std::string expected;
    // 20 times 44 characters make 880 bytes, well above the limit of 100 used below, so that call
    // must fail on size alone.
    for (int i = 0; i < 20; ++i) expected += "the quick brown fox jumps over the lazy dog ";
    EXPECT_EQ(inflateStream(*text), expected);
    // A stored block.
    EXPECT_EQ(inflateStream(*decodeBase64("eAEBAwD8/2FiYwJNASc=")), "abc");
    // A cut stream, an unknown wrapper and an output limit all fail.
    EXPECT_FALSE(inflateStream(text->substr(0, text->size() / 2)));
    EXPECT_FALSE(inflateStream("plain bytes"));
    EXPECT_FALSE(inflateStream(*text, 100));
    // The gzip half of the test: the embedded picture goes through base64, gzip and PNG decoding
    // in one call.
    EXPECT_TRUE(decodeEmbeddedImage(kEmbeddedPng));
}

TEST(Base64, DecodesTheStandardAlphabetAndRejectsDamage) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    // Line breaks and blanks are skipped and missing padding is accepted, but nothing may follow
    // padding. "YWJjZ" fails because its fifth symbol holds 6 bits, too few for a byte, and "-"
    // belongs to the URL variant of the alphabet.
    const Case cases[] = {
        {"", ""},
        {"YQ==", "a"},
        {"YWI=", "ab"},
        {"YWJj", "abc"},
        {"YWI", "ab"},  // padding left out
        {"YW\nJj\r\n ", "abc"},
        {"+/+/", "\xfb\xff\xbf"},
        {"not*base64", std::nullopt},
        {"YQ==YQ==", std::nullopt},
        {"YWJjZ", std::nullopt},
        {"YW-j", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeBase64(c.text), c.bytes) << c.text;
}

}  // namespace
