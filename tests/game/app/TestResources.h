#pragma once

#include <string>

#include "tests/support/TempDir.h"

// A 4 x 4 PNG picture.
std::string tinyPng();
