// The graphics tests decode, draw text and render off-screen with the SDL backend, as the programs do.
#include <gtest/gtest.h>

#include "engine/backend/SdlGraphics.h"

namespace {

class SdlGraphicsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { engine::useSdlGraphics(); }
};

const ::testing::Environment* const kInstalled =
    ::testing::AddGlobalTestEnvironment(new SdlGraphicsEnvironment);

}  // namespace
