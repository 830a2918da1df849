/*
 * Keeps the current language code and answers text, font size and vertical factor by key from that
 * language's XML file. Loading is lazy: a lookup that finds loaded false picks a file name, parses
 * the file into doc, copies it into fontFile and the maps, then releases doc. A missing or damaged
 * file gives way to the English one. setLanguage clears loaded, so the next lookup reads again.
 */
#include "i18n/I18n.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/Utils.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace {

I18n* instance = nullptr;

// "br" is listed, yet mapLanguage turns it into "pt" before it can stay current, so br.xml is not
// a file the store asks for.
const char* const kSupportedCodes[] = {"ar", "br", "de", "en", "es", "fr", "ja",
                                       "ko", "pl", "pt", "ru", "uk", "zh", "zh_TW"};

// Letters with "_" only between them, as in "zh_TW". The code becomes part of a file name, and
// it may come from the progress file or the environment: nothing else may reach the lookup.
bool isLanguageCode(const std::string& code) {
    // Sixteen characters at most: "zh_TW" passes, while "_en", "en-US" and "../en" are refused.
    if (code.empty() || code.size() > 16 || code.front() == '_' || code.back() == '_')
        return false;
    return std::all_of(code.begin(), code.end(),
                       [](char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

std::string deviceLanguage() {
    return lx::Platform::getCurrentLanguageCode();
}

// Full path of a file found through the search folders, or empty when there is none.
std::string findFile(const std::string& name) {
    lx::FileUtils* files = lx::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    return !path.empty() && files->isFileExist(path) ? path : std::string();
}

std::string fileNameOf(const std::string& code) {
    return code + ".xml";
}

}  // namespace

I18n* I18n::getInstance() {
    if (instance == nullptr) {
        instance = new I18n();
        instance->init();
    }
    return instance;
}

// Pointers obtained from getInstance dangle after this. With instance null again, the next
// getInstance builds a new store that starts from the device language.
void I18n::destroyInstance() {
    delete instance;
    instance = nullptr;
}

// Both are defined here because the unique_ptr member needs the complete XMLDocument type to
// delete it, and the header only forward-declares that type.
I18n::I18n() = default;
I18n::~I18n() = default;

bool I18n::init() {
    loaded = false;
    language.clear();
    supportedLanguages.assign(std::begin(kSupportedCodes), std::end(kSupportedCodes));
    language = mapLanguage(deviceLanguage());
    return true;
}

std::string I18n::mapLanguage(const std::string& code) {
    if (code == "be")
        return "ru";
    if (code == "br")
        return "pt";
    return code;
}

bool I18n::isRightToLeft() {
    return getLanguage() == "ar";
}

std::string I18n::getLanguage() {
    // A device language outside the list, say "it", fails this test on each call and is taken from
    // the device again; translationFileName then settles which file is read for it.
    if (std::find(supportedLanguages.begin(), supportedLanguages.end(), language) != supportedLanguages.end()) {
        return language;
    }
    language = mapLanguage(deviceLanguage());
    return language;
}

void I18n::setLanguage(const std::string& code) {
    language = code;
    loaded = false;
    // With the old texts gone, a key the new file lacks shows itself rather than a text in the
    // previous language, and it can be logged anew.
    translations.clear();
    reportedKeys.clear();
    language = mapLanguage(language);
}

template <typename Value>
Value I18n::lookup(const std::map<std::string, Value>& table, const std::string& key, Value fallback) {
    // The table is a reference to a member map, so what is loaded here is visible to the find
    // below. Searching first would miss on the very first lookup.
    loadMenuTranslate();
    auto found = table.find(key);
    if (found != table.end())
        return found->second;
    reportMissingKey(key);
    return fallback;
}

std::string I18n::getTranslate(const std::string& key) {
    // The key is its own fallback, so a label without a translation shows its key.
    return lookup(translations, key, key);
}

int I18n::getFontSize(const std::string& key) {
    return lookup(fontSizes, key, kDefaultFontSize);
}

float I18n::getFontDY(const std::string& key) {
    return lookup(fontDY, key, kDefaultFontDY);
}

void I18n::reportMissingKey(const std::string& key) {
    // The three lookups share this set, so a key without both text and size is logged once.
    if (reportedKeys.insert(key).second) {
        lx::log("I18n: no entry for key %s in %s", key.c_str(), fileNameOf(language).c_str());
    }
}

std::string I18n::translationFileName() {
    const std::string name = fileNameOf(language);
    const bool isCode = isLanguageCode(language);
    if (isCode && !findFile(name).empty())
        return name;
    const std::string fallback = fileNameOf(kFallbackLanguage);
    // setLanguage does not clear this set, so switching away and back does not log the language
    // again.
    if (reportedMissing.insert(language).second) {
        if (isCode) {
            lx::log("I18n: FILE DOESN EXISIT! %s, showing %s instead", name.c_str(), fallback.c_str());
        } else {
            lx::log("I18n: \"%s\" is no language code, showing %s instead", language.c_str(), fallback.c_str());
        }
    }
    return fallback;
}

bool I18n::readAndParse(const std::string& name) {
    // A new document is made before the file is looked for, so doc is not null even when this
    // returns false; loadMenuTranslate relies on that when it dereferences doc.
    doc = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    const std::string path = findFile(name);
    if (path.empty()) {
        lx::log("I18n: FILE DOESN EXISIT! %s", name.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes = lx::FileUtils::getInstance()->getDataFromFile(path);
    return parseInto(reinterpret_cast<const char*>(bytes.data()), bytes.size(), name);
}

bool I18n::parseInto(const char* data, std::size_t size, const std::string& name) {
    if (doc->Parse(data, size) == tinyxml2::XML_SUCCESS)
        return true;
    lx::log("I18n: XML PARSE HAS ERROR! %s: %s", name.c_str(), doc->ErrorStr());
    return false;
}

// The returned pointer stays owned by doc and is valid until doc is replaced or reset.
tinyxml2::XMLDocument* I18n::loadDoc() {
    const std::string name = translationFileName();
    const std::string fallback = fileNameOf(kFallbackLanguage);
    if (!readAndParse(name) && name != fallback) {
        // A damaged file would leave every label showing its key; English reads better.
        lx::log("I18n: showing %s in place of %s", fallback.c_str(), name.c_str());
        readAndParse(fallback);
    }
    return doc.get();
}

void I18n::loadMenuTranslate() {
    if (loaded)
        return;
    loadDoc();
    applyDocument(*doc);
    doc.reset();
    // Set even when no file could be read, so a failure costs one attempt and not one per lookup.
    loaded = true;
}

void I18n::loadFromMemory(const char* data, std::size_t size) {
    doc = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    parseInto(data, size, "memory");
    applyDocument(*doc);
    doc.reset();
    // Keeps the next lookup from reading the language file over this data.
    loaded = true;
}

void I18n::applyDocument(const tinyxml2::XMLDocument& document) {
    // The file starts with its root; one that opens with a declaration or comment still loads.
    const tinyxml2::XMLNode* first = document.FirstChild();
    const tinyxml2::XMLElement* root = first != nullptr ? first->ToElement() : nullptr;
    if (root == nullptr)
        root = document.RootElement();
    if (root == nullptr)
        return;
    // Position decides the meaning, not the element's name: the first child holds the font file,
    // and the entries start at its next sibling.
    const tinyxml2::XMLElement* fontElement = root->FirstChildElement();
    if (fontElement == nullptr)
        return;
    fontFile = fontElement->GetText() != nullptr ? fontElement->GetText() : "";
    for (const tinyxml2::XMLElement* entry = fontElement->NextSiblingElement(); entry != nullptr;
         entry = entry->NextSiblingElement()) {
        applyEntry(*entry);
    }
}

void I18n::applyEntry(const tinyxml2::XMLElement& entry) {
    const char* name = entry.Attribute("name");
    const char* text = entry.GetText();
    if (name == nullptr || text == nullptr)
        return;
    // A repeated name overwrites the earlier text. An entry without "fs" stores no size, so
    // getFontSize answers 40 unless an earlier load gave one.
    translations[name] = text;
    if (const char* size = entry.Attribute("fs"))
        fontSizes[name] = Utils::strToInt(size);
    if (const char* factor = entry.Attribute("fdy"))
        fontDY[name] = Utils::strToFloat(factor);
}
