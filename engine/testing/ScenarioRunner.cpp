/*
 * Runs a text scenario, one command per line, against the program behind ScenarioHost. runText()
 * splits and checks every line before it launches the host, so a typo in the last line is reported
 * without a run. It then hands the commands to execute(), which acts through driver_ and host_ and
 * returns "" or the reason for a failure; the first failure ends the run. execute() relies on
 * check(): it indexes arguments and converts numbers without testing them again.
 */
#include "engine/testing/ScenarioRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/svc/Clock.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/SettingsStore.h"
#include "engine/testing/TagPath.h"

namespace engine::testing {

namespace {

// The keys a scenario may press, by the name it uses.
const std::map<std::string, KeyCode>& namedKeys() {
    static const std::map<std::string, KeyCode> keys = {{"back", KeyCode::Back}, {"enter", KeyCode::Enter},
                                                        {"left", KeyCode::Left}, {"right", KeyCode::Right},
                                                        {"up", KeyCode::Up},     {"down", KeyCode::Down}};
    return keys;
}

using Command = ScenarioRunner::Command;

// Splits on spaces; double quotes group an argument (and are removed).
bool tokenize(const std::string& line, std::vector<std::string>& out) {
    std::string current;
    // `any` tells an empty argument from none: "" in quotes yields an empty token, while a run of
    // spaces yields nothing.
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            // Quotes may open in mid-word, so a"b c"d is the one argument ab cd. There is no
            // escape, so an argument cannot contain a double quote.
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) out.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) out.push_back(current);
    return !quoted;
}

bool isNumber(const std::string& s) {
    double v = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be consumed, so 12abc fails, as does an empty string. from_chars also
    // accepts inf and nan, which isfinite() turns away.
    return error == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

double number(const std::string& s) {
    // Expects text that passed isNumber(); anything unparsable would read as 0.
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Frames are simulated one by one: a week of them is the most a scenario may ask for.
constexpr double kMaxFrameSeconds = 7 * 24 * 3600;

// Seconds is for commands that simulate frames and is bounded; Number is any finite value,
// negative ones included. Word is a single token, so a query with spaces must be quoted.
enum class Arg { Number, Seconds, Path, Text, Date, Word };

// Argument kinds per command; Text takes the rest of the line.
const std::map<std::string, std::vector<Arg>>& grammar() {
    // Each name needs a branch in execute(): one without it would pass check() and then succeed
    // without doing anything. Text works only as the last kind.
    static const std::map<std::string, std::vector<Arg>> table = {
        {"wait", {Arg::Seconds}},
        {"tap", {Arg::Number, Arg::Number}},
        {"tap-node", {Arg::Path}},
        {"drag", {Arg::Number, Arg::Number, Arg::Number, Arg::Number, Arg::Seconds}},
        {"key", {Arg::Word}},
        {"type", {Arg::Text}},
        {"set-clock", {Arg::Date}},
        {"advance-clock", {Arg::Number}},
        {"background", {}},
        {"foreground", {}},
        {"restart", {}},
        {"expect-scene", {Arg::Text}},
        {"expect-node", {Arg::Path}},
        {"expect-no-node", {Arg::Path}},
        {"expect-label", {Arg::Path, Arg::Text}},
        {"expect-setting", {Arg::Word, Arg::Text}},
        {"expect-sql", {Arg::Word, Arg::Text}},
        {"screenshot", {Arg::Text}},
        {"dump-tree", {Arg::Text}},
    };
    return table;
}

// "" when the line is a valid command.
std::string check(Command& command) {
    auto it = grammar().find(command.name);
    if (it == grammar().end()) return "unknown command '" + command.name + "'";
    const std::vector<Arg>& kinds = it->second;
    bool restIsText = !kinds.empty() && kinds.back() == Arg::Text;
    // Rewrites the command in place. With two kinds, expect-label 10000/3 Level 3 arrives as three
    // arguments and leaves as 10000/3 and "Level 3". Unquoted runs of spaces shrink to one, so
    // text that needs them must be quoted.
    if (restIsText && command.args.size() >= kinds.size()) {
        // The rest of the line is one text.
        std::string text = command.args[kinds.size() - 1];
        for (size_t i = kinds.size(); i < command.args.size(); ++i) text += " " + command.args[i];
        command.args.resize(kinds.size());
        command.args.back() = text;
    }
    if (command.args.size() != kinds.size())
        return command.name + " takes " + std::to_string(kinds.size()) + " argument(s)";
    for (size_t i = 0; i < kinds.size(); ++i) {
        const std::string& a = command.args[i];
        switch (kinds[i]) {
            case Arg::Number:
                if (!isNumber(a)) return "'" + a + "' is not a number";
                break;
            case Arg::Seconds:
                // A week is 36,288,000 frames, which still fits the int that Driver::advance()
                // casts to.
                if (!isNumber(a) || number(a) < 0 || number(a) > kMaxFrameSeconds)
                    return "'" + a + "' is not a duration from 0 to a week in seconds";
                break;
            case Arg::Path:
                // Drops the leading "/" just as Driver::findAll() does, so both parse the same
                // string.
                if (!TagPath::parse(a.starts_with("/") ? a.substr(1) : a)) return "bad tag path '" + a + "'";
                break;
            case Arg::Date:
                if (!Clock::parseLocal(a)) return "bad date '" + a + "' (YYYY-MM-DD HH:MM:SS)";
                break;
            case Arg::Word:
                if (command.name == "key" && !namedKeys().count(a)) return "unknown key '" + a + "'";
                break;
            case Arg::Text:
                break;
        }
    }
    return "";
}

std::string settingText(const std::string& key, const std::string& expected) {
    SettingsStore& store = SettingsStore::instance();
    // The scenario does not say which type a setting has, so the text, integer and boolean
    // readings are tried in turn and one match is enough. A key never written therefore matches
    // "", 0 and false.
    std::string text = store.getStringForKey(key);
    if (text == expected) return "";
    if (isNumber(expected) && store.getIntegerForKey(key) == static_cast<int>(number(expected))) return "";
    if (expected == "true" && store.getBoolForKey(key)) return "";
    if (expected == "false" && !store.getBoolForKey(key)) return "";
    return "setting " + key + " is '" + (text.empty() ? std::to_string(store.getIntegerForKey(key)) : text) +
           "'";
}

}  // namespace

int ScenarioRunner::runFile(const std::string& path, std::ostream& out) {
    // A command-line path: relative to the working folder, not to the resource search paths.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        out << "scenario: cannot read " << path << "\n";
        return kBadScenario;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return runText(text.str(), out);
}

int ScenarioRunner::runText(const std::string& text, std::ostream& out) {
    std::vector<Command> commands;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The file is read in binary mode, so CRLF line ends keep their \r, which would otherwise
        // stick to the last argument.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        // Only a # that comes first on the line starts a comment; later ones belong to the
        // arguments. Skipped lines still count, so reported numbers match the text.
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> tokens;
        if (!tokenize(line, tokens)) {
            out << "line " << number << ": unbalanced quotes\n";
            return kBadScenario;
        }
        // tokens[0] exists, because blank lines were skipped and the quotes are balanced.
        Command command{number, tokens[0], {tokens.begin() + 1, tokens.end()}};
        std::string problem = check(command);
        if (!problem.empty()) {
            out << "line " << number << ": " << problem << "\n";
            return kBadScenario;
        }
        commands.push_back(std::move(command));
    }
    // With no commands at all the program is still launched and shut down, and the result is
    // kAllHeld.
    if (!host_.launch()) {
        out << "scenario: the program did not launch\n";
        return kExpectationFailed;
    }
    int result = kAllHeld;
    for (const Command& command : commands) {
        std::string failure = execute(command);
        if (!failure.empty()) {
            out << "line " << command.line << ": " << command.name;
            for (const std::string& a : command.args) out << " " << a;
            out << ": " << failure << "\n";
            result = kExpectationFailed;
            break;
        }
    }
    // Also reached after a restart whose launch failed, so a host must bear shutdown() twice in a
    // row.
    host_.shutdown();
    Director::instance().reset();
    return result;
}

