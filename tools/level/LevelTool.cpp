/*
 * Runs the layout tool's commands. run() matches the first argument against the command names,
 * parseOptions() sorts the remaining ones into file names and option values, and one handler per
 * command does the work with those. Most handlers share the same steps: numberOption() and
 * readLayout() report their own failures on the error stream, and seriesOptions() joins them for
 * the commands that deal repeatedly. Exit statuses hold one meaning throughout: 0 for success, 1
 * for input or output that failed, 2 for a wrong command line. A handler that takes several files
 * carries on after a bad one and remembers the 1.
 */
#include "LevelTool.h"

#include "LeftoverSolver.h"
#include "PreviewImage.h"
#include "board/MBoard.h"
#include "board/MLayout.h"
#include "board/MLayoutImport.h"
#include "board/MLayoutText.h"
#include "board/MStandaloneBoard.h"
#include "common/Random.h"
#include "engine/BoundedFile.h"
#include "engine/JsonText.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

// A readable layout's text: its grid may hold at most 4M cells, so no real one comes near.
constexpr size_t kMaxSourceBytes = 16u << 20;

// The file, when it is a regular file of at most maxBytes: a folder, a device or a pipe is
// refused at once, and so is anything larger, before a byte of it is read.
bool readFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error) {
    return lx::BoundedFile::readText(path, maxBytes, bytes, error);
}

// A layout file's bytes; why says what stopped the reading, a file too large by the number of
// tiles it would hold.
bool readLayoutFile(const std::string& path, std::string& bytes, std::string& why) {
    std::string error;
    if (readFile(path, MLayout::kMaxFileBytes, bytes, error)) {
        return true;
    }
    // The read has already failed here; the file is looked at again just to choose the message.
    // status is tested too, because file_size() returns the largest possible number when it fails,
    // which would otherwise pass for a file that is too large.
    std::error_code status;
    const bool regular = std::filesystem::is_regular_file(path, status);
    const auto size = regular ? std::filesystem::file_size(path, status) : 0;
    if (regular && !status && size > MLayout::kMaxFileBytes) {
        // Whole records after the header; the integer division drops a partial record at the end.
        why = "holds " + std::to_string((size - MLayout::kHeaderSize) / MLayout::kRecordSize) +
              " tiles, more than the " + std::to_string(MLayout::kMaxTiles) + " a layout may have";
    } else {
        why = "cannot read the file (" + error + ")";
    }
    return false;
}

// A command listed here is also named twice in run(), once where it is dispatched and once in the
// test for unknown commands, so a new command has to be added in all three places.
const char* kUsage =
    "usage: lumarix-level <command> ...   (--help: this text)\n"
    "  check FILE.umm...                       validate layout files\n"
    "  build SRC.txt -o FILE.umm               compile a readable layout\n"
    "  deal FILE.umm [--seed N] [--count K]    deal and print tiles and a solution (JSON lines)\n"
    "  play FILE.umm [--seed N] [--count K]    play whole games headless (JSON lines)\n"
    "  stats FILE.umm [--seed N] [--count K]   deal statistics (one JSON line)\n"
    "  preview FILE.umm -o FILE.png [--scale S] draw the layout's miniature\n"
    "  import FILE... [-o DIR]                 KMahjongg .layout and GNOME Mahjongg .map files to .umm\n";

// Plays the dealt pairs on the play copy, then asks whether the left-overs can still be taken.
bool leftoversClearable(MStandaloneBoard& board, const MDealResult& result) {
    // An odd board's lone tile also carries match id -1, so the id alone does not mark a
    // left-over; the lone tile is told apart by its own id.
    std::vector<int> leftovers;
    for (const MTileState& tile : board.tiles()) {
        if (tile.matchId == -1 && tile.id != result.loneTile) {
            leftovers.push_back(tile.id);
        }
    }
    // The solver starts from a board without the dealt pairs, so they come off first, in the order
    // of the deal. This changes the board: the caller must load it again before another deal.
    for (const auto& [a, b] : result.pairs) {
        board.board().destroyTileByID(a, false);
        board.board().destroyTileByID(b, false);
    }
    return LeftoverSolver::clearable(board.board(), leftovers);
}

}  // namespace

