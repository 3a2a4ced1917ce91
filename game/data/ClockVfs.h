#pragma once

// A file-system layer over SQLite's default one whose current-time methods ask engine::Clock, so that
// datetime('now','localtime') in the statements follows the game's wall clock (and a test's fixed clock).
class ClockVfs {
public:
    // Registers the layer once and returns its name for sqlite3_open_v2; nullptr when SQLite has no
    // default layer to wrap.
    static const char* name();
};
