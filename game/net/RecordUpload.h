#pragma once

#include <array>

namespace engine {
class Node;
}

// Sends the records of one catch for the stage screen and keeps the stage's failure count the server
// answers (setting "fail_<area>_<stage>"). Any failure shows nothing and stores nothing. Main thread.
class RecordUpload {
public:
    // values: point, shipment, point_record, shipment_record, status_info.
    static void send(engine::Node* screen, int area, int stage, const std::array<int, 5>& values);
};
