#include "engine/gfx/Inflate.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Canonical Huffman code as counts per length and symbols in code order.
struct Huffman {
    std::array<std::uint16_t, 16> counts{};
    std::vector<std::uint16_t> symbols;
};

class Inflater {
public:
    Inflater(const std::string& in, std::size_t pos, std::size_t maxOutput)
        : in_(in), pos_(pos), max_(maxOutput) {}

    std::optional<std::string> run() {
        bool last = false;
        while (!last) {
            last = bits(1) == 1;
            const int type = bits(2);
            bool ok = false;
            if (type == 0) ok = stored();
            if (type == 1) ok = fixedBlock();
            if (type == 2) ok = dynamicBlock();
            if (!ok || failed_) return std::nullopt;
        }
        return out_;
    }

private:
    int bits(int n) {
        int value = 0;
        for (int i = 0; i < n; ++i) {
            if (bitCount_ == 0) {
                if (pos_ >= in_.size()) {
                    failed_ = true;
                    return 0;
                }
                bitBuffer_ = static_cast<unsigned char>(in_[pos_++]);
                bitCount_ = 8;
            }
            value |= static_cast<int>(bitBuffer_ & 1) << i;
            bitBuffer_ >>= 1;
            --bitCount_;
        }
        return value;
    }

    bool put(char c) {
        if (out_.size() >= max_) return false;
        out_.push_back(c);
        return true;
    }

    bool stored() {
        bitCount_ = 0;
        if (pos_ + 4 > in_.size()) return false;
        const auto byte = [&](std::size_t i) {
            return static_cast<unsigned>(static_cast<unsigned char>(in_[i]));
        };
        const unsigned len = byte(pos_) | (byte(pos_ + 1) << 8);
        const unsigned nlen = byte(pos_ + 2) | (byte(pos_ + 3) << 8);
        pos_ += 4;
        if ((len ^ 0xffffu) != nlen || pos_ + len > in_.size()) return false;
        for (unsigned i = 0; i < len; ++i) {
            if (!put(in_[pos_ + i])) return false;
        }
        pos_ += len;
        return true;
    }

    static bool build(Huffman& h, const std::uint8_t* lengths, int n) {
        h.counts.fill(0);
        for (int i = 0; i < n; ++i) ++h.counts[lengths[i]];
        h.counts[0] = 0;
        int left = 1;
        for (int len = 1; len < 16; ++len) {
            left = left * 2 - h.counts[len];
            if (left < 0) return false;
        }
        std::array<std::uint16_t, 16> offsets{};
        for (int len = 1; len < 15; ++len) offsets[len + 1] = offsets[len] + h.counts[len];
        h.symbols.assign(static_cast<std::size_t>(n), 0);
        for (int i = 0; i < n; ++i) {
            if (lengths[i]) h.symbols[offsets[lengths[i]]++] = static_cast<std::uint16_t>(i);
        }
        return true;
    }

    int decode(const Huffman& h) {
        int code = 0;
        int first = 0;
        int index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= bits(1);
            if (failed_) return -1;
            const int count = h.counts[len];
            if (code - first < count) return h.symbols[static_cast<std::size_t>(index + code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

    bool codes(const Huffman& lit, const Huffman& dist) {
        static const std::uint16_t lenBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const std::uint8_t lenExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const std::uint16_t distBase[] = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const std::uint8_t distExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        while (true) {
            const int symbol = decode(lit);
            if (symbol < 0) return false;
            if (symbol < 256) {
                if (!put(static_cast<char>(symbol))) return false;
                continue;
            }
            if (symbol == 256) return true;
            const int li = symbol - 257;
            if (li >= 29) return false;
            const int length = lenBase[li] + bits(lenExtra[li]);
            const int di = decode(dist);
            if (di < 0 || di >= 30) return false;
            const std::size_t distance = static_cast<std::size_t>(distBase[di] + bits(distExtra[di]));
            if (failed_ || distance > out_.size()) return false;
            for (int i = 0; i < length; ++i) {
                if (!put(out_[out_.size() - distance])) return false;
            }
        }
    }

    bool fixedBlock() {
        std::uint8_t lengths[288 + 30];
        for (int i = 0; i < 144; ++i) lengths[i] = 8;
        for (int i = 144; i < 256; ++i) lengths[i] = 9;
        for (int i = 256; i < 280; ++i) lengths[i] = 7;
        for (int i = 280; i < 288; ++i) lengths[i] = 8;
        for (int i = 288; i < 318; ++i) lengths[i] = 5;
        Huffman lit;
        Huffman dist;
        build(lit, lengths, 288);
        build(dist, lengths + 288, 30);
        return codes(lit, dist);
    }

    bool dynamicBlock() {
        const int nlen = bits(5) + 257;
        const int ndist = bits(5) + 1;
        const int ncode = bits(4) + 4;
        if (failed_ || nlen > 286 || ndist > 30) return false;
        static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        std::uint8_t lengths[320] = {};
        for (int i = 0; i < ncode; ++i) lengths[order[i]] = static_cast<std::uint8_t>(bits(3));
        Huffman lencode;
        if (!build(lencode, lengths, 19)) return false;
        int index = 0;
        while (index < nlen + ndist) {
            int symbol = decode(lencode);
            if (symbol < 0) return false;
            if (symbol < 16) {
                lengths[index++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint8_t value = 0;
            int repeat = 0;
            if (symbol == 16) {
                if (index == 0) return false;
                value = lengths[index - 1];
                repeat = 3 + bits(2);
            } else if (symbol == 17) {
                repeat = 3 + bits(3);
            } else {
                repeat = 11 + bits(7);
            }
            if (index + repeat > nlen + ndist) return false;
            while (repeat--) lengths[index++] = value;
        }
        if (lengths[256] == 0) return false;
        Huffman lit;
        Huffman dist;
        if (!build(lit, lengths, nlen) || !build(dist, lengths + nlen, ndist)) return false;
        return codes(lit, dist);
    }

    const std::string& in_;
    std::size_t pos_;
    std::size_t max_;
    std::string out_;
    unsigned bitBuffer_ = 0;
    int bitCount_ = 0;
    bool failed_ = false;
};

// Where the DEFLATE data starts, or npos for neither wrapper.
std::size_t deflateStart(const std::string& s) {
    const auto byte = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    if (byte(0) == 0x1f && byte(1) == 0x8b && byte(2) == 8) {
        const unsigned flags = byte(3);
        std::size_t p = 10;
        if (flags & 4) p += 2 + (byte(p) | (byte(p + 1) << 8));
        if (flags & 8) {
            while (p < s.size() && s[p] != 0) ++p;
            ++p;
        }
        if (flags & 16) {
            while (p < s.size() && s[p] != 0) ++p;
            ++p;
        }
        if (flags & 2) p += 2;
        return p < s.size() ? p : std::string::npos;
    }
    if ((byte(0) & 0x0f) == 8 && ((byte(0) << 8) | byte(1)) % 31 == 0 && !(byte(1) & 0x20)) return 2;
    return std::string::npos;
}

}  // namespace

std::optional<std::string> inflateStream(const std::string& compressed, std::size_t maxOutput) {
    const std::size_t start = deflateStart(compressed);
    if (start == std::string::npos) return std::nullopt;
    return Inflater(compressed, start, maxOutput).run();
}

}  // namespace engine