// Returns 2 so that a script can tell a wrong command line from a 1, which means the command ran
// and failed.
int LevelTool::usage() {
    err_ << kUsage;
    return 2;
}

// Each dispatch test joins the command's name with parseOptions(), so the options are parsed once,
// with the list that command accepts. If parsing fails, no later name matches and control falls
// through to the usage text at the end.
int LevelTool::run(const std::vector<std::string>& args) {
    if (args.empty()) {
        return usage();
    }
    // Asked for, the usage is the answer: on the standard output, and a success.
    if (std::find(args.begin(), args.end(), "--help") != args.end() ||
        std::find(args.begin(), args.end(), "-h") != args.end() || args[0] == "help") {
        // The two flags count anywhere, even in the place of an option's value: "build a.txt -o
        // -h" prints the help and writes nothing. The bare word help counts only as the first
        // argument, so a file may have that name.
        out_ << kUsage;
        return 0;
    }
    const std::string& command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    Options options;
    if (command == "check" && parseOptions(rest, {}, options)) {
        return check(options);
    }
    if (command == "build" && parseOptions(rest, {"-o"}, options)) {
        return build(options);
    }
    if (command == "deal" && parseOptions(rest, {"--seed", "--count"}, options)) {
        return deal(options);
    }
    if (command == "play" && parseOptions(rest, {"--seed", "--count"}, options)) {
        return play(options);
    }
    if (command == "stats" && parseOptions(rest, {"--seed", "--count"}, options)) {
        return stats(options);
    }
    if (command == "preview" && parseOptions(rest, {"-o", "--scale"}, options)) {
        return preview(options);
    }
    if (command == "import" && parseOptions(rest, {"-o"}, options)) {
        return importLayouts(options);
    }
    // A known command arrives here only when parseOptions() has already said what is wrong with
    // its options, so just a name that matches nothing gets this message. Both cases end with the
    // usage and status 2.
    if (command != "check" && command != "build" && command != "deal" && command != "play" && command != "stats" &&
        command != "preview" && command != "import") {
        err_ << "lumarix-level: unknown command \"" << command << "\"\n";
    }
    return usage();
}

// Files and options may come in any order. On failure the options may be half filled, so the
// caller must not use them.
bool LevelTool::parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& known,
                             Options& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A single "-" is too short to be an option and is taken as a file name.
        if (arg.size() > 1 && arg[0] == '-') {
            if (std::find(known.begin(), known.end(), arg) == known.end()) {
                err_ << "lumarix-level: unknown option " << arg << "\n";
                return false;
            }
            if (i + 1 >= args.size()) {
                err_ << "lumarix-level: option " << arg << " needs a value\n";
                return false;
            }
            // The next argument is taken as it stands, even with a leading dash, so "--seed -5"
            // gives -5. The increment keeps the loop from reading the value again as a file. An
            // option given twice keeps its last value.
            options.values[arg] = args[++i];
        } else {
            options.files.push_back(arg);
        }
    }
    return true;
}

// Without the option, value becomes the fallback, which is not checked against low and high. With
// it, false means the problem has been reported and value must not be used.
bool LevelTool::numberOption(const Options& options, const std::string& name, long long fallback, long long low,
                             long long high, long long& value) {
    auto found = options.values.find(name);
    if (found == options.values.end()) {
        value = fallback;
        return true;
    }
    std::istringstream in(found->second);
    // The number must use up the whole text: "12x" and "1.5" both stop before the end and are
    // refused, and so is a number too large for long long, since the extraction itself fails.
    if (!(in >> value) || !in.eof() || value < low || value > high) {
        err_ << "lumarix-level: " << name << " wants a whole number from " << low << " to " << high << ", not \""
             << found->second << "\"\n";
        return false;
    }
    return true;
}

