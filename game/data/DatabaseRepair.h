#pragma once

#include <string>

// Keeps "Birds.db" usable across damage the game cannot prevent (a full disk, a broken card, a file
// deleted or emptied by hand): the start-up check, the daily copy it is restored from, and setting a
// database aside. Main thread only, before or between uses of the connection.
class DatabaseRepair {
public:
    static constexpr const char* kBackupName = "Birds.db.backup";
    static constexpr const char* kDamagedPrefix = "Birds.db.damaged-";

    enum class Outcome {
        Sound,
        // The damaged file was set aside and the last daily copy put in its place.
        Restored,
        // The damaged file was set aside and a new database made: the first stage, the first trap, and
        // every content file to be fetched again.
        Recreated,
    };

    // The start-up check: a database that does not open, fails its quick check, or (for a registered
    // owner) lacks its tables or its first stage is set aside and restored or made anew. Settings are
    // not touched, so the owner stays who they are.
    static Outcome run(bool registered);
    // Moves the database and its journal aside as "Birds.db.damaged-YYYYMMDD-HHMMSS"; the next use
    // starts an empty one.
    static void setAside();
    // Copies the open database to "Birds.db.backup" when no copy was made today and the database is
    // sound. False when no copy was made.
    static bool backupDaily();
};
