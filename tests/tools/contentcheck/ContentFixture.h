#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/contentcheck/PictureSet.h"

// A private copy of the shipped master files and texts that a test can break
// in one place, then run the checker over.
class ContentFixture {
public:
    ContentFixture();

    const std::string& masterDir() const { return master_; }
    const std::string& resourceDir() const { return resources_; }
    // Replaces the first occurrence of `from` in the file; false when absent.
    bool edit(const std::string& file, const std::string& from, const std::string& to);
    bool editAll(const std::string& file, const std::string& from, const std::string& to);
    // Removes the data line that contains `text`; false when none does.
    bool dropLine(const std::string& file, const std::string& text);
    bool append(const std::string& file, const std::string& line);

    // Every message of the data, text and (when given) picture rules.
    std::vector<std::string> check(const contentcheck::PictureSet* pictures = nullptr) const;

    // Pictures drawn at the sizes the master data is tuned for.
    static contentcheck::PictureSet describedArt();

private:
    std::string pathOf(const std::string& file) const;
    std::string read(const std::string& file) const;
    void write(const std::string& file, const std::string& text) const;

    TempDir root_{"contentcheck"};
    std::string master_, resources_;
};

// True when some message contains the text.
bool mentions(const std::vector<std::string>& messages, const std::string& text);
std::string joined(const std::vector<std::string>& messages);
