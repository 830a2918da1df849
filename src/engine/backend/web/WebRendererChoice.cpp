/*
 * Picks the renderer from the page's parameter and the name WebGL reports, and keeps the reason
 * with the result so that describe can print it.
 */
#include "engine/backend/web/WebRendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace lx {

namespace {

std::string lower(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative values, which a plain char
    // can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Names under which browsers report a WebGL drawn on the CPU.
bool isSoftwareRasteriser(const std::string& renderer) {
    // Searched for anywhere in the lowered name, so entries here must be lower case.
    constexpr std::array kNames{"swiftshader", "llvmpipe", "softpipe", "software"};
    const std::string name = lower(renderer);
    return std::any_of(kNames.begin(), kNames.end(),
                       [&](const char* known) { return name.find(known) != std::string::npos; });
}

}  // namespace

// The order of the tests is the rule: a forced "software" wins over everything, a missing WebGL
// over a forced "webgl", and a forced "webgl" over the check for a software rasteriser. Any other
// forced value is ignored.
WebRendererChoice WebRendererChoice::decide(const std::optional<std::string>& forced,
                                            const std::optional<std::string>& webGlRenderer) {
    const std::string renderer = webGlRenderer.value_or("");
    const std::string wanted = lower(forced.value_or(""));
    if (wanted == "software") {
        return {Kind::Software, renderer, "asked for by the page's renderer parameter"};
    }
    if (!webGlRenderer) {
        return {Kind::Software, renderer, "the browser offers no WebGL"};
    }
    if (wanted == "webgl") {
        return {Kind::WebGl, renderer, "asked for by the page's renderer parameter"};
    }
    if (isSoftwareRasteriser(renderer)) {
        return {Kind::Software, renderer, "the browser's WebGL is a software rasteriser (" + renderer + ")"};
    }
    return {Kind::WebGl, renderer, "the browser's WebGL runs on the GPU"};
}

std::string WebRendererChoice::describe() const {
    if (software()) {
        return "the software renderer: " + reason_;
    }
    // WebGL can be present and still give an empty name, unlike the absent value that means no
    // WebGL.
    return "WebGL (" + (renderer_.empty() ? std::string("renderer unnamed") : renderer_) + "): " + reason_;
}

}  // namespace lx
