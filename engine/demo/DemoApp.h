// The demo program's life-cycle hooks. Main thread only.
#pragma once

#include "engine/core/Application.h"

namespace demo {

class DemoApp : public engine::Application {
public:
    bool onLaunched() override;
    void onEnteredBackground() override;
    void onWillEnterForeground() override;
};

}  // namespace demo
