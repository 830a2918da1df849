/*
 * Turns UTF-8 into characters and paragraphs of characters into positioned glyphs. shape gives
 * each character a bidi level from FriBidi and a script from HarfBuzz's Unicode data, cuts the
 * paragraph into runs where both stay the same, and shapes each run. Glyphs keep the index of the
 * character they came from, and their widths are added up per character for line breaking. Runs
 * are stored in logical order, so visual order has to be worked out per line afterwards.
 */
#include "engine/text/TextShaper.h"

#include <fribidi.h>
#include <hb.h>

#include "engine/text/FontCache.h"

namespace lx {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::vector<int> bidiLevels(const std::u32string& text) {
    std::vector<int> levels(text.size(), 0);
    if (text.empty()) {
        return levels;
    }
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiChar> chars(text.begin(), text.end());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> raw(text.size());
    fribidi_get_bidi_types(chars.data(), length, types.data());
    fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;  // from the first strong character
    // Zero means failure; the untouched levels then treat the paragraph as left to right.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, raw.data()) == 0) {
        return levels;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        levels[i] = static_cast<unsigned char>(raw[i]);  // embedding levels run from 0 to 125
    }
    return levels;
}

bool isNeutralScript(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// Spaces, digits and punctuation take the script of the text around them so they shape with it.
std::vector<hb_script_t> resolvedScripts(const std::u32string& text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(text.size(), HB_SCRIPT_COMMON);
    hb_script_t current = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < text.size(); ++i) {
        const hb_script_t script = hb_unicode_script(unicode, text[i]);
        if (!isNeutralScript(script)) {
            current = script;
        }
        // In "a1 б" the digit and the space take Latin from the a, and Cyrillic starts at the last
        // letter.
        scripts[i] = isNeutralScript(script) ? current : script;
    }
    hb_script_t first = HB_SCRIPT_COMMON;
    for (hb_script_t script : scripts) {
        if (!isNeutralScript(script)) {
            first = script;
            break;
        }
    }
    // Neutral characters at the front have nothing before them, so they take the first real
    // script: the bracket in "(abc" becomes Latin. Text with no real script stays neutral.
    for (size_t i = 0; i < scripts.size() && isNeutralScript(scripts[i]); ++i) {
        scripts[i] = first;
    }
    return scripts;
}

void shapeRun(const std::u32string& text, const FontFace& font, hb_script_t script, hb_language_t language,
              ShapedRun& run) {
    hb_buffer_t* buffer = hb_buffer_create();
    // The whole paragraph is passed with the run's offset and length, so HarfBuzz sees the
    // neighbouring characters as context and cluster values index the paragraph, not the run.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(run.start), static_cast<int>(run.end - run.start));
    hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    if (!isNeutralScript(script)) {
        hb_buffer_set_script(buffer, script);
    }
    hb_buffer_set_language(buffer, language);
    // Fills in only what is still unset: the script of a neutral run and a language that was not
    // given.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font.hbFont, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    run.glyphs.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph index. Positions are divided by 64, so an
        // x_advance of 640 is 10 pixels.
        run.glyphs[i] = ShapedGlyph{infos[i].codepoint, infos[i].cluster, positions[i].x_advance / 64.0f,
                                    positions[i].x_offset / 64.0f, positions[i].y_offset / 64.0f};
    }
    hb_buffer_destroy(buffer);
}

}  // namespace

ShapedParagraph TextShaper::shape(const std::u32string& paragraph, const FontFace& font, const std::string& language) {
    ShapedParagraph shaped;
    shaped.text = paragraph;
    shaped.advances.assign(paragraph.size(), 0.0f);
    shaped.clusterStart.assign(paragraph.size(), false);
    const std::vector<int> levels = bidiLevels(paragraph);
    const std::vector<hb_script_t> scripts = resolvedScripts(paragraph);
    const hb_language_t hbLanguage =
        language.empty() ? HB_LANGUAGE_INVALID : hb_language_from_string(language.c_str(), -1);
    for (size_t start = 0; start < paragraph.size();) {
        size_t end = start + 1;
        while (end < paragraph.size() && levels[end] == levels[start] && scripts[end] == scripts[start]) {
            ++end;
        }
        ShapedRun run;
        run.start = start;
        run.end = end;
        run.level = levels[start];
        shapeRun(paragraph, font, scripts[start], hbLanguage, run);
        for (const ShapedGlyph& glyph : run.glyphs) {
            // A cluster's whole width lands on one character. For a ligature of three letters the
            // other two keep advance 0 and clusterStart false, so a line cannot break inside it.
            shaped.advances[glyph.cluster] += glyph.xAdvance;
            shaped.clusterStart[glyph.cluster] = true;
        }
        shaped.runs.push_back(std::move(run));
        start = end;
    }
    return shaped;
}

std::u32string TextShaper::decodeUtf8(const std::string& utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // Catches a byte that cannot lead a sequence and a sequence cut short by the end of the
        // string, so the reads below stay in range.
        if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
        // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // kMinimum rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
        // reach. Surrogates and values past U+10FFFF are refused too.
        if (!valid || code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Skips one byte only, so a valid character right after a broken lead byte survives:
            // C3 41 gives a replacement and then "A".
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace lx
