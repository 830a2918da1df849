// Checks the shipped translation files against the keys the screens ask for, and their fonts
// against the characters the files use.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Texts and fonts are read from the assets folder, but the key list and the set of languages come
// from the source folder. A language that has a source file and no shipped one therefore fails as
// not parsed. Both macros must end in a slash, because the rest of the path is appended directly.
const std::string kI18nDir = std::string(LUMARIX_TEST_ASSETS_DIR) + "i18n/";
const std::string kKeysFile = std::string(LUMARIX_TEST_SOURCE_DIR) + "assets-src/i18n/keys.txt";

// Every translation file in the source folder; the unit tests check that each language of the
// settings row has one.
std::vector<std::string> languageFiles() {
    std::vector<std::string> codes;
    for (const auto& item :
         std::filesystem::directory_iterator(std::string(LUMARIX_TEST_SOURCE_DIR) + "assets-src/i18n")) {
        if (item.path().extension() == ".xml")
            codes.push_back(item.path().stem().string());
    }
    // A directory is listed in no fixed order; sorting keeps the order of the tests the same
    // everywhere.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Characters every font needs beyond its texts: clock texts, counters and "10x" amounts are
// drawn with the language's font.
const char32_t kAlwaysDrawn[] = U"0123456789:-x";

// A file that cannot be opened gives an empty string and no error, so callers have to treat empty
// as failure: loadLanguage reports it as not parsed, and the key test asks for a minimum number of
// keys.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> readKeys() {
    std::vector<std::string> keys;
    std::istringstream lines(readFile(kKeysFile));
    for (std::string line; std::getline(lines, line);) {
        // Blank lines and those starting with # are skipped. Any other line is a key exactly as it
        // stands, trailing spaces included.
        if (!line.empty() && line[0] != '#')
            keys.push_back(line);
    }
    return keys;
}

// Decodes UTF-8; a malformed sequence yields U+FFFD, which no font of ours maps.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte give the length: 0 is one byte, 110 two, 1110 three,
        // 11110 four. Any other pattern, such as a continuation byte in first place, gives 0.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // Also catches a sequence cut off by the end of the text. Only one byte is skipped, so
        // decoding picks up again at the very next one.
        if (length == 0 || i + length > text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask strips the length bits, and each further byte adds six bits. For E2 82 AC: E2 &
        // 0F = 2, then 2 << 6 | 02 = 82, then 82 << 6 | 2C = 20AC, the euro sign. A single byte is
        // taken whole, as the shifted mask would cut a bit off it.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += length;
    }
    return out;
}

struct Entry {
    std::string text;
    // Both attributes point into the XMLDocument the entry was read from and are valid only while
    // it lives; null means the attribute is absent. The text is a copy.
    const char* fs = nullptr;
    const char* fdy = nullptr;
};

// Problems are collected here for the tests to report. When parsed is false, the other members
// keep their defaults.
struct LanguageFile {
    bool parsed = false;
    // False when anything but an element comes first, for instance an XML declaration or a
    // comment.
    bool rootFirst = false;
    std::string font;
    std::map<std::string, Entry> entries;
    std::vector<std::string> repeatedKeys;
    std::vector<std::string> entriesWithoutName;
};

// The caller supplies the document and must keep it as long as it uses the entries, whose
// attributes point into it.
LanguageFile loadLanguage(const std::string& code, tinyxml2::XMLDocument& doc) {
    LanguageFile file;
    const std::string bytes = readFile(kI18nDir + code + ".xml");
    file.parsed = !bytes.empty() && doc.Parse(bytes.data(), bytes.size()) == tinyxml2::XML_SUCCESS;
    if (!file.parsed)
        return file;
    file.rootFirst = doc.FirstChild() != nullptr && doc.FirstChild()->ToElement() != nullptr;
    // The root's first child element is taken as the font whatever its tag; all elements after it
    // count as entries.
    const tinyxml2::XMLElement* fontElement = doc.RootElement()->FirstChildElement();
    if (fontElement == nullptr)
        return file;
    file.font = fontElement->GetText() ? fontElement->GetText() : "";
    for (auto* e = fontElement->NextSiblingElement(); e != nullptr; e = e->NextSiblingElement()) {
        const char* name = e->Attribute("name");
        if (name == nullptr) {
            // Without a name the text is the only clue to which entry is meant, so it is kept for
            // the failure message.
            file.entriesWithoutName.push_back(e->GetText() ? e->GetText() : "");
            continue;
        }
        // Has to be asked before the assignment below, which replaces the earlier entry: of two
        // with the same name, the last one is kept.
        if (file.entries.count(name) != 0)
            file.repeatedKeys.push_back(name);
        file.entries[name] = Entry{e->GetText() ? e->GetText() : "", e->Attribute("fs"), e->Attribute("fdy")};
    }
    return file;
}

// Accepts the text only if strtol used all of it: "24" passes, "24px" stops at the p and fails,
// though value is then already 24. Callers must look at the result before the value. A number too
// big for long is clamped, which leaves it to the caller's range check.
bool isWholeNumber(const char* text, long& value) {
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *end == '\0';
}

// Works as isWholeNumber does, with strtod, so "0.9" and "1e0" both pass. Infinity and NaN are
// numbers to strtod too; the range check in the test turns them down.
bool isNumber(const char* text, double& value) {
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    value = std::strtod(text, &end);
    return *end == '\0';
}

class TranslationFile : public testing::TestWithParam<std::string> {};

