// The server's request framing: the same bytes read the same whether they arrive at once or in
// pieces (the first byte picks the piece size).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "server/HttpRequestParser.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// What one reading of the bytes gave: the finished requests in order, then the parser's state at
// the end. The error stays 0 unless the parser failed.
struct Outcome {
    std::vector<HttpRequest> requests;
    HttpRequestParser::Status status = HttpRequestParser::Status::Incomplete;
    int error = 0;
};

Outcome readAll(const char* data, size_t size, size_t piece) {
    HttpRequestParser parser(HttpRequestParser::Limits{2048, 20, 4096});
    Outcome out;
    size_t sent = 0;
    while (sent < size) {
        size_t end = std::min(size, sent + piece);
        // One piece can hold the end of a request and the start of the next, so what feed did not
        // take is offered again after take.
        while (sent < end) {
            sent += parser.feed(data + sent, end - sent);
            if (parser.status() == HttpRequestParser::Status::Complete) {
                out.requests.push_back(parser.take());
            } else if (parser.status() == HttpRequestParser::Status::Failed) {
                out.status = parser.status();
                out.error = parser.errorStatus();
                // Nothing is fed after a failure, but the requests finished before it are still
                // compared.
                return out;
            } else {
                break;
            }
        }
        // Moves to the end of the piece in any case, so the outer loop always ends.
        sent = std::max(sent, end);
    }
    out.status = parser.status();
    return out;
}

bool same(const HttpRequest& a, const HttpRequest& b) {
    return a.method == b.method && a.target == b.target && a.path == b.path &&
           a.minorVersion == b.minorVersion && a.headers == b.headers && a.body == b.body &&
           a.keepAlive == b.keepAlive && a.expectsContinue == b.expectsContinue;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Gives 1 to 16 bytes: a first byte of 35 leaves 3, so pieces of 4.
    const size_t piece = 1 + data[0] % 16;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    // A piece of size bytes is larger than the size - 1 left, so everything goes in at once.
    const Outcome whole = readAll(bytes, size - 1, size);
    const Outcome pieces = readAll(bytes, size - 1, piece);
    FUZZ_CHECK(whole.status == pieces.status && whole.error == pieces.error);
    // Equal counts come first, since the loop indexes both lists.
    FUZZ_CHECK(whole.requests.size() == pieces.requests.size());
    for (size_t i = 0; i < whole.requests.size(); ++i)
        FUZZ_CHECK(same(whole.requests[i], pieces.requests[i]));
    return 0;
}
