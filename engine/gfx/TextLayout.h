// Line breaking of UTF-8 text for labels. Any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Splits at "\n" and, when `maxWidth` > 0, wraps each line so that `measure` of every line stays within
// it: Latin words break at spaces (a word wider than the line breaks between letters), Japanese breaks
// between any two characters except before closing punctuation. Spaces at a wrap are dropped.
std::vector<std::string> breakLines(const std::string& text, float maxWidth,
                                    const std::function<float(const std::string&)>& measure);

// The UTF-8 sequences of the text, one per character; malformed bytes count as one character each.
std::vector<std::string> splitCharacters(const std::string& text);

}  // namespace engine