bool LevelTool::readLayout(const std::string& path, MLayout& layout) {
    std::string bytes;
    if (std::string why; !readLayoutFile(path, bytes, why)) {
        err_ << path << ": " << why << "\n";
        return false;
    }
    std::string error;
    if (!layout.load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error)) {
        err_ << path << ": invalid layout: " << error << "\n";
        return false;
    }
    return true;
}

// Returns 2 when there is not exactly one file, 1 when a value or the layout is bad, and 0 when
// all three results are filled in.
int LevelTool::seriesOptions(const Options& options, long long defaultCount, long long& seed, long long& count,
                             MLayout& layout) {
    if (options.files.size() != 1) {
        return usage();
    }
    // The chain stops at the first failure, so one message is printed and the layout is not read
    // after a bad number. The limits also keep seed + k from overflowing in the callers' loops:
    // 2^62 plus a hundred million is still well below 2^63.
    bool good =
        numberOption(options, "--seed", static_cast<long long>(std::time(nullptr)), -(1LL << 62), 1LL << 62, seed) &&
        numberOption(options, "--count", defaultCount, 1, 100000000, count) && readLayout(options.files[0], layout);
    return good ? 0 : 1;
}

// Collects problems per file instead of stopping at the first bad one. Verdicts, the INVALID lines
// included, are this command's result and go to the output stream.
int LevelTool::check(const Options& options) {
    if (options.files.empty()) {
        return usage();
    }
    int status = 0;
    for (const std::string& path : options.files) {
        std::string bytes;
        MLayout layout;
        std::vector<std::string> problems;
        std::string error;
        if (std::string why; !readLayoutFile(path, bytes, why)) {
            problems.push_back(why);
        } else if (!layout.read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error)) {
            problems.push_back(error);
        } else {
            // read() has accepted the bytes, so the layout can now be asked for its full list of
            // problems, and one run shows them all.
            problems = layout.problems();
        }
        // Tried only on a layout with no other problem, so a file that could not be read is not
        // also reported as one that cannot be dealt.
        if (problems.empty() && !MLayoutImport::deals(layout)) {
            problems.emplace_back(MLayoutImport::kCannotDeal);
        }
        if (problems.empty()) {
            reportGood(path, layout);
            out_ << "\n";
            continue;
        }
        status = 1;
        out_ << path << ": INVALID";
        for (size_t i = 0; i < problems.size(); ++i) {
            out_ << (i == 0 ? " " : "; ") << problems[i];
        }
        out_ << "\n";
    }
    return status;
}

// Leaves the line open: check() ends it at once, while importLayouts() first adds the name and the
// source file.
void LevelTool::reportGood(const std::string& path, const MLayout& layout) {
    out_ << path << ": OK tiles=" << layout.records.size() << " W=" << layout.width << " H=" << layout.height
         << " L=" << layout.layers << " target=" << layout.targetTime;
}

bool LevelTool::writeLayout(const std::string& path, const MLayout& layout) {
    std::vector<uint8_t> bytes = layout.toBytes();
    std::string why;
    if (!lx::BoundedFile::write(path, bytes.data(), bytes.size(), why)) {
        err_ << "lumarix-level: " << why << "\n";
        return false;
    }
    return true;
}

