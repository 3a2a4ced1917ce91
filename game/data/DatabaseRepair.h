#pragma once

#include <string>

// Keeps "Birds.db" usable across damage the game cannot prevent (a full disk, a broken card, a file
// deleted or emptied by hand): the start-up check, the daily copy it is restored from, and setting a
// database aside. Main thread only, before or between uses of the connection.
class DatabaseRepair {
public:
    static constexpr const char* kBackupName = "Birds.db.backup";

    enum class Outcome {
        Sound,
        // The damaged file was set aside and the last daily copy put in its place.
        Restored,
        // The damaged file was set aside and a new database made: the first stage, the first trap, and
        // every content file to be fetched again.
        Recreated,
        // Rows of an owner without the owner's settings (they were lost): set aside, so that the new
        // registration starts on empty tables instead of doubling the starting rows.
        SetAside,
    };

    // The start-up check: a database that does not open, fails its quick check, or (for a registered
    // owner) lacks its tables or its first stage is set aside and restored or made anew. Settings are
    // not touched, so the owner stays who they are. Without a registered owner, a database that holds
    // an owner's rows is set aside.
    static Outcome run(bool registered);
    // Moves the database and its journal aside as "Birds.db.damaged-YYYYMMDD-HHMMSS"; the next use
    // starts an empty one.
    static void setAside();
    // Copies the open database to "Birds.db.backup" when no copy was made today and the database is
    // sound. False when no copy was made.
    static bool backupDaily();
    // Where a damaged file is kept: its path with ".damaged-YYYYMMDD-HHMMSS" (local time) appended.
    static std::string damagedName(const std::string& path);
};
