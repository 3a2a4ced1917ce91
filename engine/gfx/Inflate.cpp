#include "engine/gfx/Inflate.h"

#include <zlib.h>

namespace engine {

std::optional<std::string> inflateStream(const std::string& compressed, std::size_t maxOutput) {
    z_stream stream{};
    // 15 + 32: the largest window, with the gzip or zlib wrapper detected from the header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof chunk - stream.avail_out;
        if (out.size() + produced > maxOutput) {
            status = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, produced);
        // Input used up before the stream's end: the data was cut.
        if (status == Z_OK && stream.avail_in == 0 && produced == 0) status = Z_DATA_ERROR;
        if (status == Z_BUF_ERROR) status = Z_DATA_ERROR;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace engine