// Here -o names a folder, not a file, and defaults to the current one. A source file may yield
// several layouts; each one succeeds or fails by itself, and one failure makes the final status 1.
int LevelTool::importLayouts(const Options& options) {
    if (options.files.empty()) {
        return usage();
    }
    auto folder = options.values.find("-o");
    const std::filesystem::path target = folder == options.values.end() ? "." : folder->second;
    std::error_code made;
    std::filesystem::create_directories(target, made);
    // What counts is whether the folder is there afterwards, so one that existed before is as good
    // as a new one.
    if (!std::filesystem::is_directory(target)) {
        err_ << target.string() << ": cannot make the folder\n";
        return 1;
    }
    int status = 0;
    std::set<std::string> written;  // two layouts of one name in one run keep apart
    for (const std::string& path : options.files) {
        for (const MImportedLayout& entry : MLayoutImport::importFile(path)) {
            if (!entry.ok) {
                err_ << path;
                // A line of 0 means the problem has no place in the file; a column is printed only
                // after a line, giving path:line:column.
                if (entry.error.line > 0) {
                    err_ << ":" << entry.error.line;
                    if (entry.error.column > 0) {
                        err_ << ":" << entry.error.column;
                    }
                }
                err_ << ": \"" << entry.name << "\": " << entry.error.reason << "\n";
                status = 1;
                continue;
            }
            std::string stem = MLayoutImport::fileStem(entry.name);
            // With three entries whose stem is Cat, the files become "Cat.umm", "Cat 2.umm" and
            // "Cat 3.umm". The stem is built afresh each time so that the numbers do not pile up
            // as "Cat 2 3".
            for (int n = 2; written.count(stem) != 0; ++n) {
                stem = MLayoutImport::fileStem(entry.name) + " " + std::to_string(n);
            }
            // Reserved before the write, so a name stays taken even if writing its file fails.
            written.insert(stem);
            const std::string output = (target / (stem + ".umm")).string();
            if (!writeLayout(output, entry.layout)) {
                status = 1;
                continue;
            }
            reportGood(output, entry.layout);
            out_ << " name=" << lx::jsonQuoted(entry.name) << " from " << path << "\n";
        }
    }
    return status;
}

int LevelTool::build(const Options& options) {
    auto output = options.values.find("-o");
    if (options.files.size() != 1 || output == options.values.end()) {
        return usage();
    }
    const std::string& source = options.files[0];
    std::string text;
    if (std::string why; !readFile(source, kMaxSourceBytes, text, why)) {
        err_ << source << ": cannot read the file (" << why << ")\n";
        return 1;
    }
    MLayout layout;
    MLayoutTextError error;
    // Nothing is written until the source has compiled, so a mistake in it leaves an earlier
    // output file as it was.
    if (!MLayoutText::compile(text, layout, error)) {
        err_ << source << ":" << error.line;
        if (error.column > 0) {
            err_ << ":" << error.column;
        }
        err_ << ": " << error.reason << "\n";
        return 1;
    }
    return writeLayout(output->second, layout) ? 0 : 1;
}

int LevelTool::deal(const Options& options) {
    long long seed = 0;
    long long count = 0;
    MLayout layout;
    if (int status = seriesOptions(options, 1, seed, count, layout); status != 0) {
        return status;
    }
    for (long long k = 0; k < count; ++k) {
        // Each deal has its own generator, so any of them can be repeated alone: "--seed 7 --count
        // 3" prints seeds 7, 8 and 9, and "--seed 8" gives the second again.
        Random random(static_cast<long>(seed + k));
        MStandaloneBoard board;
        MDealResult result = board.deal(layout, random);
        out_ << "{\"file\": " << lx::jsonQuoted(options.files[0]) << ", \"seed\": " << seed + k
             << ", \"restarts\": " << result.restarts << ", \"tiles\": [";
        for (MTileState& tile : board.tiles()) {
            // dealtFace() is handed the generator the deal has already advanced, so the faces for
            // a seed may depend on the order of this loop.
            int face = board.board().dealtFace(tile, result, random);
            // The comma is left out for id 0, which relies on that tile being the first in the
            // list.
            out_ << (tile.id == 0 ? "" : ", ") << "{\"id\": " << tile.id << ", \"x\": " << tile.x
                 << ", \"y\": " << tile.y << ", \"z\": " << tile.z << ", \"matchId\": " << tile.matchId
                 << ", \"face\": " << face << "}";
        }
        out_ << "], \"solution\": [";
        for (size_t i = 0; i < result.pairs.size(); ++i) {
            out_ << (i == 0 ? "" : ", ") << "[" << result.pairs[i].first << ", " << result.pairs[i].second << "]";
        }
        out_ << "]}\n";
    }
    return 0;
}

