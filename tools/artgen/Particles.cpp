/*
 * Builds the plist text of three particle emitters and the two small textures they use. Each
 * emitter starts from a shared table of default keys, which sparkle() and crowd() overwrite and
 * extend; emitterPlist() then turns the finished table into text for particleDefinitions(). The
 * textures enter the picture catalogue separately, through addParticleTextures(). File names alone
 * tie the two halves together, so a renamed texture has to be changed in both.
 */
#include "tools/artgen/Particles.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

#include "engine/svc/Plist.h"

namespace artgen {

namespace {

using Keys = std::map<std::string, double>;

// The name serves twice: as the name of the returned definition and as configName inside the
// plist.
struct Emitter {
    std::string name, texture;
    Keys keys;
};

std::string emitterPlist(const Emitter& e) {
    // Counts and enumerations are integers, everything else is real, as emitter editors write them.
    static const std::set<std::string> integers = {"maxParticles", "emitterType", "blendFuncSource",
                                                   "blendFuncDestination"};
    engine::PlistDict keys;
    // A new integer key has to join the set above, or it is written as a real. lround() rounds
    // rather than truncates, so 29.999 would be written as 30.
    for (const auto& [key, value] : e.keys)
        keys[key] = integers.count(key) ? engine::PlistValue(static_cast<std::int64_t>(std::lround(value)))
                                        : engine::PlistValue(value);
    keys["configName"] = e.name;
    keys["textureFileName"] = e.texture;
    return engine::writePlist(keys);
}

// Defaults for the emitters to start from. The table leaves out maxParticles, emitterType,
// gravity, speed, particleLifespan, the two particle sizes and the start and finish colours, so
// each emitter has to set those itself or its plist lacks them.
Keys commonKeys() {
    return {{"angle", 90},
            {"angleVariance", 0},
            {"duration", -1},
            {"blendFuncSource", 770},
            {"blendFuncDestination", 1},
            {"sourcePositionx", 0},
            {"sourcePositiony", 0},
            {"sourcePositionVariancex", 0},
            {"sourcePositionVariancey", 0},
            {"rotationStart", 0},
            {"rotationStartVariance", 0},
            {"rotationEnd", 0},
            {"rotationEndVariance", 0},
            {"radialAcceleration", 0},
            {"radialAccelVariance", 0},
            {"tangentialAcceleration", 0},
            {"tangentialAccelVariance", 0},
            {"maxRadius", 0},
            {"maxRadiusVariance", 0},
            {"minRadius", 0},
            {"minRadiusVariance", 0},
            {"rotatePerSecond", 0},
            {"rotatePerSecondVariance", 0},
            {"startParticleSizeVariance", 4},
            {"finishParticleSizeVariance", 2},
            {"particleLifespanVariance", 0.4},
            {"speedVariance", 10},
            {"startColorVarianceRed", 0},
            {"startColorVarianceGreen", 0},
            {"startColorVarianceBlue", 0},
            {"startColorVarianceAlpha", 0},
            {"finishColorVarianceRed", 0},
            {"finishColorVarianceGreen", 0},
            {"finishColorVarianceBlue", 0},
            {"finishColorVarianceAlpha", 0}};
}

// Assembles four keys from the prefix: "startColor" gives startColorRed to startColorAlpha. The
// variance keys have names of their own, such as startColorVarianceRed, and stay untouched.
void setColour(Keys& k, const char* prefix, double r, double g, double b, double a) {
    const std::string p = prefix;
    k[p + "Red"] = r;
    k[p + "Green"] = g;
    k[p + "Blue"] = b;
    k[p + "Alpha"] = a;
}

// Sparkles that rise from the stage icon's base plate; the colours make them gold or silver.
Emitter sparkle(const std::string& name, double r, double g, double b) {
    Emitter e{name, "particle_sparkle.png", commonKeys()};
    Keys& k = e.keys;
    k["maxParticles"] = 24;
    k["emitterType"] = 0;
    k["gravityx"] = 0;
    k["gravityy"] = 30;
    k["speed"] = 30;
    k["angleVariance"] = 40;
    k["sourcePositionVariancex"] = 20;
    k["sourcePositionVariancey"] = 4;
    k["particleLifespan"] = 1.2;
    k["startParticleSize"] = 14;
    k["finishParticleSize"] = 4;
    k["rotationEnd"] = 180;
    // Start and finish share one hue and differ in alpha alone, 1 to 0, so a sparkle fades without
    // changing colour.
    setColour(k, "startColor", r, g, b, 1);
    setColour(k, "finishColor", r, g, b, 0);
    k["startColorVarianceRed"] = 0.1;
    k["startColorVarianceGreen"] = 0.1;
    return e;
}

// Many birds: a soft ring of coloured lights circling the stage icon.
Emitter crowd() {
    Emitter e{"tairyou2.plist", "particle_dot.png", commonKeys()};
    Keys& k = e.keys;
    k["maxParticles"] = 30;
    k["emitterType"] = 1;
    k["gravityx"] = 0;
    k["gravityy"] = 0;
    k["speed"] = 0;
    k["maxRadius"] = 26;
    k["maxRadiusVariance"] = 4;
    k["minRadius"] = 6;
    k["rotatePerSecond"] = 120;
    k["rotatePerSecondVariance"] = 20;
    k["angleVariance"] = 360;
    k["particleLifespan"] = 1.5;
    k["startParticleSize"] = 12;
    k["finishParticleSize"] = 6;
    setColour(k, "startColor", 0.95, 0.55, 0.65, 1);
    setColour(k, "finishColor", 0.55, 0.8, 0.95, 0);
    k["startColorVarianceRed"] = 0.2;
    k["startColorVarianceGreen"] = 0.3;
    k["startColorVarianceBlue"] = 0.3;
    return e;
}

}  // namespace

std::vector<ParticleDefinition> particleDefinitions() {
    std::vector<ParticleDefinition> out;
    for (const Emitter& e :
         {sparkle("gold.plist", 1.0, 0.82, 0.25), sparkle("silver.plist", 0.86, 0.9, 0.96), crowd()})
        out.push_back({e.name, emitterPlist(e)});
    return out;
}

void addParticleTextures(Catalogue& out) {
    out.push_back({"particle_sparkle.png", 16, 16, "", Side::Client, "client/particle", [](Painter& p) {
                       p.circle(8, 8, 7, hex(0xffffff, 0.25), 0);
                       p.star(8, 8, 7.5, 2.2, hex(0xffffff), 0);
                   }});
    out.push_back({"particle_dot.png", 16, 16, "", Side::Client, "client/particle", [](Painter& p) {
                       // Seven discs of alpha 0.16 pile up towards the middle: the rim gets one
                       // layer, 0.16, and the centre all seven, 1 - 0.84^7, about 0.70. That gives
                       // a soft dot without a gradient.
                       for (int i = 7; i > 0; --i) p.circle(8, 8, i, hex(0xffffff, 0.16), 0);
                   }});
}

}  // namespace artgen
