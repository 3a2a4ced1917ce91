#pragma once

#include <memory>
#include <optional>

#include "server/ServerConfig.h"
#include "server/ServerOptions.h"
#include "server/Storage.h"

// The steps that every command using the database takes first. Each says why on standard error
// when it fails.

// The --config file's settings, or the built-in defaults without one.
std::optional<ServerConfig> loadConfig(const ServerOptions& options);

// Opens the database the options name, bringing its schema up to date.
std::unique_ptr<Storage> openStorage(const ServerOptions& options, const ServerConfig& config);
