// Draws every translated text of the chosen languages with the game's text rasteriser, each in
// a grey frame the size of the place the screens give it, and writes one PNG per language, so
// a person can see that Arabic joins and runs right to left, CJK wraps well and nothing spills.
//
//   lumarix_i18n_samples OUT_DIR [CODE...]     (default: every language)
#include <png.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/TextRasterizer.h"

namespace {

const std::string kI18nDir = std::string(LUMARIX_TEST_ASSETS_DIR) + "i18n/";

// The place a label gets on its screen, in design points: a box the text is wrapped in, or
// (height 0) the width it must not pass. Taken from the frames the screens put the labels on.
struct Place {
    float width;
    float height;
    float outline;
};

const std::map<std::string, Place>& places() {
    static const std::map<std::string, Place> table = {
        {"menu_play", {520, 0, 10}},  // long_btn 580 x 172
        {"menu_shop", {520, 0, 10}},
        {"sgame_tile", {800, 0, 10}},  // between the coin counter and the close button
        {"sgame_easy", {300, 0, 10}},  // the complexity tabs
        {"sgame_medium", {300, 0, 10}},
        {"sgame_hard", {300, 0, 10}},
        {"sgame_play", {380, 0, 10}},     // sgame_play_btn 420 x 160
        {"sgame_buy", {170, 0, 5}},       // sgame_buy_btn 190 x 84
        {"tutorial_msg", {560, 240, 5}},  // 0.8 of the speech bubble
        {"pause_back", {420, 0, 15}},     // pause_btn 460 x 170
        {"pause_restart", {420, 0, 15}},
        {"pause_exit", {420, 0, 15}},
        {"game_time", {380, 0, 6}},   // green_btn 420 x 150 with the clock
        {"game_pause", {280, 0, 6}},  // right of the pause icon on green_btn
        {"game_oops", {500, 0, 0}},   // hint_bg 560 x 440
        {"game_msg", {504, 168, 0}},  // 0.9 x 0.3 of the panel width
        {"game_buy", {400, 0, 0}},
        {"endlevel_tile", {900, 0, 10}},   // between the two ornaments
        {"endlevel_msg", {700, 0, 25}},    // under the crowns, right of the thermometer
        {"endlevel_your", {285, 52, 0}},   // 0.95 x 0.4 of endlevel_bg 300 x 130
        {"endlevel_next", {300, 0, 10}},   // shop_buy 340 x 140
        {"endlevel_share", {360, 0, 10}},  // share_btn 400 x 140
        {"help_title", {900, 0, 10}},
        {"help_msg_2_", {190, 0, 3}},     // the small speech bubbles
        {"help_msg_tile", {400, 0, 10}},  // a third of the board, bullet included
        {"help_msg_", {480, 350, 5}},     // w x 0.32 by h x 0.35
        {"help_ok", {300, 0, 10}},        // shop_buy 340 x 140
        {"shop_tile", {900, 0, 10}},
        {"shop_item", {705, 200, 10}},  // half the list width by a row tile
    };
    return table;
}

// The longest table entry that starts the key ("help_msg_2_" before "help_msg_").
Place placeOf(const std::string& key) {
    Place best{600, 0, 0};
    size_t bestLength = 0;
    for (const auto& [prefix, place] : places()) {
        if (key.compare(0, prefix.size(), prefix) == 0 && prefix.size() > bestLength) {
            best = place;
            bestLength = prefix.size();
        }
    }
    return best;
}

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = 92, rgba[i + 1] = 60, rgba[i + 2] = 30, rgba[i + 3] = 255;  // board brown
        }
    }
    void blend(int x, int y, const uint8_t* src) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint8_t* dst = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        const int a = src[3];
        for (int c = 0; c < 3; ++c)
            dst[c] = static_cast<uint8_t>((src[c] * a + dst[c] * (255 - a)) / 255);
    }
    void draw(const lx::TextImage& image, int x, int y) {
        for (int row = 0; row < image.height; ++row) {
            for (int col = 0; col < image.width; ++col) {
                blend(x + col, y + row, &image.rgba[(static_cast<size_t>(row) * image.width + col) * 4]);
            }
        }
    }
    void frame(int x, int y, int w, int h, const uint8_t colour[4]) {
        for (int i = 0; i < w; ++i)
            blend(x + i, y, colour), blend(x + i, y + h - 1, colour);
        for (int i = 0; i < h; ++i)
            blend(x, y + i, colour), blend(x + w - 1, y + i, colour);
    }
    bool save(const std::string& path) const {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            std::fclose(file);
            return false;
        }
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int row = 0; row < height; ++row) {
            png_write_row(png, &rgba[static_cast<size_t>(row) * width * 4]);
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return true;
    }
};

