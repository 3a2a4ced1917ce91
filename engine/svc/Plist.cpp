/*
 * Converts between XML property list text and a tree of PlistValue. parsePlist() lets pugixml
 * build the document, then readValue() and readDict() recurse through it; the first problem fills
 * a shared error string, stops the whole read and is logged once at the top. writePlist() walks
 * the tree the other way with writeValue(), escaping text and choosing number forms that read back
 * unchanged. The accessors convert between the scalar kinds and give a default on a mismatch
 * instead of failing.
 */
#include "engine/svc/Plist.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/svc/Log.h"

namespace engine {
namespace {

std::string trimmed(const char* text) {
    std::string s(text);
    auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    // For "\n 42 " first is 2 and the last kept position is 3, so 3 - 2 + 1 = 2 characters remain.
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string withoutWhitespace(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') out += *p;
    return out;
}

std::optional<std::int64_t> readInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it, so an old value would look like a
    // failure. The end check rejects leftovers such as "12x".
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return v;
}

// Overflow is no error here: "1e999" reads as infinity. strtod also accepts "inf" and "nan", the
// words realText() writes.
std::optional<double> readReal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (*end != '\0') return std::nullopt;
    return v;
}

// Far beyond any real list; a deeper document would exhaust the stack of the recursive reader.
constexpr int kMaxDepth = 64;

std::optional<PlistValue> readValue(const pugi::xml_node& node, int depth, std::string& error);

std::optional<PlistValue> readDict(const pugi::xml_node& node, int depth, std::string& error) {
    PlistDict dict;
    // Each pass takes a key and its value: child starts on the key element and is moved to the
    // value at the end, so the loop's own step lands on the next key.
    for (auto child = node.first_child(); child; child = child.next_sibling()) {
        // Comments and stray text between elements are skipped.
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") != 0) {
            error = std::string("<") + child.name() + "> where a <key> belongs";
            return std::nullopt;
        }
        std::string key = child.text().get();
        auto valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
        if (!valueNode) {
            error = "key \"" + key + "\" has no value";
            return std::nullopt;
        }
        auto value = readValue(valueNode, depth + 1, error);
        if (!value) return std::nullopt;
        // A repeated key keeps its last value.
        dict[key] = std::move(*value);
        child = valueNode;
    }
    return std::optional<PlistValue>(std::in_place, std::move(dict));
}

std::optional<PlistValue> readValue(const pugi::xml_node& node, int depth, std::string& error) {
    // The root is at depth 1, so 64 nested levels pass and the 65th is refused.
    if (depth > kMaxDepth) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    const std::string name = node.name();
    if (name == "dict") return readDict(node, depth, error);
    if (name == "array") {
        PlistArray array;
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            auto value = readValue(child, depth + 1, error);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
        }
        return PlistValue(std::move(array));
    }
    // Text is taken untrimmed, as spaces in a string are content.
    if (name == "string" || name == "date") return PlistValue(std::string(node.text().get()));
    // Line breaks and indentation inside data are layout, so they are dropped; the text stays
    // encoded.
    if (name == "data") return PlistValue(withoutWhitespace(node.text().get()));
    if (name == "true") return PlistValue(true);
    if (name == "false") return PlistValue(false);
    if (name == "integer") {
        auto v = readInteger(trimmed(node.text().get()));
        if (!v) error = "bad integer \"" + std::string(node.text().get()) + "\"";
        if (!v) return std::nullopt;
        return PlistValue(*v);
    }
    if (name == "real") {
        auto v = readReal(trimmed(node.text().get()));
        if (!v) error = "bad real \"" + std::string(node.text().get()) + "\"";
        if (!v) return std::nullopt;
        return PlistValue(*v);
    }
    error = "unknown element <" + name + ">";
    return std::nullopt;
}

// Quotes need no escape because the result is only placed between tags, not in attributes.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            // A raw carriage return would be folded into a line feed by the reader.
            case '\r':
                out += "&#13;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string realText(double v) {
    // NaN does not equal itself, so the read-back test below could not recognise it.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buffer[32];
    // The shortest form that reads back to the same double.
    for (int precision = 6; precision <= 17; ++precision) {
        // 0.1 stops at 6 digits with "0.1", while 0.1 + 0.2 runs to 17 and gives
        // "0.30000000000000004"; 17 digits are enough for every double.
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, v);
        if (std::strtod(buffer, nullptr) == v) break;
    }
    return buffer;
}