int LevelTool::stats(const Options& options) {
    long long seed = 0;
    long long count = 0;
    MLayout layout;
    if (int status = seriesOptions(options, 1000, seed, count, layout); status != 0) {
        return status;
    }
    long long fullDeals = 0;
    long long leftovers = 0;
    long long unclearable = 0;
    long long restarts = 0;
    long long givenUp = 0;
    double micros = 0;
    // One board serves all rounds. It is loaded anew before each shuffle, which also undoes the
    // removals made by leftoversClearable().
    MStandaloneBoard board;
    for (long long k = 0; k < count; ++k) {
        // The same draws as deal(), with only the deal itself timed, as at a level start.
        Random random(static_cast<long>(seed + k));
        std::vector<int> matchIds = MBoard::makeMatchIds(random);
        board.load(layout);
        auto start = std::chrono::steady_clock::now();
        MDealResult result = board.board().shuffle(matchIds, random);
        micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        // An odd board's lone tile is part of a complete deal, not a left-over.
        long long left = std::count_if(board.tiles().begin(), board.tiles().end(), [&result](const MTileState& t) {
            return t.matchId == -1 && t.id != result.loneTile;
        });
        fullDeals += left == 0 ? 1 : 0;
        leftovers += left;
        restarts += result.restarts;
        givenUp += result.gaveUp ? 1 : 0;
        // Must follow the counting above, because it takes the dealt pairs off the board. A deal
        // with no left-overs skips the costly search.
        if (left > 0 && !leftoversClearable(board, result)) {
            ++unclearable;
        }
    }
    // The count is at least 1, so the divisions are sound, and a double keeps the shares from
    // being cut to whole numbers: 250 full deals in 1000 give 0.25.
    double n = static_cast<double>(count);
    out_ << std::setprecision(6) << "{\"file\": " << lx::jsonQuoted(options.files[0]) << ", \"deals\": " << count
         << ", \"tiles\": " << layout.records.size() << ", \"fullDealShare\": " << fullDeals / n
         << ", \"meanLeftovers\": " << leftovers / n << ", \"unclearableShare\": " << unclearable / n
         << ", \"meanRestarts\": " << restarts / n << ", \"givenUpShare\": " << givenUp / n
         << ", \"meanDealMicros\": " << micros / n << "}\n";
    return 0;
}

int LevelTool::preview(const Options& options) {
    auto output = options.values.find("-o");
    if (options.files.size() != 1 || output == options.values.end()) {
        return usage();
    }
    float scale = 0.25f;
    auto scaleText = options.values.find("--scale");
    if (scaleText != options.values.end()) {
        std::istringstream in(scaleText->second);
        if (!(in >> scale) || !in.eof() || scale < 0.01f || scale > 4.0f) {
            err_ << "lumarix-level: --scale wants a number from 0.01 to 4, not \"" << scaleText->second << "\"\n";
            return 1;
        }
    }
    MLayout layout;
    if (!readLayout(options.files[0], layout)) {
        return 1;
    }
    PreviewImage image;
    const float drawn = image.render(layout, scale);
    // A smaller picture than asked for is only a notice; the command still writes the file and
    // returns 0.
    if (drawn < scale) {
        err_ << "lumarix-level: the preview is drawn at scale " << drawn << " to stay within " << PreviewImage::kMaxSide
             << " pixels a side\n";
    }
    std::string error;
    if (!image.writePng(output->second, &error)) {
        err_ << "lumarix-level: " << error << "\n";
        return 1;
    }
    return 0;
}
