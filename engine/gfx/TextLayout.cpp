/*
 * Turns UTF-8 text into display lines. breakLines cuts at newlines and passes each non-empty piece
 * to wrapLine, which works on tokens (a space, a word, or a character with its closers) and packs
 * them greedily as long as the measure callback says the joined text fits. No state is kept
 * between calls.
 */
#include "engine/gfx/TextLayout.h"

#include <cstdint>

#include "common/Utf8.h"

namespace engine {
namespace {

std::uint32_t codepoint(const std::string& ch) {
    return ch.empty() ? 0 : common::utf8::characterAt(ch, 0).codePoint;
}

// Characters that may not begin a line: they stay glued to the one before.
bool noLineStart(std::uint32_t c) {
    static const std::u32string closers =
        U"、。，．,.!?！？」』）)】〕〉》ー…・：；:;ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ々〜";
    return closers.find(c) != std::u32string::npos;
}

// Latin letters and digits form words that wrap as a whole.
bool wordCharacter(std::uint32_t c) {
    // The range also takes in ASCII punctuation and accented letters, so "(a" is one word, while
    // kana such as U+3042 lie above it and stay separate tokens.
    return c > 0x20 && c < 0x2e80;
}

struct Token {
    std::string text;
    bool space = false;
    bool word = false;
};

std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> tokens;
    for (const std::string& ch : splitCharacters(line)) {
        const std::uint32_t c = codepoint(ch);
        // Each blank becomes its own token, so wrapLine can drop blanks singly at a wrap.
        if (c == ' ' || c == '\t') {
            tokens.push_back({ch, true, false});
        } else if (!tokens.empty() && !tokens.back().space &&
                   (noLineStart(c) || (wordCharacter(c) && tokens.back().word))) {
            // The word flag stays as the first character set it: "ab。c" remains one token, but
            // "あ。c" splits into "あ。" and "c".
            tokens.back().text += ch;
        } else {
            tokens.push_back({ch, false, wordCharacter(c)});
        }
    }
    return tokens;
}

std::string trimTrailingSpaces(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

void wrapLine(const std::string& line, float maxWidth,
              const std::function<float(const std::string&)>& measure, std::vector<std::string>& out) {
    std::string current;
    const auto flush = [&] {
        out.push_back(trimTrailingSpaces(current));
        current.clear();
    };
    for (const Token& token : tokenize(line)) {
        // Blanks are skipped at the start of a continuation line only; with out still empty they
        // are the line's own indent and stay.
        if (token.space && current.empty() && !out.empty()) continue;
        if (current.empty() || measure(current + token.text) <= maxWidth) {
            current += token.text;
        } else {
            flush();
            // With one unit per character and maxWidth 5, "hello big" overflows at the blank:
            // "hello" is flushed, the blank is not carried over, and "big" starts the next line.
            if (!token.space) current = token.text;
        }
        // Only a token that stands alone can overflow: it is wider than a line, so it breaks anywhere.
        if (measure(current) > maxWidth) {
            const std::string wide = current;
            current.clear();
            for (const std::string& ch : splitCharacters(wide)) {
                // A character wider than the line is still accepted into an empty line, so no
                // blank lines appear. At width 3, "abcdefg" flushes "abc" and "def"; "g" stays in
                // current for later tokens to join.
                if (!current.empty() && measure(current + ch) > maxWidth) flush();
                current += ch;
            }
        }
    }
    if (!current.empty() || out.empty()) flush();
}

}  // namespace

std::vector<std::string> splitCharacters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = common::utf8::characterAt(text, i).length;
        out.push_back(text.substr(i, len));
        // The loop advances only if characterAt reports a length of at least 1.
        i += len;
    }
    return out;
}

std::vector<std::string> breakLines(const std::string& text, float maxWidth,
                                    const std::function<float(const std::string&)>& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // Empty pieces count as lines: "a\n" gives "a" and "", and an empty text gives one empty
        // line.
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (maxWidth > 0 && !line.empty()) {
            std::vector<std::string> wrapped;
            wrapLine(line, maxWidth, measure, wrapped);
            lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        } else {
            lines.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace engine
