#pragma once

#include <string>

namespace engine {
class EditBox;
}

// The nickname box of registration and of the owner panel: 180 x 30 points in the "name.png" frame,
// black text of size 14, at most 20 characters, one line, closed by "done".
engine::EditBox* nameBox(const std::string& placeholder);
