/*
 * Checks how the I18n store chooses a language, reads that language's XML file and answers with
 * texts, font sizes, vertical factors and a font file. The fixture writes small language files
 * into a temporary resource root, then drops the store, sets the device language and asks for a
 * new store. setLanguage() makes the choice and the file is read at the next lookup, so a test
 * that watches for read errors opens its LogCapture before that lookup. Store, file search and
 * device language are shared by the whole process, so TearDown puts them back.
 */
#include "i18n/I18n.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace {

namespace fs = std::filesystem;

// The two files differ on purpose: German has no fs for menu_play and no only_en at all. The test
// of sizes surviving a switch rests on both gaps.
const char* const kEnglish =
    "<strings><font>en.ttf</font>"
    "<text name=\"menu_play\" fs=\"72\" fdy=\"0.55\">Play</text>"
    "<text name=\"only_en\" fs=\"20\" fdy=\"0.2\">English only</text>"
    "</strings>";

const char* const kGerman =
    "<strings><font>de.ttf</font>"
    "<text name=\"menu_play\" fdy=\"0.6\">Spielen</text>"
    "</strings>";

// A language folder of its own in a temporary resource root, the device language set by the
// test, and a new store each time.
class I18nTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        root = fs::temp_directory_path() / ("lumarix-i18n-" + std::to_string(getpid()));
        fs::create_directories(root / "i18n");
        writeLanguage("en", kEnglish);
        writeLanguage("de", kGerman);
        // Drops the root and search paths an earlier test may have set before this test's own go
        // in.
        lx::FileUtils::getInstance()->reset();
        lx::FileUtils::getInstance()->setResourceRoot(root.string() + "/");
        lx::FileUtils::getInstance()->setSearchPaths({"i18n"});
        // Comes last, so the new store already finds the files and the search path.
        useDevice("en");
    }

    void TearDown() override {
        I18n::destroyInstance();
        lx::Platform::setLanguageOverride("");
        lx::FileUtils::getInstance()->reset();
        fs::remove_all(root);
    }

    void writeLanguage(const std::string& code, const std::string& xml) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a store can read it. Binary mode keeps line breaks as given.
        std::ofstream(root / "i18n" / (code + ".xml"), std::ios::binary) << xml;
    }

    // A fresh store that takes the given device language.
    I18n* useDevice(const std::string& code) {
        // The old store goes first, otherwise getInstance() would answer with the one that took
        // the previous device language.
        I18n::destroyInstance();
        lx::Platform::setLanguageOverride(code);
        return I18n::getInstance();
    }

    fs::path root;
};

TEST_F(I18nTest, MapsBelarusianToRussianAndBrazilianToPortuguese) {
    EXPECT_EQ(useDevice("be")->getLanguage(), "ru");
    I18n* i18n = useDevice("de");
    EXPECT_EQ(i18n->getLanguage(), "de");
    const struct {
        const char* chosen;
        const char* current;
    } cases[] = {{"br", "pt"}, {"be", "ru"}, {"pt", "pt"}, {"zh_TW", "zh_TW"}, {"uk", "uk"}};
    for (const auto& c : cases) {
        i18n->setLanguage(c.chosen);
        EXPECT_EQ(i18n->getLanguage(), c.current) << c.chosen;
    }
}

TEST_F(I18nTest, KeepsTheFourteenCodesInSettingsOrder) {
    const std::vector<std::string> expected = {"ar", "br", "de", "en", "es", "fr", "ja",
                                               "ko", "pl", "pt", "ru", "uk", "zh", "zh_TW"};
    EXPECT_EQ(I18n::getInstance()->supportedLanguages, expected);
}

TEST_F(I18nTest, UnsupportedCodeFallsBackToTheDeviceLanguage) {
    I18n* i18n = useDevice("it");
    EXPECT_EQ(i18n->getLanguage(), "it");
    // Changed after the store was made: the expected "de" shows that the fallback asks for the
    // device language at the time of the call, not the remembered "it".
    lx::Platform::setLanguageOverride("de");
    i18n->setLanguage("xx");
    EXPECT_EQ(i18n->getLanguage(), "de");
}

