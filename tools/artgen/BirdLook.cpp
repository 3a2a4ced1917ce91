/*
 * Turns rows of a species table into BirdLook values and picks the look for one bird kind.
 * loadBirdLooks reads cells by column position, swaps unreadable ones for defaults and drops rows
 * that are too short or too small. lookForKind searches that list by exact name, then for a
 * species name contained in the wanted one, and at last derives a look from a hash of the name.
 * Whichever look it ends with passes through the same final step, which recolours the two event
 * kinds.
 */
#include "tools/artgen/BirdLook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/Fnv1a.h"
#include "tools/artgen/ContentData.h"

namespace artgen {

namespace {

// Text after the hex digits makes the whole cell unreadable, so "f2c230 x" gives nullopt rather
// than a colour from its first part.
std::optional<Rgba> parseColour(const std::string& text) {
    if (text.empty() || text == "-") return std::nullopt;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 16);
    if (end == text.c_str() || *end != '\0') return std::nullopt;
    return hex(static_cast<unsigned>(v));
}

TailShape parseTail(const std::string& s) {
    if (s == "long") return TailShape::Long;
    if (s == "fork") return TailShape::Fork;
    if (s == "up") return TailShape::Up;
    if (s == "owl") return TailShape::Owl;
    if (s == "fan") return TailShape::Fan;
    return TailShape::Short;
}

BeakShape parseBeak(const std::string& s) {
    if (s == "cone") return BeakShape::Cone;
    if (s == "dagger") return BeakShape::Dagger;
    if (s == "long") return BeakShape::Long;
    if (s == "hook") return BeakShape::Hook;
    if (s == "flat") return BeakShape::Flat;
    return BeakShape::Thin;
}

// A stable small hash of a name, so that an unknown species still gets its own colours.
unsigned nameHash(const std::string& s) {
    return common::fnv1a32(s);
}

// Converts hue, saturation and value to RGB, with hue counted in turns. It must not be negative;
// fmod wraps values past 1, so 1.02 acts as 0.02. For hue 0.5, sat 0.45, val 0.7, h is 3 and f is
// 0, which gives {0.385, 0.7, 0.7}.
Rgba hueColour(double hue, double sat, double val) {
    const double h = std::fmod(hue, 1.0) * 6;
    const int i = static_cast<int>(h);
    const double f = h - i, p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
    switch (i % 6) {
        case 0:
            return {val, t, p, 1};
        case 1:
            return {q, val, p, 1};
        case 2:
            return {p, val, t, 1};
        case 3:
            return {p, q, val, 1};
        case 4:
            return {t, p, val, 1};
        default:
            return {val, p, q, 1};
    }
}

// The event birds wear their species' pattern in silver or gold, and shine.
BirdLook metallic(BirdLook l, bool gold) {
    const Rgba metal = gold ? hex(0xf2c230) : hex(0xc8ccd6);
    const auto tint = [&](Rgba c) {
        // The brightness of the old colour scales the metal, from 0.55 for black to 1.45 for
        // white, so the pattern stays visible in one hue. The upper end can push a channel past 1,
        // hence the min.
        const double lum = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
        const double f = 0.55 + 0.9 * lum;
        return Rgba{std::min(1.0, metal.r * f), std::min(1.0, metal.g * f), std::min(1.0, metal.b * f), 1};
    };
    // Beak and legs are left out and keep their natural colours; a marking the species lacks stays
    // absent.
    for (Rgba* c : {&l.body, &l.belly, &l.head, &l.wing, &l.tail}) *c = tint(*c);
    for (auto* c : {&l.cap, &l.cheek, &l.mask, &l.throat})
        if (*c) **c = tint(**c);
    l.sparkle = true;
    return l;
}

BirdLook derivedLook(const std::string& name) {
    const unsigned h = nameHash(name);
    BirdLook l;
    l.name = name;
    const double hue = (h % 360) / 360.0;
    // Width comes from other bits of the hash than the tail shape and lands in 52..65.
    l.width = 52 + (h >> 9) % 14;
    l.height = l.width * 0.88;
    l.body = hueColour(hue, 0.45, 0.7);
    l.belly = hueColour(hue, 0.15, 0.95);
    l.head = hueColour(hue + 0.05, 0.5, 0.6);
    l.wing = l.body.shade(0.8);
    l.tail = l.body.shade(0.7);
    l.beak = hex(0x4a3a30);
    l.legs = hex(0x9a7a6a);
    l.tailShape = ((h >> 5) & 1) ? TailShape::Long : TailShape::Short;
    return l;
}

}  // namespace

std::vector<BirdLook> loadBirdLooks(const std::string& path) {
    std::vector<BirdLook> looks;
    for (const auto& row : readToolTable(path)) {
        // The last column read below is row[18], so a usable row needs 19 fields.
        if (row.size() < 19) {
            std::fprintf(stderr, "artgen: %s: species row with %zu fields skipped\n", path.c_str(),
                         row.size());
            continue;
        }
        BirdLook l;
        l.name = row[0];
        l.width = std::atof(row[1].c_str());
        l.height = std::atof(row[2].c_str());
        // The seven basic colours fall back to a dull brown, so one bad cell does not lose the
        // species. The four markings keep nullopt instead, which means not drawn.
        const auto colour = [&](int i) { return parseColour(row[i]).value_or(hex(0x8a7a6a)); };
        l.body = colour(3);
        l.belly = colour(4);
        l.head = colour(5);
        l.wing = colour(6);
        l.tail = colour(7);
        l.beak = colour(8);
        l.legs = colour(9);
        l.cap = parseColour(row[10]);
        l.cheek = parseColour(row[11]);
        l.mask = parseColour(row[12]);
        l.throat = parseColour(row[13]);
        l.tailShape = parseTail(row[14]);
        l.beakShape = parseBeak(row[15]);
        l.crest = row[16] == "1";
        l.longNeck = row[17] == "1";
        l.legLength = std::atoi(row[18].c_str());
        // atof gives 0 for text that is not a number, so such a cell ends up here too.
        if (l.width < 20 || l.height < 20) {
            std::fprintf(stderr, "artgen: %s: species %s has no usable size\n", path.c_str(), l.name.c_str());
            continue;
        }
        looks.push_back(l);
    }
    return looks;
}

BirdLook lookForKind(const std::vector<BirdLook>& looks, int kind, const std::string& name) {
    const bool event = kind == 89 || kind == 90;
    const auto finish = [&](const BirdLook& l) { return event ? metallic(l, kind == 90) : l; };
    // The whole table is tried for an exact match before any partial one, so a short species name
    // early in the table cannot take a kind that has its own row.
    for (const auto& l : looks)
        if (l.name == name) return finish(l);
    // Names such as "ハシブトガラス（オス）" still find their species.
    for (const auto& l : looks)
        if (!name.empty() && name.find(l.name) != std::string::npos) return finish(l);
    // A kind without a name is hashed by its number, so nameless kinds do not share one seed.
    return finish(derivedLook(name.empty() ? std::to_string(kind) : name));
}

}  // namespace artgen
