/*
 * Turns a slash-separated path into a list of segments and walks the node tree depth first for the
 * nodes that fit it. parse() builds the list, and findIn() and findAllIn() both start the
 * recursive search() at segment 0, which gathers hits in one vector passed down by reference. With
 * firstOnly set the same walk stops at the first hit, so the order in which children are visited
 * decides which node findIn() returns.
 */
#include "engine/testing/TagPath.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Node.h"

namespace engine::testing {

std::optional<TagPath> TagPath::parse(const std::string& text) {
    TagPath path;
    size_t start = 0;
    // The "<=" gives an empty text, or one ending in a slash, a last pass with an empty part: for
    // "3/" start becomes 2, equal to the size, and the path is rejected.
    while (start <= text.size()) {
        size_t slash = text.find('/', start);
        std::string part = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty()) return std::nullopt;
        Segment segment{Segment::Kind::Name, 0, {}};
        int tag = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), tag);
        if (part == "*") {
            segment.kind = Segment::Kind::AnyOne;
        } else if (part == "**") {
            // A number counts as a tag only if the whole part was read: "12" is tag 12, while
            // "12a" stops at the 'a' and becomes a name, as does a number too large for an int.
            segment.kind = Segment::Kind::AnyDepth;
        } else if (error == std::errc() && end == part.data() + part.size()) {
            segment.kind = Segment::Kind::Tag;
            segment.tag = tag;
        } else {
            segment.name = part;
        }
        path.segments_.push_back(segment);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return path;
}

bool TagPath::matches(const Segment& segment, const Node* node) const {
    switch (segment.kind) {
        case Segment::Kind::Tag:
            return node->getTag() == segment.tag;
        case Segment::Kind::Name:
            return node->getName() == segment.name;
        default:
            return true;
    }
}

namespace {
// Children in draw order (z, then insertion).
std::vector<Node*> drawOrder(const Node* node) {
    // Sorts a copy, so the node's own child list keeps its order; the stable sort leaves children
    // of equal z as they were.
    std::vector<Node*> children = node->getChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](const Node* l, const Node* r) { return l->getLocalZOrder() < r->getLocalZOrder(); });
    return children;
}
}  // namespace

// Matches segments_[index..] against the children of `node` (and deeper for "**").
void TagPath::search(Node* node, size_t index, std::vector<Node*>& out, bool firstOnly) const {
    const Segment& segment = segments_[index];
    bool last = index + 1 == segments_.size();
    for (Node* child : drawOrder(node)) {
        if (firstOnly && !out.empty()) return;
        if (segment.kind == Segment::Kind::AnyDepth) {
            // "**" stands for no level (the next segment applies to this child) or one more level.
            if (last) {
                out.push_back(child);
            } else {
                const Segment& next = segments_[index + 1];
                if (matches(next, child)) {
                    if (index + 2 == segments_.size()) {
                        out.push_back(child);
                    } else {
                        search(child, index + 2, out, firstOnly);
                    }
                }
            }
            if (firstOnly && !out.empty()) return;
            // Keeps the index, so "**" also covers the level below. This runs even when the child
            // has just matched, so matches nested inside a match are found too, after the outer
            // one.
            search(child, index, out, firstOnly);
            continue;
        }
        if (!matches(segment, child)) continue;
        if (last) {
            out.push_back(child);
        } else {
            search(child, index + 1, out, firstOnly);
        }
    }
}

Node* TagPath::findIn(Node* root) const {
    std::vector<Node*> out;
    if (root) search(root, 0, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<Node*> TagPath::findAllIn(Node* root) const {
    std::vector<Node*> out;
    if (root) search(root, 0, out, false);
    // "**" can reach one node along several ways.
    std::vector<Node*> unique;
    for (Node* n : out)
        if (std::find(unique.begin(), unique.end(), n) == unique.end()) unique.push_back(n);
    return unique;
}

}  // namespace engine::testing
