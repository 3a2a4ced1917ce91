#pragma once

// What birds-server's exit status tells the operator's scripts.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitPortTaken = 3;
