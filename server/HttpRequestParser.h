#pragma once

#include <cstddef>

#include "server/HttpRequest.h"

// Reads one request at a time from the bytes of a connection, strictly: every framing that two parsers
// could read differently (behind a proxy, a hidden second request) is refused, and no part of a request
// may grow beyond its limit, so memory per request stays bounded however the client frames it.
class HttpRequestParser {
public:
    struct Limits {
        size_t headerBytes = 16384;  // request line, header lines and chunk trailers together
        size_t headerLines = 100;
        size_t bodyBytes = 65536;
    };
    enum class Status { Incomplete, Complete, Failed };

    explicit HttpRequestParser(Limits limits) : limits_(limits) {}

    // Takes bytes until the request is complete or refused; returns how many it took. Bytes after a
    // complete request belong to the next one.
    size_t feed(const char* data, size_t size);
    Status status() const;
    // 400 (framing), 413 (body) or 431 (header) once the status is Failed.
    int errorStatus() const { return error_; }
    bool started() const { return stage_ != Stage::RequestLine || !line_.empty() || headerBytes_ > 0; }
    bool headerDone() const { return stage_ >= Stage::Body; }
    // What the header announced, or the body limit for chunked bodies.
    size_t expectedBodyBytes() const;
    const HttpRequest& request() const { return request_; }
    // Hands over the complete request and starts on the next one.
    HttpRequest take();

private:
    enum class Stage { RequestLine, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, Done, Error };

    size_t takeLine(const char* data, size_t size);
    void onLine();
    bool parseRequestLine();
    bool parseHeaderLine(bool keep);
    void headerEnded();
    void chunkSizeLine();
    void fail(int status);

    Limits limits_;
    Stage stage_ = Stage::RequestLine;
    int error_ = 0;
    std::string line_;
    size_t headerBytes_ = 0;
    size_t headerLines_ = 0;
    bool chunked_ = false;
    size_t bodyLeft_ = 0;  // of the fixed body or the current chunk
    HttpRequest request_;
};
