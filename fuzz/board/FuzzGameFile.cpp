// Any bytes as a game file: the reader must not crash nor take more than the bytes allow, what
// it accepts must write back to the same bytes (a file of the first version: to bytes that read
// back as the same game), and the replay of its history on the turtle (the seeds are games saved
// on it) must finish without leaving the board. The same bytes are read a second time with their
// last four made the right checksum, so that mutations reach the checks behind it instead of
// dying at the checksum.
#include "board/MGameFile.h"
#include "board/MGameReplay.h"
#include "board/MLayout.h"
#include "board/MLayoutText.h"
#include "common/ByteWriter.h"
#include "common/Fnv1a.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const MLayout& turtle() {
    static const MLayout layout = [] {
        std::ifstream in(LUMARIX_FUZZ_TURTLE);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        MLayout compiled;
        MLayoutTextError error;
        if (!MLayoutText::compile(text, compiled, error)) {
            std::abort();  // the fixture is missing or broken: nothing below would be reached
        }
        return compiled;
    }();
    return layout;
}

void readAsGameFile(const uint8_t* data, size_t size) {
    MSavedGame game;
    std::string error;
    if (!MGameFile::read(data, size, game, error)) {
        return;
    }
    const std::vector<uint8_t> written = MGameFile::write(game);
    if (data[4] == MGameFile::kVersion && written != std::vector<uint8_t>(data, data + size)) {
        std::abort();  // an accepted file means one game only
    }
    MSavedGame again;
    if (!MGameFile::read(written.data(), written.size(), again, error) || !(again == game)) {
        std::abort();  // what is written is read back as it was
    }
    if (game.moves.size() > game.tiles.size() / 2 || game.doneMoves > game.moves.size()) {
        std::abort();  // a history longer than the board got through
    }
    if (game.tiles.size() == turtle().records.size()) {
        (void)MGameReplay::check(turtle(), game, error);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readAsGameFile(data, size);
    constexpr size_t kChecksumBytes = 4;
    if (size >= kChecksumBytes) {
        std::vector<uint8_t> resigned(data, data + size - kChecksumBytes);
        const uint32_t checksum = Fnv1a::hash32(resigned.data(), resigned.size());
        ByteWriter(resigned).u32(checksum);
        readAsGameFile(resigned.data(), resigned.size());
    }
    return 0;
}
