#pragma once

#include <string>
#include <vector>

namespace artgen {

struct SoundFile {
    std::string name;   // "button55.wav"
    std::string bytes;  // 16-bit PCM WAV
};

// Every effect the game names and the looping background tune, synthesised deterministically.
std::vector<SoundFile> synthesizeSounds();

}  // namespace artgen
