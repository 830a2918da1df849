#include "board/MLayoutFolder.h"

#include "board/MLayout.h"
#include "board/MLayoutImport.h"
#include "common/LevelId.h"
#include "engine/BoundedFile.h"
#include "engine/FileUtils.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Listeners {
    std::map<int, std::function<void()>> byId;
    int nextId = 1;
};

Listeners& listeners() {
    static Listeners all;
    return all;
}

std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The bytes, synced, in a temporary file of folder, so that a layout only ever appears whole
// under its name; "" (and error said) when it cannot be made.
std::string writeTemporary(const fs::path& folder, const std::vector<uint8_t>& bytes, std::string& error) {
    std::string path = (folder / (std::string(MLayoutFolder::kTemporaryPrefix) + "XXXXXX")).string();
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot make a file in " + folder.string() + " (" + std::strerror(errno) + ")";
        return "";
    }
    const bool written = lx::BoundedFile::writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
        error = "cannot write " + path + " (" + std::strerror(savedErrno) + ")";
        return "";
    }
    return path;
}

// Writes bytes into a new file of folder named after stem, numbered when the name is taken. The
// bytes are written whole under a temporary name first (a program killed in the middle leaves
// no half layout to be listed as a damaged one), then linked to the first free name: a link is
// made only where none stands, so nothing already there is ever replaced.
bool writeNew(const fs::path& folder, const std::string& stem, const std::vector<uint8_t>& bytes, std::string& name,
              std::string& error) {
    const std::string temporary = writeTemporary(folder, bytes, error);
    if (temporary.empty()) {
        return false;
    }
    bool linked = false;
    bool failed = false;
    for (int number = 1; number <= MLayoutFolder::kMaxNameNumber && !linked && !failed; ++number) {
        name = (number == 1 ? stem : stem + " " + std::to_string(number)) + LevelId::kLayoutEnding;
        const std::string path = (folder / name).string();
        linked = ::link(temporary.c_str(), path.c_str()) == 0;
        failed = !linked && errno != EEXIST;
        if (failed) {
            error = "cannot make " + path + " (" + std::strerror(errno) + ")";
        }
    }
    ::unlink(temporary.c_str());
    if (!linked && !failed) {
        error = "the folder already holds " + std::to_string(MLayoutFolder::kMaxNameNumber) + " layouts named " + stem;
    }
    return linked;
}

// A layout to write: the name it goes by and its file's bytes.
using NamedBytes = std::pair<std::string, std::vector<uint8_t>>;

// The layouts a file holds, ready to write: a ".umm" that reads, passes the checks and deals as
// it is, byte for byte (its digest, and so its results, stay its own), every importable layout
// of a peer's file converted; refusal says why the first one left out was.
std::vector<NamedBytes> layoutsOf(const fs::path& source, std::string& refusal) {
    const std::string ending = lowerCase(source.extension().string());
    const bool ours = ending == LevelId::kLayoutEnding;
    if (!ours && ending != ".layout" && ending != ".map") {
        refusal = "it is not a layout file (.umm, .layout or .map)";
        return {};
    }
    std::vector<NamedBytes> layouts;
    if (ours) {
        std::vector<uint8_t> bytes;
        std::string error;
        MLayout layout;
        if (lx::BoundedFile::read(source.string(), MLayout::kMaxFileBytes, bytes, error) !=
            lx::BoundedFile::ReadResult::Read) {
            refusal = error.empty() ? "it is not there" : error;
        } else if (!layout.load(bytes.data(), bytes.size(), &error)) {
            refusal = error;
        } else if (!MLayoutImport::deals(layout)) {
            refusal = MLayoutImport::kCannotDeal;
        } else {
            layouts.emplace_back(source.stem().string(), std::move(bytes));
        }
        return layouts;
    }
    for (const MImportedLayout& entry : MLayoutImport::importFile(source.string())) {
        if (entry.ok) {
            layouts.emplace_back(entry.name, entry.layout.toBytes());
        } else if (refusal.empty()) {
            refusal = entry.error.line > 0 ? "line " + std::to_string(entry.error.line) + ": " + entry.error.reason
                                           : entry.error.reason;
        }
    }
    return layouts;
}

}  // namespace

std::string MLayoutFolder::path() {
    return lx::FileUtils::getInstance()->getWritablePath() + kFolderName + "/";
}

MLayoutFolder::Import MLayoutFolder::importFile(const std::string& source, const std::string& folder) {
    Import result;
    const std::vector<NamedBytes> layouts = layoutsOf(source, result.refusal);
    if (layouts.empty()) {
        return result;
    }
    std::error_code made;
    fs::create_directories(folder, made);
    if (!fs::is_directory(folder)) {
        result.refusal = "the folder " + folder + " cannot be made";
        return result;
    }
    for (const auto& [name, bytes] : layouts) {
        std::string written;
        if (!writeNew(folder, MLayoutImport::fileStem(name), bytes, written, result.refusal)) {
            return result;
        }
        result.added.push_back(written);
    }
    return result;
}

void MLayoutFolder::removeLeftoverTemporaries(const std::string& folder) {
    const std::string prefix = kTemporaryPrefix;
    std::error_code ec;
    for (fs::directory_iterator item(folder, ec), end; !ec && item != end; item.increment(ec)) {
        const std::string file = item->path().filename().string();
        const bool ours = file.size() == prefix.size() + 6 && file.compare(0, prefix.size(), prefix) == 0;
        std::error_code typeError;
        if (ours && item->symlink_status(typeError).type() == fs::file_type::regular) {
            std::error_code removeError;
            fs::remove(item->path(), removeError);
        }
    }
}

int MLayoutFolder::addChangeListener(std::function<void()> listener) {
    Listeners& all = listeners();
    const int id = all.nextId++;
    all.byId.emplace(id, std::move(listener));
    return id;
}

void MLayoutFolder::removeChangeListener(int id) {
    listeners().byId.erase(id);
}

void MLayoutFolder::tellChanged() {
    // A copy: a listener may add or remove listeners (a level selection closing) as it runs.
    const std::map<int, std::function<void()>> current = listeners().byId;
    for (const auto& [id, listener] : current) {
        if (listeners().byId.count(id) != 0) {
            listener();
        }
    }
}
