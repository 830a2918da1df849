#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

// The one translation store: text, font size and vertical placement factor by key for the
// current language, plus the font file every label of that language is drawn with.
//
// Screens make a label with getTranslate(key) as its text, fontFile as its font and
// getFontSize(key) as its size, and place it vertically with getFontDY(key) times a height.
// fontFile is valid once any of the three lookups has run.
class I18n {
public:
    // Size answered for a key the loaded file does not hold.
    static constexpr int kDefaultFontSize = 40;
    // Vertical factor answered for a key the loaded file does not hold.
    static constexpr float kDefaultFontDY = 0.5f;
    // Language whose file stands in when the current language has none.
    static constexpr const char* kFallbackLanguage = "en";

    // Creates the store on the first call and returns the same store afterwards.
    static I18n* getInstance();
    static void destroyInstance();

    // Fills the language list and takes the device language; always true.
    bool init();

    // The current code when it is one of supportedLanguages; otherwise the device language
    // (mapped) becomes current and is returned, without reloading anything.
    std::string getLanguage();
    // Whether the current language reads from right to left (Arabic): a text beside an icon
    // then has its icon on its right.
    bool isRightToLeft();
    // Makes the code current (after the "be"/"br" mapping); the next lookup reads its file.
    // Sizes and factors of keys the new file lacks keep their previous values.
    void setLanguage(const std::string& code);

    // Each lookup loads the current language's file first when it is not loaded yet.
    std::string getTranslate(const std::string& key);
    int getFontSize(const std::string& key);
    float getFontDY(const std::string& key);

    // Reads and parses the current language's file (or the fallback's when it has none).
    tinyxml2::XMLDocument* loadDoc();
    // Fills fontFile and the maps from the current language's file, once per language.
    void loadMenuTranslate();
    // Applies a translation file held in memory as loadMenuTranslate applies a read file.
    void loadFromMemory(const char* data, std::size_t size);

    // The code "be" becomes "ru", "br" becomes "pt"; every other code is returned unchanged.
    static std::string mapLanguage(const std::string& code);

private:
    I18n();
    ~I18n();
    I18n(const I18n&) = delete;
    I18n& operator=(const I18n&) = delete;

    // Walks the parsed document into fontFile and the maps.
    void applyDocument(const tinyxml2::XMLDocument& document);
    // One entry: its text, and its size and factor when it gives them.
    void applyEntry(const tinyxml2::XMLElement& entry);
    // The file name to read for the current language: English when the language has no file
    // or its code is not a plain language code (it may come from outside).
    std::string translationFileName();
    // Reads the named file through the search folders into doc; false when missing or damaged.
    bool readAndParse(const std::string& name);
    // Parses bytes into doc and logs a parse failure.
    bool parseInto(const char* data, std::size_t size, const std::string& name);
    // Loads the file when needed and answers the key's value, or the fallback (logged) without one.
    template <typename Value>
    Value lookup(const std::map<std::string, Value>& table, const std::string& key, Value fallback);
    // Logs a key the loaded file lacks, once per key and language.
    void reportMissingKey(const std::string& key);

    // The language file while it is being read; released after reading.
    std::unique_ptr<tinyxml2::XMLDocument> doc;

public:
    // The fourteen codes in settings-row order: "ar", "br", "de", "en", "es", "fr", "ja",
    // "ko", "pl", "pt", "ru", "uk", "zh", "zh_TW".
    std::vector<std::string> supportedLanguages;

private:
    std::string language;

public:
    // Font file of the loaded language (the text of its file's first element).
    std::string fontFile;

private:
    bool loaded = false;
    std::map<std::string, std::string> translations;
    std::map<std::string, int> fontSizes;
    std::map<std::string, float> fontDY;

    // Languages whose missing file has already been reported, so the log says it once.
    std::set<std::string> reportedMissing;
    // Keys already reported as absent from the loaded file.
    std::set<std::string> reportedKeys;
};
