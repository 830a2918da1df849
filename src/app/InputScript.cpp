/*
 * Turns script text into a list of timed events. A table gives the kind of each command and the
 * arguments it takes, so parse() reads them all with the same code. A running clock, moved by "at"
 * and "wait", stamps the events. load() fetches the text through BoundedFile and hands it to
 * parse(); the first bad line ends the reading, and the events before it are dropped.
 */
#include "app/InputScript.h"

#include "engine/BoundedFile.h"

#include <cmath>
#include <map>
#include <sstream>

namespace lx {

namespace {

using Kind = ScriptEvent::Kind;

// The arguments are read in this order: the numbers, then the word. `numbers` must not exceed 2,
// the size of the array parse() reads them into.
struct CommandShape {
    Kind kind;
    bool windowPixels;
    int numbers;  // how many numeric arguments follow
    bool word;    // one word argument follows
};

const std::map<std::string, CommandShape>& commands() {
    static const std::map<std::string, CommandShape> table = {
        {"tap", {Kind::Tap, false, 2, false}},
        {"tapw", {Kind::Tap, true, 2, false}},
        {"press", {Kind::Press, false, 2, false}},
        {"pressw", {Kind::Press, true, 2, false}},
        {"move", {Kind::Move, false, 2, false}},
        {"movew", {Kind::Move, true, 2, false}},
        {"release", {Kind::Release, false, 2, false}},
        {"releasew", {Kind::Release, true, 2, false}},
        {"hover", {Kind::Hover, false, 2, false}},
        {"hoverw", {Kind::Hover, true, 2, false}},
        {"wheel", {Kind::Wheel, false, 1, false}},
        {"key", {Kind::Key, false, 0, true}},
        {"screenshot", {Kind::Screenshot, false, 0, true}},
        {"dump", {Kind::Dump, false, 0, true}},
        {"background", {Kind::Background, false, 0, false}},
        {"foreground", {Kind::Foreground, false, 0, false}},
        {"resize", {Kind::Resize, true, 2, false}},
        {"drop", {Kind::Drop, false, 0, true}},
        {"quit", {Kind::Quit, false, 0, false}},
    };
    return table;
}

// Accepts the next word only when the whole of it is a finite number: "1.5s" fails because stod
// uses 3 of its 4 characters, and "nan" fails the isfinite test. On failure `value` may already be
// overwritten.
bool readNumber(std::istringstream& in, double& value) {
    std::string word;
    if (!(in >> word)) {
        return false;
    }
    try {
        size_t used = 0;
        value = std::stod(word, &used);
        return used == word.size() && std::isfinite(value);
    } catch (...) {
        // stod throws for a word that is no number or is out of range; both count as a bad
        // argument.
        return false;
    }
}

}  // namespace

std::optional<std::vector<ScriptEvent>> InputScript::parse(const std::string& text, std::string& error) {
    std::vector<ScriptEvent> events;
    std::istringstream lines(text);
    std::string raw;
    double now = 0.0;
    for (int number = 1; std::getline(lines, raw); ++number) {
        // Without a '#', find() gives npos and the whole line is kept. The cut comes before the
        // words are split, so a file name cannot contain '#'.
        const std::string content = raw.substr(0, raw.find('#'));
        std::istringstream in(content);
        std::string word;
        if (!(in >> word)) {
            continue;
        }
        auto fail = [&](const std::string& message) {
            error = std::to_string(number) + ": " + message;
            return std::nullopt;
        };
        if (word == "at" || word == "wait") {
            double seconds = 0.0;
            if (!readNumber(in, seconds) || seconds < 0.0) {
                return fail("'" + word + "' wants a number of seconds >= 0");
            }
            // After "at 2", the line "wait 0.5 tap 10 20" puts the tap at 2.5 s. Refusing an
            // earlier "at" keeps the events in time order without a sort.
            if (word == "at" && seconds < now) {
                return fail("time " + std::to_string(seconds) + " s is before the previous event");
            }
            now = word == "at" ? seconds : now + seconds;
            if (!(in >> word)) {
                continue;  // a bare time only moves the clock
            }
        }
        const auto found = commands().find(word);
        if (found == commands().end()) {
            return fail("unknown command '" + word + "'");
        }
        const CommandShape& shape = found->second;
        ScriptEvent event;
        event.time = now;
        event.kind = shape.kind;
        event.windowPixels = shape.windowPixels;
        event.line = number;
        double values[2] = {0.0, 0.0};
        for (int k = 0; k < shape.numbers; ++k) {
            if (!readNumber(in, values[k])) {
                return fail("'" + word + "' wants " + std::to_string(shape.numbers) + " number(s)");
            }
        }
        // The wheel's one number is a vertical scroll, so it goes to y.
        event.x = shape.kind == Kind::Wheel ? 0.0f : static_cast<float>(values[0]);
        event.y = static_cast<float>(shape.kind == Kind::Wheel ? values[0] : values[1]);
        // The word ends at white space, so "drop my file" takes "my" as its text and is then
        // refused for the extra "file".
        if (shape.word && !(in >> event.text)) {
            return fail("'" + word + "' wants a name");
        }
        std::string extra;
        if (in >> extra) {
            return fail("unexpected '" + extra + "' after '" + word + "'");
        }
        events.push_back(event);
    }
    return events;
}

std::optional<std::vector<ScriptEvent>> InputScript::load(const std::string& path, std::string& error) {
    // Only a regular file, opened without waiting: a folder reads as empty, and a pipe would
    // hold the start.
    std::string text;
    std::vector<uint8_t> bytes;
    switch (BoundedFile::read(path, kMaxFileBytes, bytes, error)) {
        case BoundedFile::ReadResult::Missing:
            error = path + ": cannot be read";
            return std::nullopt;
        case BoundedFile::ReadResult::Refused:
            return std::nullopt;
        case BoundedFile::ReadResult::Read:
            break;
    }
    text.assign(bytes.begin(), bytes.end());
    auto events = parse(text, error);
    if (!events) {
        // parse() begins its message with the line number, so the result reads "path:12: message".
        error = path + ":" + error;
    }
    return events;
}

}  // namespace lx
