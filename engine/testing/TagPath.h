// Finds nodes by a path of tags: "10000/3" is child tag 3 of child tag 10000; "*" matches any one
// level and "**" any number of levels (also none); a segment that is not a number matches the node
// name. Candidates are tried in draw order and the first match wins. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace engine::testing {

class TagPath {
public:
    // nullopt for an empty path or an empty segment.
    static std::optional<TagPath> parse(const std::string& text);
    // The first match under `root` (root itself is not a candidate), nullptr when none.
    Node* findIn(Node* root) const;
    std::vector<Node*> findAllIn(Node* root) const;

private:
    struct Segment {
        enum class Kind { Tag, Name, AnyOne, AnyDepth } kind;
        int tag = 0;
        std::string name;
    };
    bool matches(const Segment& segment, const Node* node) const;
    void search(Node* node, size_t index, std::vector<Node*>& out, bool firstOnly) const;
    std::vector<Segment> segments_;
};

}  // namespace engine::testing