TEST_P(TranslationFile, HoldsEveryKeyWithSizeAndFactor) {
    tinyxml2::XMLDocument doc;
    const LanguageFile file = loadLanguage(GetParam(), doc);
    ASSERT_TRUE(file.parsed) << doc.ErrorStr();
    EXPECT_TRUE(file.rootFirst) << "the file must start with its root element";
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list. The same holds for the next line.
    EXPECT_TRUE(file.repeatedKeys.empty()) << "repeated key " << file.repeatedKeys.front();
    EXPECT_TRUE(file.entriesWithoutName.empty()) << "entry without a name: " << file.entriesWithoutName.front();

    const std::vector<std::string> keys = readKeys();
    // Guards the loop below, which would check nothing if the key file were missing or nearly
    // empty.
    ASSERT_GT(keys.size(), 40u);
    for (const std::string& key : keys) {
        auto found = file.entries.find(key);
        if (found == file.entries.end()) {
            ADD_FAILURE() << "missing key " << key;
            continue;
        }
        const Entry& entry = found->second;
        long size = 0;
        double factor = 0;
        EXPECT_FALSE(entry.text.empty()) << key;
        // The range is tested only after the text has proved to be a number. Sizes 12 and 160 are
        // still allowed, whereas the factor must lie strictly between 0 and 2.
        EXPECT_TRUE(isWholeNumber(entry.fs, size) && size >= 12 && size <= 160) << key << " fs";
        EXPECT_TRUE(isNumber(entry.fdy, factor) && factor > 0 && factor < 2) << key << " fdy";
    }
    // The opposite direction: an entry left behind after its key was dropped from the list is
    // reported too.
    for (const auto& [key, entry] : file.entries) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << "key not asked for by any screen: " << key;
    }
}

TEST_P(TranslationFile, FontCoversEveryCharacter) {
    tinyxml2::XMLDocument doc;
    const LanguageFile file = loadLanguage(GetParam(), doc);
    ASSERT_TRUE(file.parsed);
    ASSERT_FALSE(file.font.empty());
    EXPECT_EQ(file.font.find('/'), std::string::npos) << "the font is found by file name alone";

    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    const std::string fontPath = kI18nDir + file.font;
    const FT_Error error = FT_New_Face(library, fontPath.c_str(), 0, &face);
    if (error != 0) {
        // FAIL leaves the test at once, so the library has to be released before it.
        FT_Done_FreeType(library);
        FAIL() << "cannot open " << fontPath;
    }
    // Copying stops at the literal's closing zero, so no null character ends up among those looked
    // up.
    std::u32string characters = kAlwaysDrawn;
    for (const auto& [key, entry] : file.entries)
        characters += decodeUtf8(entry.text);
    std::u32string lacking;
    for (char32_t c : characters) {
        // FreeType answers 0 for a character the font does not map. Line breaks are exempt because
        // they need no glyph, and a character already noted is not added again.
        if (c != U'\n' && FT_Get_Char_Index(face, c) == 0 && lacking.find(c) == std::u32string::npos)
            lacking += c;
    }
    // The face belongs to the library and goes first; the results needed below are already in
    // lacking.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    std::ostringstream codes;
    for (char32_t c : lacking)
        codes << " U+" << std::hex << std::uppercase << static_cast<uint32_t>(c);
    EXPECT_TRUE(lacking.empty()) << file.font << " lacks" << codes.str() << " (run tools/fonts/make-subsets.sh)";
}

// The literal keys of lookups such as getTranslate("menu_play") in a piece of code; keys
// built at run time ("endlevel_msg_" + n) are not seen.
std::vector<std::string> literalKeys(const std::string& code) {
    // A plain text search, not a parser, so a lookup inside a comment counts as well. The key is
    // taken only if a quote follows the bracket and a closing bracket follows the key: after
    // "endlevel_msg_" comes a plus sign, so that lookup is passed over.
    std::vector<std::string> found;
    for (const char* lookup : {"getTranslate(", "getFontSize(", "getFontDY("}) {
        for (size_t at = code.find(lookup); at != std::string::npos; at = code.find(lookup, at + 1)) {
            size_t open = code.find_first_not_of(" \t\n", at + std::strlen(lookup));
            if (open == std::string::npos || code[open] != '"')
                continue;
            const size_t close = code.find('"', open + 1);
            // If there is no closing quote, close + 1 wraps round to 0 and this finds something
            // unrelated; the condition below tests close first and drops it.
            const size_t after = code.find_first_not_of(" \t\n", close + 1);
            if (close != std::string::npos && after != std::string::npos && code[after] == ')') {
                found.push_back(code.substr(open + 1, close - open - 1));
            }
        }
    }
    return found;
}

// Keys written out in the game's code must be in the list the files are checked against.
TEST(TranslationKeys, ListHoldsEveryKeyTheCodeNamesOnce) {
    const std::vector<std::string> keys = readKeys();
    std::set<std::string> listed;
    for (const std::string& key : keys) {
        if (!listed.insert(key).second)
            ADD_FAILURE() << "key listed twice in keys.txt: " << key;
    }
    // A set, so a key used several times in one file is reported once, and the reports come out
    // sorted.
    std::set<std::string> unlisted;
    for (const auto& item :
         std::filesystem::recursive_directory_iterator(std::string(LUMARIX_TEST_SOURCE_DIR) + "src")) {
        const auto extension = item.path().extension();
        if (!item.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        // Only this direction is checked. A listed key that no literal names is no failure, since
        // it may be one built at run time.
        for (const std::string& key : literalKeys(readFile(item.path().string()))) {
            if (listed.count(key) == 0)
                unlisted.insert(key + " in " + item.path().filename().string());
        }
    }
    for (const std::string& key : unlisted)
        ADD_FAILURE() << "key not in keys.txt: " << key;
}

// The language code becomes the last part of the test's name. GoogleTest allows only letters,
// digits and underscores there, so "zh_TW" works and a file name with a hyphen would not.
INSTANTIATE_TEST_SUITE_P(AllLanguages, TranslationFile, testing::ValuesIn(languageFiles()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
