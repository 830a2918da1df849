#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, PrintableEscapesControlCharactersAndKeepsTheRest) {
    const struct {
        std::string text, expected;
    } cases[] = {
        {"plain text = 1", "plain text = 1"},
        {"line\nbreak\r", "line\\x0Abreak\\x0D"},
        {"\x1B[2J\x1B]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
        {std::string("nul\0inside", 10), "nul\\x00inside"},
        {"tab\there\x7F", "tab\\x09here\\x7F"},
        {"\xC2\x9B"
         "31m",
         "\\xC2\\x9B31m"},                                                         // C1 CSI in UTF-8
        {"caf\xC3\xA9 \xE6\x97\xA5\xC2\xA0", "caf\xC3\xA9 \xE6\x97\xA5\xC2\xA0"},  // letters, no-break space
        {"a\\x41", "a\\\\x41"},  // an escape already in the text cannot pass for one of ours
        {"\xC2", "\xC2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lx::printable(c.text), c.expected) << c.expected;
    }
}

}  // namespace
