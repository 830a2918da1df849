// Draws every translated text of the chosen languages with the game's text rasteriser, each in
// a grey frame the size of the place the screens give it, and writes one PNG per language, so
// a person can see that Arabic joins and runs right to left, CJK wraps well and nothing spills.
//
// A second page per language puts the labels on the real button and dialog frames of the HDR
// sprite sheets, where the screens place them (x, and y from the key's vertical factor).
//
//   lumarix_i18n_samples OUT_DIR [CODE...]     (default: every language)
#include <png.h>
#include <tinyxml2.h>
#include "SampleMain.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/TextRasterizer.h"

namespace {

// The path is joined by plain concatenation here and in readLanguage, so LUMARIX_TEST_ASSETS_DIR
// has to end with a separator.
const std::string kI18nDir = std::string(LUMARIX_TEST_ASSETS_DIR) + "i18n/";

// The place a label gets on its screen, in design points: a box the text is wrapped in, or
// (height 0) the width it must not pass. Taken from the frames the screens put the labels on.
struct Place {
    float width;
    float height;
    float outline;
};

// Keys are prefixes, not full names: "tutorial_msg" serves tutorial_msg0 to tutorial_msg4. A new
// entry can therefore also catch longer keys that have no closer match, because placeOf takes the
// longest prefix. The table is built once, on the first call.
const std::map<std::string, Place>& places() {
    static const std::map<std::string, Place> table = {
        {"menu_play", {520, 0, 10}},  // long_btn 580 x 172
        {"menu_shop", {520, 0, 10}},
        {"sgame_tile", {850, 0, 10}},  // between the coin counter and the close button
        {"sgame_easy", {300, 0, 10}},  // the four tabs, 340 x 124
        {"sgame_medium", {300, 0, 10}},
        {"sgame_hard", {300, 0, 10}},
        {"sgame_mine", {300, 0, 10}},
        {"sgame_mine_empty", {1230, 136, 8}},  // 0.8 x 0.5 of the level window 1538 x 273
        {"sgame_mine_broken", {168, 48, 0}},   // 0.8 x 0.2 of the cell 210 x 240
        {"sgame_play", {380, 0, 10}},          // sgame_play_btn 420 x 160
        {"sgame_buy", {170, 0, 5}},            // sgame_buy_btn 190 x 84
        {"tutorial_msg", {496, 240, 5}},       // 0.8 of the speech bubble 620 x 300
        {"pause_back", {330, 0, 15}},          // the inner plate of pause_btn 460 x 170
        {"pause_restart", {330, 0, 15}},
        {"pause_exit", {330, 0, 15}},
        {"game_time", {380, 0, 6}},   // green_btn 420 x 150 with the clock
        {"game_pause", {280, 0, 6}},  // right of the pause icon on green_btn
        {"game_oops", {500, 0, 0}},   // hint_bg 560 x 440
        {"game_msg", {460, 168, 0}},  // 0.9 x 0.3 of the panel width, inside its dashed border
        {"game_buy", {400, 0, 0}},
        {"endlevel_tile", {900, 0, 10}},   // between the two ornaments
        {"endlevel_msg", {700, 0, 25}},    // under the crowns, right of the thermometer
        {"endlevel_your", {285, 52, 0}},   // 0.95 x 0.4 of endlevel_bg 300 x 130
        {"endlevel_next", {300, 0, 10}},   // shop_buy 340 x 140
        {"endlevel_share", {360, 0, 10}},  // share_btn 400 x 140
        {"help_title", {900, 0, 10}},
        {"help_msg_2_", {220, 0, 3}},       // the small speech bubbles, 250 x 150
        {"help_msg_tile", {440, 0, 10}},    // a column of the help page, bullet included
        {"help_msg_tile_2", {320, 0, 10}},  // the right column sits at 0.86 of the board, near its edge
        {"help_msg_", {512, 385, 5}},       // w x 0.32 by h x 0.35 of the board 1600 x 1100
        {"help_ok", {300, 0, 10}},          // shop_buy 340 x 140
        {"shop_tile", {900, 0, 10}},
        {"shop_item", {752, 250, 10}},  // half the list width by a row tile 250 x 250
    };
    return table;
}

// The longest table entry that starts the key ("help_msg_2_" before "help_msg_").
Place placeOf(const std::string& key) {
    // A key that no prefix matches gets a place 600 points wide, with no wrap box and no outline,
    // so a new text is still drawn and measured before it has an entry in the table.
    Place best{600, 0, 0};
    size_t bestLength = 0;
    for (const auto& [prefix, place] : places()) {
        // Comparing lengths makes the result independent of the map's order. "help_msg_tile_2"
        // matches "help_msg_" (9 characters), "help_msg_tile" (13) and "help_msg_tile_2" (15), and
        // so ends with the 320 wide place. A key shorter than the prefix never matches.
        if (key.compare(0, prefix.size(), prefix) == 0 && prefix.size() > bestLength) {
            best = place;
            bestLength = prefix.size();
        }
    }
    return best;
}

// An opaque RGBA page with y running down from the top row. Pictures and borders reach the pixels
// through blend(), which does the clipping, so callers may pass positions partly off the page.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The cast to size_t comes first so that the whole product is computed in that type rather
    // than in int.
    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = 92, rgba[i + 1] = 60, rgba[i + 2] = 30, rgba[i + 3] = 255;  // board brown
        }
    }
    // Source-over blending with straight alpha. Grey 200 at alpha 160 over the background's red 92
    // gives (200 * 160 + 92 * 95) / 255 = 159. Alpha 0 leaves the pixel as it was and 255 replaces
    // it. The page's own alpha is not written, so it stays 255.
    void blend(int x, int y, const uint8_t* src) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint8_t* dst = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        const int a = src[3];
        for (int c = 0; c < 3; ++c)
            dst[c] = static_cast<uint8_t>((src[c] * a + dst[c] * (255 - a)) / 255);
    }
    void draw(const lx::TextImage& image, int x, int y) { draw(image.width, image.height, image.rgba, x, y, height); }
    // Blends a picture with its top left corner at (x, y), cut off below the row `bottom`.
    void draw(int w, int h, const std::vector<uint8_t>& pixels, int x, int y, int bottom) {
        // `bottom` is a row of the page, not of the picture. A board 1100 high drawn at y = 16
        // with bottom = 316 shows its first 300 rows.
        for (int row = 0; row < h && y + row < bottom; ++row) {
            for (int col = 0; col < w; ++col) {
                blend(x + col, y + row, &pixels[(static_cast<size_t>(row) * w + col) * 4]);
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
        // libpng reports errors by jumping back to this point, where setjmp then answers non-zero.
        // The jump has to be armed before the first call that writes. The file, png and info
        // variables don't change after it, so the branch can still use them to release everything.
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

// A sprite frame cut out of its sheet page, untrimmed to its source size.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Answers false when the file can't be opened or decoded. If only the decoding fails, the size and
// the buffer have already been changed, so callers must not use them after a false result.
bool readPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // The format has to be set between the two read calls: it asks libpng to convert any kind of
    // PNG to 8-bit RGBA, and PNG_IMAGE_SIZE on the next line computes the buffer size from it. The
    // stride of 0 passed below means tightly packed rows, as the pixel indexing in load() expects.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
}

// "{a,b}" or "{{a,b},{c,d}}" into its numbers.
std::vector<int> numbersIn(const std::string& text) {
    std::vector<int> numbers;
    for (size_t i = 0; i < text.size();) {
        // Everything that is neither a digit nor a minus sign is a separator, so braces and
        // nesting don't matter: "{{2,3},{40,-5}}" gives 2, 3, 40, -5. Fractions are not
        // understood: "{1.5,2}" gives 1, 5, 2, and load() then drops the frame because the count
        // is wrong.
        if (text[i] == '-' || std::isdigit(static_cast<unsigned char>(text[i]))) {
            size_t used = 0;
            numbers.push_back(std::stoi(text.substr(i), &used));
            i += used;
        } else {
            ++i;
        }
    }
    return numbers;
}

// The frames of the sheets ui0 to ui4 (property lists of format 3), by frame name.
class SheetFrames {
public:
    // The sheet name is appended directly, so the folder must end with a separator. A sheet that
    // can't be read is passed over, and its frames are then simply not found. When two sheets hold
    // the same frame name, the later sheet wins.
    explicit SheetFrames(const std::string& folder) {
        for (int sheet = 0; sheet <= 4; ++sheet)
            load(folder + "ui" + std::to_string(sheet));
    }
    // The pointer stays valid as long as this object lives, since the map is filled only in the
    // constructor. Null stands for an unknown name and also for a frame that load() skipped.
    const Frame* find(const std::string& name) const {
        auto found = frames_.find(name);
        return found == frames_.end() ? nullptr : &found->second;
    }

private:
    void load(const std::string& base) {
        tinyxml2::XMLDocument doc;
        int pageWidth = 0, pageHeight = 0;
        std::vector<uint8_t> page;
        // Both halves of a sheet are needed: the list says where the frames lie and the PNG holds
        // their pixels. The whole page is decoded into memory and released at the end of the call,
        // once the frames have been copied out.
        if (doc.LoadFile((base + ".plist").c_str()) != tinyxml2::XML_SUCCESS ||
            !readPng(base + ".png", pageWidth, pageHeight, page)) {
            return;
        }
        const tinyxml2::XMLElement* top = doc.RootElement()->FirstChildElement("dict");
        const tinyxml2::XMLElement* list = valueOf(top, "frames");
        // A property list dictionary is a flat run of key and value elements, so each frame's data
        // is the dict that follows its key. If "frames" is absent, list is null and the loop
        // doesn't run.
        for (auto* key = list ? list->FirstChildElement("key") : nullptr; key; key = key->NextSiblingElement("key")) {
            const tinyxml2::XMLElement* info = key->NextSiblingElement("dict");
            // A property list stores a boolean as an element named true or false, without text, so
            // the element's name is compared. An entry lacking this key is skipped as well.
            if (info == nullptr || valueOf(info, "textureRotated") == nullptr ||
                std::string(valueOf(info, "textureRotated")->Name()) == "true") {
                continue;  // rotated frames are not previewed
            }
            const std::vector<int> rect = numbersIn(textOf(info, "textureRect"));
            const std::vector<int> offset = numbersIn(textOf(info, "spriteOffset"));
            const std::vector<int> source = numbersIn(textOf(info, "spriteSourceSize"));
            // The counts are checked before the numbers are indexed below, so an entry with a
            // missing or malformed field is left out.
            if (rect.size() != 4 || offset.size() != 2 || source.size() != 2)
                continue;
            // The pixels start at zero, that is fully transparent, so the border trimmed off in
            // the sheet comes back as clear space and the frame has its full source size again.
            Frame frame{source[0], source[1], std::vector<uint8_t>(static_cast<size_t>(source[0]) * source[1] * 4)};
            // The trimmed picture sits at the source's centre moved by the offset (y up).
            const int left = (source[0] - rect[2]) / 2 + offset[0];
            // The offset counts upwards and rows count downwards, hence the minus. For a 60 x 40
            // picture in a 100 x 80 source with offset {10,5}, left = 20 + 10 = 30 and top = 20 -
            // 5 = 15, which is 5 rows above the centred position.
            const int top = (source[1] - rect[3]) / 2 - offset[1];
            for (int y = 0; y < rect[3]; ++y) {
                for (int x = 0; x < rect[2]; ++x) {
                    const int tx = left + x, ty = top + y, px = rect[0] + x, py = rect[1] + y;
                    if (tx < 0 || ty < 0 || tx >= frame.width || ty >= frame.height || px >= pageWidth ||
                        py >= pageHeight)
                        continue;
                    std::copy_n(&page[(static_cast<size_t>(py) * pageWidth + px) * 4], 4,
                                &frame.rgba[(static_cast<size_t>(ty) * frame.width + tx) * 4]);
                }
            }
            frames_[key->GetText() ? key->GetText() : ""] = std::move(frame);
        }
    }
    // Returns the element right after the first matching key, whatever its type. A null dictionary
    // gives null, so load() can pass on the result of one lookup to the next without testing it.
    static const tinyxml2::XMLElement* valueOf(const tinyxml2::XMLElement* dict, const char* name) {
        for (auto* key = dict ? dict->FirstChildElement("key") : nullptr; key; key = key->NextSiblingElement("key")) {
            if (key->GetText() && std::string(key->GetText()) == name)
                return key->NextSiblingElement();
        }
        return nullptr;
    }
    static std::string textOf(const tinyxml2::XMLElement* dict, const char* name) {
        const tinyxml2::XMLElement* value = valueOf(dict, name);
        return value && value->GetText() ? value->GetText() : "";
    }

    std::map<std::string, Frame> frames_;
};

// One text of a language file. The size is the font size and the factor is the vertical position
// on the frame, used either as a share of the frame height or, for dialog titles, as a multiple of
// the label height.
struct Entry {
    std::string key;
    std::string text;
    float size = 40;
    float factor = 0.5f;
};

bool readLanguage(const std::string& code, std::string& font, std::vector<Entry>& entries) {
    // The file is read whole and parsed from memory. A file that can't be opened gives an empty
    // buffer, which tinyxml2 rejects as an empty document, so it also ends in the false result
    // below.
    std::ifstream in(kI18nDir + code + ".xml", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Whitespace is kept because it is part of the text: renderLanguage counts the line breaks,
    // and a space at the end of game_time separates it from the clock digits appended later.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(bytes.str().data(), bytes.str().size()) != tinyxml2::XML_SUCCESS)
        return false;
    // The order in the file matters: the first element under the root names the font file,
    // relative to the language folder, and the elements after it are the texts.
    const tinyxml2::XMLElement* fontElement = doc.RootElement()->FirstChildElement();
    font = kI18nDir + (fontElement->GetText() ? fontElement->GetText() : "");
    for (auto* e = fontElement->NextSiblingElement(); e != nullptr; e = e->NextSiblingElement()) {
        // Elements without a name or without text are left out. The others keep the file's order,
        // which is also the order on the sample pages. A missing fs or fdy falls back to 40 and
        // 0.5.
        if (e->Attribute("name") && e->GetText()) {
            entries.push_back({e->Attribute("name"), e->GetText(), static_cast<float>(e->IntAttribute("fs", 40)),
                               e->FloatAttribute("fdy", 0.5f)});
        }
    }
    return true;
}

// One label on one frame, placed as its screen places it.
struct Preview {
    const char* frame;
    const char* key;
    float x;             // fraction of the frame width
    bool title;          // y = h - label height x factor (dialog titles), else h x factor
    float boxWidth = 0;  // fractions of the frame size; 0 = no box
    float boxHeight = 0;
    float outline = 10;
    // The two colours apply to rows of the table that stop before these members, such as those for
    // long_btn.png and board.png.
    lx::TextColor text{247, 212, 148, 255};
    lx::TextColor outlineColor{107, 46, 2, 255};
    bool shadow = false;
};

const std::vector<Preview>& previews() {
    const lx::TextColor grey{135, 135, 147, 255}, ice{235, 255, 255, 255};
    const lx::TextColor brown{107, 46, 2, 255}, green{49, 74, 44, 255}, sea{9, 107, 134, 255};
    // Box sizes are fractions of the frame. The game_msg row wants a height of 0.3 of the frame's
    // width, so it converts: 0.3 * 560 = 168 points, divided by the height 440 gives about 0.38.
    // That is the same 168 that places() holds for this key.
    static const std::vector<Preview> list = {
        {"long_btn.png", "menu_play", 0.5f, false},
        {"long_btn.png", "menu_shop", 0.5f, false},
        {"sgame_play_btn.png", "sgame_play", 0.5f, false, 0, 0, 10, {}, {128, 17, 6, 255}},
        {"sgame_buy_btn.png", "sgame_buy", 0.5f, false, 0, 0, 5, ice, sea},
        {"pause_btn0.png", "pause_back", 0.5f, false, 0, 0, 15, {}, {0, 0, 0, 255}},
        {"pause_btn1.png", "pause_restart", 0.5f, false, 0, 0, 15, {}, {0, 0, 0, 255}},
        {"pause_btn2.png", "pause_exit", 0.5f, false, 0, 0, 15, {}, {0, 0, 0, 255}},
        {"green_btn.png", "game_pause", 0.6f, false, 0, 0, 6, {}, green},
        {"green_btn.png", "game_time", 0.5f, false, 0, 0, 6, {}, green},
        {"shop_buy.png", "endlevel_next", 0.5f, false, 0, 0, 10, {}, green},
        {"shop_buy.png", "help_ok", 0.5f, false, 0, 0, 10, {}, green},
        {"share_btn.png", "endlevel_share", 0.5f, false, 0, 0, 10, ice, sea},
        {"sgame_easy.png", "sgame_easy", 0.5f, false, 0, 0, 10, {}, green},
        {"sgame_medium.png", "sgame_medium", 0.5f, false, 0, 0, 10, {}, {106, 45, 1, 255}},
        {"sgame_hard.png", "sgame_hard", 0.5f, false, 0, 0, 10, {}, {128, 17, 6, 255}},
        {"sgame_mine.png", "sgame_mine", 0.5f, false, 0, 0, 10, {}, {11, 77, 98, 255}},
        {"hint_bg.png", "game_oops", 0.5f, false, 0, 0, 0, grey, {}, true},
        {"hint_bg.png", "game_msg", 0.5f, false, 0.9f, 0.3f * 560 / 440, 0, grey, {}, true},
        {"help_msg.png", "help_msg_2_0", 0.5f, false, 0, 0, 3},
        {"help_msg.png", "help_msg_2_1", 0.5f, false, 0, 0, 3},
        {"tutorial_msg.png", "tutorial_msg0", 0.5f, false, 0.8f, 0.8f, 5},
        {"tutorial_msg.png", "tutorial_msg1", 0.5f, false, 0.8f, 0.8f, 5},
        {"tutorial_msg.png", "tutorial_msg2", 0.5f, false, 0.8f, 0.8f, 5},
        {"tutorial_msg.png", "tutorial_msg3", 0.5f, false, 0.8f, 0.8f, 5},
        {"tutorial_msg.png", "tutorial_msg4", 0.5f, false, 0.8f, 0.8f, 5},
        {"endlevel_bg.png", "endlevel_yourscore", 0.53f, false, 0.95f, 0.4f, 0, grey, {}, true},
        {"endlevel_bg_best.png", "endlevel_yourbest", 0.53f, false, 0.95f, 0.4f, 0, grey, {}, true},
        {"board.png", "sgame_tile", 0.5f, true},
        {"board.png", "endlevel_tile", 0.5f, true},
        {"board.png", "help_title", 0.5f, true},
        {"board.png", "shop_tile", 0.5f, true},
    };
    (void)brown;
    return list;
}

// Labels on their frames, flowed into rows; a dialog board shows only its top band.
int renderFrames(const std::string& code, const std::map<std::string, Entry>& entries, const std::string& font,
                 const SheetFrames& sheets, const std::string& outDir) {
    const int pageWidth = 2048, margin = 16, boardBand = 300;
    // What the first pass decides about a preview and the second pass draws. The pointers refer to
    // the static table and to the sheets' map, and both outlive this list.
    struct Placed {
        const Preview* preview;
        const Frame* frame;
        lx::TextImage label;
        int x, y, cellHeight;
    };
    std::vector<Placed> placed;
    int x = margin, y = margin, rowHeight = 0;
    // The first pass rasterises and assigns positions without drawing, because the page height is
    // known only after the last row has been filled.
    for (const Preview& preview : previews()) {
        const Frame* frame = sheets.find(preview.frame);
        auto entry = entries.find(preview.key);
        // A missing frame or text is reported and skipped, but does not make the function fail.
        // Rotated sheet frames end up here too, since SheetFrames doesn't keep them.
        if (frame == nullptr || entry == entries.end()) {
            std::printf("%s: no frame %s or key %s yet\n", code.c_str(), preview.frame, preview.key);
            continue;
        }
        lx::TextStyle style;
        style.fontPath = font;
        style.fontSize = entry->second.size;
        style.color = preview.text;
        style.outlineWidth = preview.outline;
        style.outlineColor = preview.outlineColor;
        style.hAlign = lx::TextHAlign::Center;
        style.vAlign = lx::TextVAlign::Center;
        if (preview.shadow) {
            style.shadow = true;
            style.shadowColor = {200, 201, 206, 255};
            style.shadowOffsetX = 3, style.shadowOffsetY = -3;
        }
        if (preview.boxWidth > 0) {
            style.boxWidth = preview.boxWidth * frame->width;
            style.boxHeight = preview.boxHeight * frame->height;
        }
        const std::string text =
            std::string(preview.key) == "game_time" ? entry->second.text + "01:05" : entry->second.text;
        const int cellHeight = std::string(preview.frame) == "board.png" ? boardBand : frame->height;
        // Starts a new row when the frame and its right margin would pass the page edge. Frames
        // 580 wide start at 16, 612 and 1208; a fourth would need 1804 + 580 + 16 = 2400 of 2048.
        // The row height restarts at 0 so that a tall row doesn't stretch the next.
        if (x + frame->width + margin > pageWidth)
            x = margin, y += rowHeight + margin, rowHeight = 0;
        placed.push_back({&preview, frame, lx::TextRasterizer::rasterize(text, style), x, y, cellHeight});
        x += frame->width + margin;
        rowHeight = std::max(rowHeight, cellHeight);
    }
    Canvas canvas(pageWidth, y + rowHeight + margin);
    for (const Placed& p : placed) {
        const auto factor = entries.at(p.preview->key).factor;
        canvas.draw(p.frame->width, p.frame->height, p.frame->rgba, p.x, p.y, p.y + p.cellHeight);
        // The label's centre, measured up from the frame's bottom. A button 172 high with factor
        // 0.5 gives 86. For a title on a board 1100 high, a label 120 high with factor 0.75 gives
        // 1100 - 90 = 1010, so cy lands 90 rows below the board's top and inside the visible band.
        const float centreFromBottom =
            p.preview->title ? p.frame->height - p.label.contentHeight * factor : p.frame->height * factor;
        const int cx = p.x + static_cast<int>(p.preview->x * p.frame->width);
        const int cy = p.y + p.frame->height - static_cast<int>(centreFromBottom);
        // The label is cut at the same row as its frame, so a text that is too tall can't run into
        // the row of previews below.
        canvas.draw(p.label.width, p.label.height, p.label.rgba, cx - p.label.width / 2, cy - p.label.height / 2,
                    p.y + p.cellHeight);
    }
    const std::string path = outDir + "/" + code + "-frames.png";
    return canvas.save(path) ? 0 : 1;
}

// Places sprites and labels on a dialog board by the board's own coordinates (y up).
class BoardPage {
public:
    // Only references are kept, so the board, sheets, font and entries must outlive the page. The
    // canvas is larger than the board by kMargin on each side, and the drawing methods add that
    // margin themselves; callers work in board coordinates alone.
    BoardPage(const Frame& board, const SheetFrames& sheets, const std::string& font,
              const std::map<std::string, Entry>& entries)
        : board_(board),
          sheets_(sheets),
          font_(font),
          entries_(entries),
          canvas_(board.width + 2 * kMargin, board.height + 2 * kMargin) {
        canvas_.draw(board.width, board.height, board.rgba, kMargin, kMargin, canvas_.height);
    }
    float width() const { return static_cast<float>(board_.width); }
    float height() const { return static_cast<float>(board_.height); }
    // The key must exist, here and in text(): at() throws std::out_of_range otherwise, whereas
    // renderFrames skips a missing key.
    float factor(const std::string& key) const { return entries_.at(key).factor; }

    // Draws a frame with its anchor at (x, y); answers its box (left, bottom, width, height).
    std::array<float, 4> sprite(const char* name, float ax, float ay, float x, float y) {
        const Frame* frame = sheets_.find(name);
        // An unknown frame draws nothing and answers an empty box at the given point, so labels
        // placed relative to it still get a position.
        if (frame == nullptr)
            return {x, y, 0, 0};
        // Anchors may lie outside the picture to leave a gap. With ax = 1.4 the right edge ends
        // 0.4 widths left of x; with ay = -0.1 a bubble 150 high has its bottom 15 points above y.
        const float left = x - ax * frame->width, bottom = y - ay * frame->height;
        canvas_.draw(frame->width, frame->height, frame->rgba, kMargin + static_cast<int>(left),
                     kMargin + static_cast<int>(height() - bottom - frame->height), canvas_.height);
        return {left, bottom, static_cast<float>(frame->width), static_cast<float>(frame->height)};
    }
    // Rasterises a key's text in the page's style.
    lx::TextImage text(const std::string& key, float outline, float boxWidth = 0, float boxHeight = 0,
                       lx::TextVAlign vAlign = lx::TextVAlign::Center) const {
        // This only rasterises. Drawing is left to label(), because a title's position depends on
        // the height of its finished image.
        lx::TextStyle style;
        style.fontPath = font_;
        style.fontSize = entries_.at(key).size;
        style.color = {247, 212, 148, 255};
        style.outlineWidth = outline;
        style.outlineColor = {107, 46, 2, 255};
        style.hAlign = lx::TextHAlign::Center;
        style.vAlign = vAlign;
        style.boxWidth = boxWidth;
        style.boxHeight = boxHeight;
        return lx::TextRasterizer::rasterize(entries_.at(key).text, style);
    }
    // Draws a label centred on (x, y); answers its box like sprite().
    std::array<float, 4> label(const lx::TextImage& image, float x, float y) {
        canvas_.draw(image, kMargin + static_cast<int>(x - image.width / 2.0f),
                     kMargin + static_cast<int>(height() - y - image.height / 2.0f));
        // The drawing above is centred by the bitmap size, but the answered box uses the content
        // size, so icons set beside a label follow its content.
        return {x - image.contentWidth / 2, y - image.contentHeight / 2, image.contentWidth, image.contentHeight};
    }
    bool save(const std::string& path) const { return canvas_.save(path); }

private:
    static constexpr int kMargin = 16;
    const Frame& board_;
    const SheetFrames& sheets_;
    const std::string& font_;
    const std::map<std::string, Entry>& entries_;
    Canvas canvas_;
};

// The help dialog's page, laid out as the dialog lays it out.
int renderHelpPage(const std::string& code, const std::map<std::string, Entry>& entries, const std::string& font,
                   const SheetFrames& sheets, const std::string& outDir) {
    const Frame* board = sheets.find("board.png");
    // Without the board there is no page to draw, and this counts as success, just as missing
    // frames do in renderFrames.
    if (board == nullptr)
        return 0;
    BoardPage page(*board, sheets, font, entries);
    const float w = page.width(), h = page.height();
    const lx::TextImage title = page.text("help_title", 10);
    const auto titleBox = page.label(title, 0.5f * w, h - title.contentHeight * page.factor("help_title"));
    // The two icons flank the title: their x comes from the box of the drawn label, so they move
    // outwards when a translation is longer. Their height is fixed at 90 below the board's top.
    page.sprite("bar_ico.png", 1.4f, 0.5f, titleBox[0], h - 90);
    page.sprite("bar_ico.png", -0.4f, 0.5f, titleBox[0] + titleBox[2], h - 90);
    page.sprite("help_img1.png", 0.5f, 0, 0.15f * w, 0.52f * h);
    const auto picture2 = page.sprite("help_img21.png", 0.5f, 0, 0.43f * w, 0.52f * h);
    const auto picture3 = page.sprite("help_img22.png", 0.5f, 0, 0.57f * w, 0.52f * h);
    page.sprite("help_img3.png", 0.5f, 0, 0.83f * w, 0.52f * h);
    const std::array<float, 4> pictures[] = {picture2, picture3};
    for (int i = 0; i < 2; ++i) {
        // The bubble stands on the top edge of its picture (bottom plus height), with a gap of a
        // tenth of its own height from the anchor -0.1.
        const auto bubble =
            page.sprite("help_msg.png", 0.5f, -0.1f, (i == 0 ? 0.43f : 0.57f) * w, pictures[i][1] + pictures[i][3]);
        const std::string key = "help_msg_2_" + std::to_string(i);
        page.label(page.text(key, 3), bubble[0] + 0.5f * bubble[2], bubble[1] + bubble[3] * page.factor(key));
    }
    // Captions and bodies have different centres. On a board 1600 wide each body is 512 wide:
    // centres 288, 800 and 1312 give 32 to 544, 544 to 1056 and 1056 to 1568. At the caption's
    // 0.86 the last body would reach 1376 + 256 = 1632, past the board's edge.
    const float captionX[] = {0.18f, 0.52f, 0.86f}, textX[] = {0.18f, 0.5f, 0.82f};
    for (int i = 0; i < 3; ++i) {
        const std::string caption = "help_msg_tile_" + std::to_string(i), body = "help_msg_" + std::to_string(i);
        const auto box = page.label(page.text(caption, 10), captionX[i] * w, h * page.factor(caption));
        page.sprite("help_pimpa.png", 1.4f, 0.5f, box[0], 0.46f * h);
        // The factor gives the centre of the whole wrap box, not of the text. Top alignment makes
        // a short text begin at the top of that box instead of floating in its middle.
        page.label(page.text(body, 5, 0.32f * w, 0.35f * h, lx::TextVAlign::Top), textX[i] * w, h * page.factor(body));
    }
    const auto ok = page.sprite("shop_buy.png", 0.5f, 0.5f, w - 340, 140);
    page.label(page.text("help_ok", 10), ok[0] + 0.5f * ok[2], ok[1] + ok[3] * page.factor("help_ok"));
    page.sprite("btn_close_dialog.png", 0.5f, 0.5f, w - 124 * 0.9f, h - 124 * 0.72f);
    return page.save(outDir + "/" + code + "-help.png") ? 0 : 1;
}

// Answers 0 on success and otherwise the number of failed steps. Texts that don't fit are printed
// and framed but don't count as failures. If the language can't be read or a sample page can't be
// written, it returns at once and the frame and help pages are not drawn.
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
    // Adds exactly one image per entry, without skipping any, because the page loop below pairs
    // images[i] with entries[i].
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
        // Only places with a height get a wrap box. The others are rasterised at their natural
        // width, so that the check below can measure how far they pass the limit.
        if (place.height > 0)
            style.boxWidth = place.width, style.boxHeight = place.height;
        const std::string text = entry.key == "game_time" ? entry.text + "01:05" : entry.text;
        images.push_back(lx::TextRasterizer::rasterize(text, style));
        const lx::TextImage& image = images.back();
        // The padding on both sides is taken off before comparing, and half a point is allowed for
        // rounding. For menu_play (520 wide), a content width of 541 with padding 10 leaves 521
        // and is reported, while 540 leaves 520 and passes.
        const float inner = image.contentWidth - 2 * image.paddingX;
        if (inner > place.width + 0.5f ||
            (place.height > 0 && image.contentHeight - 2 * image.paddingY > place.height + 0.5f)) {
            std::printf("%s %s: %.0f x %.0f points in a place of %.0f x %.0f\n", code.c_str(), entry.key.c_str(), inner,
                        image.contentHeight - 2 * image.paddingY, place.width, place.height);
            ++overflow;
        }
        // Texts broken by hand must not be broken again inside a line.
        const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        // A text of two lines that comes out as three has been wrapped inside a line. Texts
        // without a line break of their own may wrap freely. This adds to the same counter as the
        // size check, so one text can count twice.
        if (lines > 1 && image.lineCount > lines) {
            std::printf("%s %s: %d lines where the text has %d\n", code.c_str(), entry.key.c_str(), image.lineCount,
                        lines);
            ++overflow;
        }
    }
    // Pages of a height a screen shows whole.
    const int pageHeight = 1400;
    const uint8_t grey[4] = {200, 200, 200, 160};
    const uint8_t red[4] = {255, 40, 40, 255};
    std::vector<Canvas> pages;
    // Starting at the page's end makes the first entry open the first page, so pages.back() below
    // always has a page to answer.
    int y = pageHeight;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Place place = placeOf(entries[i].key);
        const lx::TextImage& image = images[i];
        const int boxHeight = place.height > 0 ? static_cast<int>(place.height) : image.height;
        // The larger of image and box is used, since a text that overflows its box in height would
        // otherwise run into the next sample.
        const int step = std::max(image.height, boxHeight) + margin;
        if (y + step > pageHeight) {
            pages.emplace_back(1000, pageHeight);
            y = margin;
        }
        // Taken after the possible emplace_back, which may move the pages in memory and would
        // leave an earlier reference dangling.
        Canvas& canvas = pages.back();
        const int boxX = (canvas.width - static_cast<int>(place.width)) / 2;
        canvas.draw(image, (canvas.width - image.width) / 2, y + (boxHeight - image.height) / 2);
        // Red marks only a text that is too wide; one that is too tall shows by crossing the frame
        // and in the printed report. The frame is drawn after the text so that its line stays
        // visible where the two meet.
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
    // The previews look texts up by key. If a key occurs twice, the last entry wins here, while
    // the sample pages show both.
    std::map<std::string, Entry> byKey;
    for (const Entry& entry : entries)
        byKey[entry.key] = entry;
    // Static, so the sheets are decoded once, for the first language that gets this far, and
    // shared by the following ones.
    static const SheetFrames sheets(std::string(LUMARIX_TEST_ASSETS_DIR) + "HDR/");
    return renderFrames(code, byKey, font, sheets, outDir) + renderHelpPage(code, byKey, font, sheets, outDir);
}

}  // namespace

int main(int argc, char** argv) {
    return runSampleProgram(argc, argv, renderLanguage);
}