struct Entry {
    std::string key;
    std::string text;
    float size = 40;
};

bool readLanguage(const std::string& code, std::string& font, std::vector<Entry>& entries) {
    std::ifstream in(kI18nDir + code + ".xml", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(bytes.str().data(), bytes.str().size()) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* fontElement = doc.RootElement()->FirstChildElement();
    font = kI18nDir + (fontElement->GetText() ? fontElement->GetText() : "");
    for (auto* e = fontElement->NextSiblingElement(); e != nullptr; e = e->NextSiblingElement()) {
        if (e->Attribute("name") && e->GetText()) {
            entries.push_back({e->Attribute("name"), e->GetText(), static_cast<float>(e->IntAttribute("fs", 40))});
        }
    }
    return true;
}

int renderLanguage(const std::string& code, const std::string& outDir) {
    std::string font;
    std::vector<Entry> entries;
    if (!readLanguage(code, font, entries)) {
        std::fprintf(stderr, "cannot read %s.xml\n", code.c_str());
        return 1;
    }
    const int margin = 24;
    std::vector<lx::TextImage> images;
    int overflow = 0;
    for (const Entry& entry : entries) {
        const Place place = placeOf(entry.key);
        lx::TextStyle style;
        style.fontPath = font;
        style.fontSize = entry.size;
        style.color = {247, 212, 148, 255};
        style.outlineWidth = place.outline;
        style.outlineColor = {107, 46, 2, 255};
        style.hAlign = lx::TextHAlign::Center;
        style.vAlign = lx::TextVAlign::Center;
        if (place.height > 0)
            style.boxWidth = place.width, style.boxHeight = place.height;
        const std::string text = entry.key == "game_time" ? entry.text + "01:05" : entry.text;
        images.push_back(lx::TextRasterizer::rasterize(text, style));
        const lx::TextImage& image = images.back();
        const float inner = image.contentWidth - 2 * image.paddingX;
        if (inner > place.width + 0.5f ||
            (place.height > 0 && image.contentHeight - 2 * image.paddingY > place.height + 0.5f)) {
            std::printf("%s %s: %.0f x %.0f points in a place of %.0f x %.0f\n", code.c_str(), entry.key.c_str(), inner,
                        image.contentHeight - 2 * image.paddingY, place.width, place.height);
            ++overflow;
        }
    }
    // Pages of a height a screen shows whole.
    const int pageHeight = 1400;
    const uint8_t grey[4] = {200, 200, 200, 160};
    const uint8_t red[4] = {255, 40, 40, 255};
    std::vector<Canvas> pages;
    int y = pageHeight;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Place place = placeOf(entries[i].key);
        const lx::TextImage& image = images[i];
        const int boxHeight = place.height > 0 ? static_cast<int>(place.height) : image.height;
        const int step = std::max(image.height, boxHeight) + margin;
        if (y + step > pageHeight) {
            pages.emplace_back(1000, pageHeight);
            y = margin;
        }
        Canvas& canvas = pages.back();
        const int boxX = (canvas.width - static_cast<int>(place.width)) / 2;
        canvas.draw(image, (canvas.width - image.width) / 2, y + (boxHeight - image.height) / 2);
        const bool spills = image.contentWidth - 2 * image.paddingX > place.width + 0.5f;
        canvas.frame(boxX, y, static_cast<int>(place.width), boxHeight, spills ? red : grey);
        y += step;
    }
    std::string path;
    for (size_t page = 0; page < pages.size(); ++page) {
        path = outDir + "/" + code + "-" + std::to_string(page + 1) + ".png";
        if (!pages[page].save(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("%s: %zu texts, %d too wide -> %s\n", code.c_str(), entries.size(), overflow, path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [CODE...]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> codes(argv + 2, argv + argc);
    if (codes.empty())
        codes = {"ar", "br", "de", "en", "es", "fr", "ja", "ko", "pl", "pt", "ru", "uk", "zh", "zh_TW"};
    int failures = 0;
    for (const std::string& code : codes)
        failures += renderLanguage(code, argv[1]);
    return failures == 0 ? 0 : 1;
}