void writeValue(const PlistValue& v, int depth, std::string& out) {
    std::string indent(static_cast<size_t>(depth), '\t');
    if (auto* s = std::get_if<std::string>(&v.value)) {
        out += indent + "<string>" + escaped(*s) + "</string>\n";
    } else if (auto* i = std::get_if<std::int64_t>(&v.value)) {
        out += indent + "<integer>" + std::to_string(*i) + "</integer>\n";
    } else if (auto* d = std::get_if<double>(&v.value)) {
        out += indent + "<real>" + realText(*d) + "</real>\n";
    } else if (auto* b = std::get_if<bool>(&v.value)) {
        out += indent + (*b ? "<true/>\n" : "<false/>\n");
    } else if (auto* a = std::get_if<PlistArray>(&v.value)) {
        if (a->empty()) {
            out += indent + "<array/>\n";
            return;
        }
        out += indent + "<array>\n";
        for (const auto& item : *a) writeValue(item, depth + 1, out);
        out += indent + "</array>\n";
    } else if (auto* dict = std::get_if<PlistDict>(&v.value)) {
        if (dict->empty()) {
            out += indent + "<dict/>\n";
            return;
        }
        out += indent + "<dict>\n";
        // The map iterates in key order, so the order of insertion does not show in the text.
        for (const auto& [key, item] : *dict) {
            out += indent + "\t<key>" + escaped(key) + "</key>\n";
            writeValue(item, depth + 1, out);
        }
        out += indent + "</dict>\n";
    }
}

}  // namespace

std::string PlistValue::asString() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&value)) return realText(*d);
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    return "";
}

std::int64_t PlistValue::asInt() const {
    if (auto* i = std::get_if<std::int64_t>(&value)) return *i;
    // The cast cuts toward zero, 2.9 to 2 and -2.9 to -2. Infinity and NaN have no integer form
    // and give 0.
    if (auto* d = std::get_if<double>(&value)) return std::isfinite(*d) ? static_cast<std::int64_t>(*d) : 0;
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    // Reads the leading number only: "12abc" gives 12 and "abc" gives 0.
    if (auto* s = std::get_if<std::string>(&value)) return std::strtoll(s->c_str(), nullptr, 10);
    return 0;
}

double PlistValue::asFloat() const {
    if (auto* d = std::get_if<double>(&value)) return *d;
    if (auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    if (auto* s = std::get_if<std::string>(&value)) return std::strtod(s->c_str(), nullptr);
    return 0.0;
}

bool PlistValue::asBool() const {
    if (auto* b = std::get_if<bool>(&value)) return *b;
    if (auto* i = std::get_if<std::int64_t>(&value)) return *i != 0;
    if (auto* d = std::get_if<double>(&value)) return *d != 0.0;
    // A text with a nonzero leading number counts as true, so "0.5" is true, while "TRUE" and "no"
    // are false.
    if (auto* s = std::get_if<std::string>(&value))
        return *s == "true" || *s == "YES" || *s == "yes" || std::strtod(s->c_str(), nullptr) != 0.0;
    return false;
}

const PlistArray& PlistValue::asArray() const {
    // Shared by all callers and kept until the program ends, so the returned reference stays
    // valid. For a real array the reference points into this value instead.
    static const PlistArray empty;
    auto* a = std::get_if<PlistArray>(&value);
    return a ? *a : empty;
}

const PlistDict& PlistValue::asDict() const {
    static const PlistDict empty;
    auto* d = std::get_if<PlistDict>(&value);
    return d ? *d : empty;
}

// The pointer leads into this dictionary and is good only while the entry exists.
const PlistValue* PlistValue::get(const std::string& key) const {
    auto* d = std::get_if<PlistDict>(&value);
    if (!d) return nullptr;
    auto it = d->find(key);
    return it == d->end() ? nullptr : &it->second;
}

std::optional<PlistValue> parsePlist(const std::string& xml) {
    pugi::xml_document doc;
    // parse_ws_pcdata_single keeps whitespace that is an element's only content, so a string
    // holding one blank is not read as empty. The encoding is fixed, so pugixml does not guess it.
    auto result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                                  pugi::encoding_utf8);
    if (!result) {
        logWarning("property list: %s at byte %td", result.description(), result.offset);
        return std::nullopt;
    }
    // The plist wrapper is optional: a root element of another name is itself read as the value.
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "plist") == 0) {
        // Only the first element inside the wrapper is used.
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        if (!root) {
            logWarning("property list: empty <plist>");
            return std::nullopt;
        }
    }
    std::string error;
    auto value = readValue(root, 1, error);
    if (!value) logWarning("property list: %s", error.c_str());
    return value;
}

std::string writePlist(const PlistValue& root) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    writeValue(root, 0, out);
    out += "</plist>\n";
    return out;
}

}  // namespace engine
