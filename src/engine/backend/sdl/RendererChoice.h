#pragma once
// Which renderer draws the window: OpenGL, or our own CPU renderer into the window's surface.
// Where the display has no GPU behind it, OpenGL would be Mesa's software renderer, which costs
// more memory and time than drawing the few layers of this game ourselves; the CPU renderer also
// never loads a GL driver. Everywhere else (a GPU, Wayland, KMS, other systems) OpenGL draws.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lx {

class RendererChoice {
public:
    enum class Kind { OpenGL, Software };

    // What the choice is made from: the environment and the video driver.
    struct Inputs {
        std::optional<std::string> forced;          // LUMARIX_RENDERER: "software" or "opengl"
        std::optional<std::string> alwaysSoftware;  // LIBGL_ALWAYS_SOFTWARE
        std::string videoDriver;                    // SDL's name for it: "x11", "wayland"...
    };
    // Which of the named X extensions the display offers; nothing when the display cannot be asked.
    using ExtensionQuery = std::function<std::optional<std::vector<std::string>>(const std::vector<std::string>&)>;

    // The X extensions through which a client renders on the GPU itself.
    static const std::vector<std::string>& directRenderingExtensions();

    static RendererChoice decide(const Inputs& inputs, const ExtensionQuery& queryExtensions);
    // From this process's environment and SDL's video driver (video must be initialised),
    // asking the X server itself on X11.
    static RendererChoice forThisDisplay();
    // The choice when the OpenGL window or renderer cannot be made.
    static RendererChoice afterOpenGlFailed();
    // The renderer a program asks for itself (benchmarks of one renderer).
    static RendererChoice only(Kind kind);

    Kind kind() const { return kind_; }
    bool software() const { return kind_ == Kind::Software; }
    // "the software renderer" or "OpenGL", for the log.
    const char* name() const;
    // Why, for the log: "the X server offers no direct rendering (none of DRI3, DRI2, NV-GLX)".
    const std::string& reason() const { return reason_; }

private:
    RendererChoice(Kind kind, std::string reason) : kind_(kind), reason_(std::move(reason)) {}

    Kind kind_;
    std::string reason_;
};

}  // namespace lx
