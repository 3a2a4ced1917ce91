#pragma once

#include <array>
#include <functional>

namespace engine {
class Node;
}

// Sends the records of one catch for the stage screen and keeps the stage's failure count the server
// answers (setting "fail_<area>_<stage>"). Any failure shows nothing and stores nothing. Main thread.
class RecordUpload {
public:
    // values: point, shipment, point_record, shipment_record, status_info. `done` runs on the main
    // thread once the request ended, whatever its outcome, and never once the screen is gone.
    static void send(engine::Node* screen, int area, int stage, const std::array<int, 5>& values,
                     std::function<void()> done = nullptr);
};
