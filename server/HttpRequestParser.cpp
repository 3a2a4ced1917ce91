/*
 * Parses HTTP/1.x requests step by step from whatever pieces the connection delivers. feed() moves
 * through the stages: request line, headers, then a body of known length or a run of chunks with
 * trailers. Line stages collect bytes in line_ until a newline and pass through takeLine() and
 * onLine(), while body bytes go straight into the request. Parsing stops at Done or Error; after
 * Done the caller has to take() the request before feeding the bytes that were left over.
 */
#include "server/HttpRequestParser.h"

#include <algorithm>
#include <cstring>

namespace {

// Chunk size lines (size and extensions) are short; anything longer is not a client of ours.
constexpr size_t kChunkLineBytes = 256;

bool isTokenChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool isToken(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return isTokenChar(c); });
}

// Changes ASCII letters only and so does not depend on the locale.
std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view trimmedOws(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX sequences are decoded; a '%' without two hex digits stays as it is.
std::string percentDecoded(std::string_view s) {
    // Decodes once and does not look at its own output: "%2541" becomes "%41", not "A".
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Comma-separated header tokens, compared without case.
bool hasToken(const std::string& value, std::string_view token) {
    size_t start = 0;
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        if (lowered(trimmedOws(std::string_view(value).substr(start, comma - start))) == token) return true;
        start = comma + 1;
    }
    return false;
}

}  // namespace

HttpRequestParser::Status HttpRequestParser::status() const {
    if (stage_ == Stage::Done) return Status::Complete;
    if (stage_ == Stage::Error) return Status::Failed;
    return Status::Incomplete;
}

size_t HttpRequestParser::expectedBodyBytes() const {
    // A chunked body's length is unknown until its end, so the limit stands in as the upper bound.
    // Otherwise the sum stays constant: with 30 of 100 bytes read it is 30 + 70.
    return chunked_ ? limits_.bodyBytes : request_.body.size() + bodyLeft_;
}

void HttpRequestParser::fail(int status) {
    stage_ = Stage::Error;
    error_ = status;
}

// Hands the request over and resets the parser, so the next request on the same connection starts
// with fresh counters.
HttpRequest HttpRequestParser::take() {
    HttpRequest done = std::move(request_);
    request_ = HttpRequest();
    stage_ = Stage::RequestLine;
    line_.clear();
    // A header flood's buffer goes back after its request, not at the connection's end.
    if (line_.capacity() > 1024) std::string().swap(line_);
    headerBytes_ = 0;
    headerLines_ = 0;
    chunked_ = false;
    bodyLeft_ = 0;
    return done;
}

// Returns how many bytes were used. It stops right after a complete request, so with two requests
// in one buffer the second stays with the caller.
size_t HttpRequestParser::feed(const char* data, size_t size) {
    size_t used = 0;
    while (used < size && stage_ != Stage::Done && stage_ != Stage::Error) {
        const char* at = data + used;
        size_t left = size - used;
        if (stage_ == Stage::Body || stage_ == Stage::ChunkData) {
            // bodyLeft_ is the rest of the body or of the current chunk; taking the smaller amount
            // keeps bytes of the next chunk or request out of this body.
            size_t n = std::min(left, bodyLeft_);
            request_.body.append(at, n);
            bodyLeft_ -= n;
            used += n;
            if (bodyLeft_ == 0) stage_ = stage_ == Stage::Body ? Stage::Done : Stage::ChunkEnd;
            continue;
        }
        used += takeLine(at, left);
    }
    return used;
}

// Takes bytes up to and including the next newline, or all of them when there is none. A line may
// arrive in pieces: "GET / HT" is kept in line_ until "TP/1.1\r\n" completes it.
size_t HttpRequestParser::takeLine(const char* data, size_t size) {
    const void* nl = std::memchr(data, '\n', size);
    size_t n = nl ? static_cast<size_t>(static_cast<const char*>(nl) - data) + 1 : size;
    bool chunkLine = stage_ == Stage::ChunkSize || stage_ == Stage::ChunkEnd;
    // Empty lines before a request are skipped, but they count against the header limit.
    if (chunkLine ? line_.size() + n > kChunkLineBytes : headerBytes_ + n > limits_.headerBytes) {
        fail(chunkLine ? 400 : 431);
        return n;
    }
    if (!chunkLine) headerBytes_ += n;
    line_.append(data, n);
    if (nl) {
        onLine();
        line_.clear();
    }
    return n;
}

void HttpRequestParser::onLine() {
    // Every line ends in CRLF and holds no other CR: a bare CR or LF is read differently by others.
    if (line_.size() < 2 || line_[line_.size() - 2] != '\r' || line_.find('\r') != line_.size() - 2)
        return fail(400);
    line_.resize(line_.size() - 2);
    switch (stage_) {
        case Stage::RequestLine:
            // Stays in this stage, so blank lines ahead of a request are passed over.
            if (line_.empty()) return;
            if (!parseRequestLine()) return fail(400);
            stage_ = Stage::Headers;
            return;
        case Stage::Headers:
            if (line_.empty()) return headerEnded();
            // The counter is not reset before the trailers, so both together must stay within the
            // limit.
            if (++headerLines_ > limits_.headerLines) return fail(431);
            if (!parseHeaderLine(true)) return fail(400);
            return;
        case Stage::ChunkSize:
            return chunkSizeLine();
        case Stage::ChunkEnd:
            // Chunk data runs exactly as long as its size says.
            if (!line_.empty()) return fail(400);
            stage_ = Stage::ChunkSize;
            return;
        case Stage::Trailers:
            if (line_.empty()) {
                stage_ = Stage::Done;
                return;
            }
            if (++headerLines_ > limits_.headerLines) return fail(431);
            if (!parseHeaderLine(false)) return fail(400);
            return;
        default:
            return;
    }
}

