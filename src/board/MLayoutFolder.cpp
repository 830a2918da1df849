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

// Writes bytes into a new file of folder named after stem, numbered when the name is taken: the
// file is made only where none stands (O_EXCL), so nothing already there is ever replaced.
bool writeNew(const fs::path& folder, const std::string& stem, const std::vector<uint8_t>& bytes, std::string& name,
              std::string& error) {
    for (int number = 1; number <= MLayoutFolder::kMaxNameNumber; ++number) {
        name = (number == 1 ? stem : stem + " " + std::to_string(number)) + LevelId::kLayoutEnding;
        const std::string path = (folder / name).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            error = "cannot make " + path + " (" + std::strerror(errno) + ")";
            return false;
        }
        const bool written = lx::BoundedFile::writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
        const int savedErrno = errno;
        ::close(fd);
        if (!written) {
            ::unlink(path.c_str());  // half a layout would be listed as a damaged one
            error = "cannot write " + path + " (" + std::strerror(savedErrno) + ")";
            return false;
        }
        return true;
    }
    error = "the folder already holds " + std::to_string(MLayoutFolder::kMaxNameNumber) + " layouts named " + stem;
    return false;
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