std::string ScenarioRunner::execute(const Command& c) {
    const auto& a = c.args;
    auto num = [&a](size_t i) { return number(a[i]); };
    // Reads arguments i and i + 1, so drag takes its points from 0 and 2 and its duration from 4.
    auto point = [&num](size_t i) {
        return Vec2(static_cast<float>(num(i)), static_cast<float>(num(i + 1)));
    };
    if (c.name == "wait") {
        driver_.advance(num(0));
    } else if (c.name == "tap") {
        driver_.tap(point(0));
    } else if (c.name == "tap-node") {
        if (!driver_.tapNode(a[0])) return "no such node";
    } else if (c.name == "drag") {
        driver_.drag(point(0), point(2), num(4));
    } else if (c.name == "key") {
        // at() finds the key because check() looked it up in the same map.
        driver_.key(namedKeys().at(a[0]));
    } else if (c.name == "type") {
        if (!driver_.type(a[0])) return "no text box has the focus";
    } else if (c.name == "set-clock") {
        driver_.setClock(a[0]);
    } else if (c.name == "advance-clock") {
        driver_.advanceClock(num(0));
    } else if (c.name == "background") {
        // The hook is called directly and no frame runs; a scenario that needs the scene to react
        // must wait afterwards.
        host_.application().onEnteredBackground();
    } else if (c.name == "foreground") {
        host_.application().onWillEnterForeground();
    } else if (c.name == "restart") {
        // Same order as the end of runText(): the old program ends before the Director is reset,
        // and only then does the new one start.
        host_.shutdown();
        Director::instance().reset();
        if (!host_.launch()) return "the program did not launch again";
    } else if (c.name == "expect-scene") {
        // Expectations look at the present state and run no frames, so a scene change needs a wait
        // before it. Either type name may match.
        std::string scene = driver_.runningSceneType(), layer = driver_.mainLayerType();
        if (a[0] != scene && a[0] != layer)
            return "running scene is " + scene + " (main layer " + layer + ")";
    } else if (c.name == "expect-node") {
        if (!driver_.find(a[0])) return "no such node";
    } else if (c.name == "expect-no-node") {
        // find() also gives null for a malformed path, which would pass as an absent node had
        // check() not refused it earlier.
        if (driver_.find(a[0])) return "the node exists";
    } else if (c.name == "expect-label") {
        std::optional<NodeInfo> node = driver_.info(a[0]);
        if (!node) return "no such node";
        if (!node->text) return "the node shows no text";
        if (*node->text != a[1]) return "text is '" + *node->text + "'";
    } else if (c.name == "expect-setting") {
        return settingText(a[0], a[1]);
    } else if (c.name == "expect-sql") {
        std::optional<std::string> value = host_.querySql(a[0]);
        if (!value) return "the query failed or gave no row";
        // Compared as text, so 1.0 does not match 1. An empty value differs from no row, which is
        // reported above.
        if (*value != a[1]) return "query gave '" + *value + "'";
    } else if (c.name == "screenshot") {
        if (!driver_.screenshot(a[0])) return "cannot write the screenshot";
    } else if (c.name == "dump-tree") {
        // Label texts may hold broken UTF-8; replace it rather than fail the dump.
        std::string json = driver_.dumpTree().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!FileUtils::instance().writeStringToFile(json + "\n", a[0])) return "cannot write the tree";
    }
    return "";
}

}  // namespace engine::testing
