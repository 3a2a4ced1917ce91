#pragma once

#include <functional>
#include <optional>
#include <string>

#include "server/HttpRequest.h"
#include "server/HttpResponse.h"

// What the connection layer asks of the application behind it.
class HttpHandler {
public:
    virtual ~HttpHandler() = default;
    // The answer when it can be made without blocking, with its log line written; nothing when making
    // it may block (the database): answer() then makes it on a worker thread.
    virtual std::optional<HttpResponse> answerAtOnce(const HttpRequest& request, const std::string& peer) = 0;
    // Starts an answer that is made without any thread waiting for it (an upload the store writes in
    // the background) and returns true; `done` gets it, with its log line written, on any thread. False
    // when the answer cannot be made so, with nothing done.
    virtual bool answerLater(const HttpRequest& request, const std::string& peer,
                             std::function<void(HttpResponse)> done) = 0;
    // The answer, with its log line written. Called on any thread.
    virtual HttpResponse answer(const HttpRequest& request, const std::string& peer) = 0;
    // Logs a request refused before it was complete (the fields it got so far).
    virtual void refused(const HttpRequest& partial, const std::string& peer, int status) = 0;
};