bool HttpRequestParser::parseRequestLine() {
    size_t sp1 = line_.find(' ');
    if (sp1 == std::string::npos) return false;
    size_t sp2 = line_.find(' ', sp1 + 1);
    // Exactly two spaces are allowed: in "GET /owners.php HTTP/1.1" they are at 3 and 15, and a
    // third one fails the request.
    if (sp2 == std::string::npos || line_.find(' ', sp2 + 1) != std::string::npos) return false;
    std::string_view line(line_);
    std::string_view method = line.substr(0, sp1);
    std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string_view version = line.substr(sp2 + 1);
    if (!isToken(method) || target.empty()) return false;
    for (char c : target)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    if (version == "HTTP/1.1")
        request_.minorVersion = 1;
    else if (version == "HTTP/1.0")
        request_.minorVersion = 0;
    else
        return false;
    request_.method = method;
    request_.target = target;
    // The query is cut off before decoding, so an encoded %3F remains part of the path instead of
    // starting a query.
    request_.path = percentDecoded(target.substr(0, target.find('?')));
    return true;
}

// With `keep` false a line is checked but not stored. Trailers use this, so a field sent after the
// body cannot join the headers that decided how the body was read.
bool HttpRequestParser::parseHeaderLine(bool keep) {
    // A line that starts with white space continues the one before (obs-fold): refused.
    size_t colon = line_.find(':');
    if (colon == std::string::npos) return false;
    std::string_view name = std::string_view(line_).substr(0, colon);
    // A space is not a token character, so "Host : x" is refused, and so is a folded line.
    if (!isToken(name)) return false;
    std::string_view value = trimmedOws(std::string_view(line_).substr(colon + 1));
    for (char c : value) {
        auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7F) return false;
    }
    if (keep) request_.headers.emplace_back(lowered(name), std::string(value));
    return true;
}

// Works out from the complete headers where the body ends and what follows them.
void HttpRequestParser::headerEnded() {
    const std::string* length = nullptr;
    const std::string* encoding = nullptr;
    int lengths = 0, encodings = 0, hosts = 0;
    for (const auto& [name, value] : request_.headers) {
        if (name == "content-length") {
            ++lengths;
            length = &value;
        } else if (name == "transfer-encoding") {
            ++encodings;
            encoding = &value;
        } else if (name == "host") {
            ++hosts;
        }
    }
    // The body's end must have only one reading. Two Content-Length fields are refused even when
    // equal, and so is a length together with a transfer encoding.
    if (lengths > 1 || encodings > 1 || hosts > 1 || (length && encoding)) return fail(400);
    if (encoding) {
        // Chunked is the only coding accepted; a list such as "gzip, chunked" fails as well.
        if (lowered(*encoding) != "chunked") return fail(400);
        chunked_ = true;
    } else if (length) {
        // Eighteen digits always fit in 64 bits, so stoull below cannot throw.
        if (length->empty() || length->size() > 18 ||
            !std::all_of(length->begin(), length->end(), [](char c) { return c >= '0' && c <= '9'; }))
            return fail(400);
        bodyLeft_ = std::stoull(*length);
        if (bodyLeft_ > limits_.bodyBytes) return fail(413);
    }
    const std::string* connection = request_.header("connection");
    // HTTP/1.1 keeps the connection open unless told "close"; HTTP/1.0 closes it unless told
    // "keep-alive".
    request_.keepAlive = request_.minorVersion == 1 ? !(connection && hasToken(*connection, "close"))
                                                    : connection && hasToken(*connection, "keep-alive");
    const std::string* expect = request_.header("expect");
    request_.expectsContinue = expect && lowered(*expect) == "100-continue";
    if (chunked_)
        stage_ = Stage::ChunkSize;
    else
        stage_ = bodyLeft_ > 0 ? Stage::Body : Stage::Done;
}

void HttpRequestParser::chunkSizeLine() {
    std::string_view line(line_);
    // Anything after ';' is a chunk extension and is ignored: "1A;x" gives 1 * 16 + 10 = 26 bytes.
    std::string_view size = line.substr(0, line.find(';'));
    if (size.empty() || size.size() > 16) return fail(400);
    size_t value = 0;
    for (char c : size) {
        int digit = hexValue(c);
        if (digit < 0) return fail(400);
        value = value * 16 + static_cast<size_t>(digit);
        // Checked after each digit, so the value stops growing long before it could overflow. The
        // body already received counts too, so many small chunks cannot add up to more than the
        // limit.
        if (request_.body.size() + value > limits_.bodyBytes) return fail(413);
    }
    bodyLeft_ = value;
    // A chunk of size zero marks the end of the body; trailers or a blank line follow it.
    stage_ = value == 0 ? Stage::Trailers : Stage::ChunkData;
}
