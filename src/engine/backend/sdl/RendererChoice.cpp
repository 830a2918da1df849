/*
 * Chooses between OpenGL and the software renderer and keeps the reason in words for the log. The
 * rules sit in decide, which gets the environment values, the driver name and the X query passed
 * in; forThisDisplay collects the real ones. The first rule that applies wins: a recognised forced
 * name, then LIBGL_ALWAYS_SOFTWARE, then the video driver, then what the X server offers.
 */
#include "engine/backend/sdl/RendererChoice.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/backend/sdl/XExtensions.h"

namespace lx {

namespace {

std::optional<std::string> environment(const char* name) {
    // A variable set to nothing stays distinct from an unset one: it gives an empty string, not
    // nullopt.
    const char* value = SDL_getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

}  // namespace

const std::vector<std::string>& RendererChoice::directRenderingExtensions() {
    static const std::vector<std::string> names = {"DRI3", "DRI2", "NV-GLX"};
    return names;
}

RendererChoice RendererChoice::decide(const Inputs& inputs, const ExtensionQuery& queryExtensions) {
    if (inputs.forced) {
        if (SDL_strcasecmp(inputs.forced->c_str(), "software") == 0) {
            return {Kind::Software, "LUMARIX_RENDERER=software"};
        }
        if (SDL_strcasecmp(inputs.forced->c_str(), "opengl") == 0) {
            return {Kind::OpenGL, "LUMARIX_RENDERER=opengl"};
        }
        log("RendererChoice: LUMARIX_RENDERER=%s is neither software nor opengl: chosen as if unset",
            printable(*inputs.forced).c_str());
    }
    // Unset, empty and "0" count as off; any other value, even "false", selects software.
    if (inputs.alwaysSoftware && !inputs.alwaysSoftware->empty() && *inputs.alwaysSoftware != "0") {
        return {Kind::Software, "LIBGL_ALWAYS_SOFTWARE is set"};
    }
    if (inputs.videoDriver != "x11") {
        return {Kind::OpenGL, "the video driver is " + (inputs.videoDriver.empty() ? "unknown" : inputs.videoDriver)};
    }
    const std::vector<std::string>& wanted = directRenderingExtensions();
    const std::optional<std::vector<std::string>> offered = queryExtensions ? queryExtensions(wanted) : std::nullopt;
    // No answer and an empty answer differ: not being able to ask keeps OpenGL, while a server
    // that lists none of the names leads to software. A missing query function counts as no
    // answer.
    if (!offered) {
        return {Kind::OpenGL, "the X server could not be asked for direct rendering"};
    }
    if (offered->empty()) {
        return {Kind::Software, "the X server offers no direct rendering (none of " + joined(wanted) + ")"};
    }
    return {Kind::OpenGL, "the X server offers direct rendering (" + joined(*offered) + ")"};
}

RendererChoice RendererChoice::forThisDisplay() {
    Inputs inputs;
    inputs.forced = environment("LUMARIX_RENDERER");
    inputs.alwaysSoftware = environment("LIBGL_ALWAYS_SOFTWARE");
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL gives null while no video driver is initialised; the empty name then leads decide to
    // OpenGL with "unknown" as the driver.
    inputs.videoDriver = driver != nullptr ? driver : "";
    return decide(inputs, XExtensions::offered);
}

RendererChoice RendererChoice::afterOpenGlFailed() {
    return {Kind::Software, "no OpenGL window or renderer could be made"};
}

RendererChoice RendererChoice::only(Kind kind) {
    return {kind, "the program asks for it"};
}

const char* RendererChoice::name() const {
    return kind_ == Kind::Software ? "the software renderer" : "OpenGL";
}

}  // namespace lx
