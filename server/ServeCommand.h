#pragma once

#include "server/ServerOptions.h"

// Serves the game and the content until SIGTERM or SIGINT, then finishes the open requests within
// the grace time. Returns the exit status; says why on standard error when the start fails.
int serve(ServerOptions options);