TEST_F(I18nTest, ReadsTheFileOnceAfterALanguageChange) {
    I18n* i18n = I18n::getInstance();
    i18n->setLanguage("de");
    EXPECT_EQ(i18n->getTranslate("menu_play"), "Spielen");
    EXPECT_EQ(i18n->fontFile, "de.ttf");
    // With the file gone, the lookups below can be answered from memory alone. A second read would
    // leave a line in the log.
    fs::remove(root / "i18n" / "de.xml");
    lx::LogCapture log;
    EXPECT_EQ(i18n->getTranslate("menu_play"), "Spielen");
    EXPECT_FLOAT_EQ(i18n->getFontDY("menu_play"), 0.6f);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(I18nTest, SizesOfKeysTheNewFileLacksSurviveASwitch) {
    I18n* i18n = I18n::getInstance();
    // These lookups make the store read the English file before the switch, so there are sizes to
    // carry over.
    EXPECT_EQ(i18n->getFontSize("menu_play"), 72);
    EXPECT_EQ(i18n->getFontSize("only_en"), 20);
    i18n->setLanguage("de");
    EXPECT_EQ(i18n->getTranslate("menu_play"), "Spielen");
    EXPECT_EQ(i18n->getFontSize("menu_play"), 72);
    EXPECT_FLOAT_EQ(i18n->getFontDY("menu_play"), 0.6f);
    EXPECT_FLOAT_EQ(i18n->getFontDY("only_en"), 0.2f);
    // Texts are not carried over: the German file has none for this key.
    EXPECT_EQ(i18n->getTranslate("only_en"), "only_en");
}

TEST_F(I18nTest, ReadsEntriesAsTheFileLaysThemOut) {
    // The element names are arbitrary because position counts: the first child is the font, the
    // rest are entries. The later of two equal names wins, so fs goes from 10 to 11. Sizes follow
    // C notation: 0x1F is 31 and 011 is octal 9. An fdy that is no number gives 0, not the
    // default.
    writeLanguage("fr",
                  "<any><f>fr.ttf</f>"
                  "<t name=\"twice\" fs=\"10\">first</t><t name=\"twice\" fs=\"11\">later</t>"
                  "<t name=\"empty\" fs=\"99\" fdy=\"0.9\"></t>"
                  "<t fs=\"98\">no name</t>"
                  "<t name=\"spaced\" fs=\"0x1F\" fdy=\".5\">  A &amp; B\n</t>"
                  "<t name=\"octal\" fs=\"011\" fdy=\"abc\">o</t>"
                  "</any>");
    I18n* i18n = I18n::getInstance();
    i18n->setLanguage("fr");
    lx::LogCapture log;
    EXPECT_EQ(i18n->getTranslate("twice"), "later");
    EXPECT_EQ(i18n->getFontSize("twice"), 11);
    EXPECT_EQ(i18n->getTranslate("spaced"), "  A & B\n");
    EXPECT_EQ(i18n->getFontSize("spaced"), 31);
    EXPECT_FLOAT_EQ(i18n->getFontDY("spaced"), 0.5f);
    EXPECT_EQ(i18n->getFontSize("octal"), 9);
    EXPECT_FLOAT_EQ(i18n->getFontDY("octal"), 0.0f);
    EXPECT_EQ(i18n->fontFile, "fr.ttf");
    EXPECT_TRUE(log.lines().empty());
    // An entry without text gives nothing, not even its size: the defaults answer.
    EXPECT_EQ(i18n->getTranslate("empty"), "empty");
    EXPECT_EQ(i18n->getFontSize("empty"), I18n::kDefaultFontSize);
    EXPECT_FLOAT_EQ(i18n->getFontDY("empty"), I18n::kDefaultFontDY);
    EXPECT_EQ(log.count("I18n: no entry for key empty"), 1u);
}

TEST_F(I18nTest, MissingLanguageFileShowsEnglishAndSaysSoOnce) {
    lx::LogCapture log;
    I18n* i18n = useDevice("it");
    EXPECT_EQ(i18n->getTranslate("menu_play"), "Play");
    EXPECT_EQ(i18n->fontFile, "en.ttf");
    EXPECT_EQ(i18n->getLanguage(), "it");
    // Choosing the same language again must not bring a second report; the count below stays at 1.
    i18n->setLanguage("it");
    EXPECT_EQ(i18n->getTranslate("menu_play"), "Play");
    EXPECT_EQ(log.count("I18n: FILE DOESN EXISIT! it.xml"), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(I18nTest, DamagedFileIsReportedAndEnglishStandsIn) {
    writeLanguage("de", "<strings><font>de.ttf</font><text name=\"menu_play\">Spie");
    I18n* i18n = I18n::getInstance();
    i18n->setLanguage("de");
    lx::LogCapture log;
    EXPECT_EQ(i18n->getTranslate("menu_play"), "Play");
    EXPECT_EQ(log.count("I18n: XML PARSE HAS ERROR!"), 1u);
    EXPECT_EQ(i18n->getLanguage(), "de");
}

TEST_F(I18nTest, CodeThatIsNoLanguageNeverNamesAFile) {
    // A code from a crafted progress file must not reach files outside the i18n folder.
    std::ofstream(root / "secret.xml") << "<s><font>x.ttf</font><text name=\"menu_play\">leaked</text></s>";
    I18n* i18n = I18n::getInstance();
    lx::LogCapture log;
    for (const char* code : {"../secret", "/etc/x", "e n", "_en", ""}) {
        i18n->setLanguage(code);
        EXPECT_EQ(i18n->getTranslate("menu_play"), "Play") << code;
    }
    EXPECT_EQ(log.count("is no language code, showing en.xml instead"), 5u);
}

TEST_F(I18nTest, UnknownKeyAnswersItselfWithDefaultsAndIsLoggedOnce) {
    I18n* i18n = I18n::getInstance();
    lx::LogCapture log;
    EXPECT_EQ(i18n->getTranslate("nope"), "nope");
    EXPECT_EQ(i18n->getFontSize("nope"), I18n::kDefaultFontSize);
    EXPECT_FLOAT_EQ(i18n->getFontDY("nope"), I18n::kDefaultFontDY);
    EXPECT_EQ(log.count("I18n: no entry for key nope in en.xml"), 1u);
}

// The shipped files: every language of the settings row loads with a font of its own.
TEST_F(I18nTest, EveryShippedLanguageLoadsWithItsFont) {
    lx::FileUtils::getInstance()->setResourceRoot(LUMARIX_TEST_ASSETS_DIR);
    lx::FileUtils::getInstance()->setSearchPaths({"i18n"});
    I18n* i18n = I18n::getInstance();
    lx::LogCapture log;
    for (const std::string& code : i18n->supportedLanguages) {
        i18n->setLanguage(code);
        // An unknown key answers itself, so a text equal to its key means the entry is absent.
        EXPECT_NE(i18n->getTranslate("menu_play"), "menu_play") << code;
        EXPECT_TRUE(lx::FileUtils::getInstance()->isFileExist(i18n->fontFile)) << code << ": " << i18n->fontFile;
    }
    // The message is built only when the check fails, and then there is at least one line for
    // front() to return.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
