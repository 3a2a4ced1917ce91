#pragma once

#include <string>
#include <vector>

#include "MapWorld.h"
#include "game/data/Rows.h"

class ListLayer;

// The map with the book opened on it as the menu bar does (999), on the shipped kinds or the first
// `count` of them.
class BookWorld : public MapWorld {
protected:
    BookWorld();
    // The first `count` kinds of the shipped book (all when negative).
    static TextRows kinds(int count = -1);
    static int kindAt(const TextRows& rows, int index);
    ListLayer* openBook(TextRows rows = kinds());
    ListLayer* book() const;
    // Stores one caught bird of each kind.
    void catchKinds(const std::vector<int>& kinds);
    std::string text(const std::string& path) const;
    bool enabled(const std::string& path) const;
    // Every text under the node, in tree order.
    std::vector<std::string> texts(const std::string& path) const;
    // The label inside menu badge `index`, or "" without a badge.
    std::string badge(int index) const;
    // With BIRDS_KEEP_SHOTS set, a screenshot NAME.png in that folder.
    void shot(const std::string& name);
    // The settings as the next start reads them.
    void rereadSettings();
};

// "999/10000/..." of the book.
std::string onBook(const std::string& path);
