/*
 * Compares version numbers to find the migrations a database still needs; `known` must be sorted
 * by ascending version, since its last element counts as the newest.
 */
#include "server/SchemaMigrations.h"

int SchemaMigrations::latest(const std::vector<Migration>& known) {
    return known.empty() ? 0 : known.back().version;
}

std::optional<std::vector<const Migration*>> SchemaMigrations::pending(int current,
                                                                       const std::vector<Migration>& known,
                                                                       std::string& error) {
    if (current > latest(known)) {
        error = "the database schema is at version " + std::to_string(current) + ", newer than version " +
                std::to_string(latest(known)) + " that this birds-server knows; run a newer birds-server";
        return std::nullopt;
    }
    // At version 2 of 4 this yields 3 and 4; at 4 an empty list, which is no error. The pointers
    // refer into `known`, which must outlive them.
    std::vector<const Migration*> todo;
    for (const Migration& m : known)
        if (m.version > current) todo.push_back(&m);
    return todo;
}
