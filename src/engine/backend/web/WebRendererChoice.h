#pragma once
// Which renderer draws the page's canvas: WebGL, or our own CPU renderer put into a 2D canvas.
// A browser without WebGL, or whose WebGL is itself a software rasteriser (SwiftShader, Mesa's
// llvmpipe: no GPU behind it), gets the CPU renderer, as a desktop without a GPU does: drawing
// this game's few layers ourselves costs less there. Plain C++, so it is tested natively.
#include <optional>
#include <string>

namespace lx {

class WebRendererChoice {
public:
    enum class Kind { WebGl, Software };

    // forced: the page's "renderer" parameter ("webgl" or "software"); webGlRenderer: the name
    // WebGL gives for its renderer, nothing where the browser has no WebGL.
    static WebRendererChoice decide(const std::optional<std::string>& forced,
                                    const std::optional<std::string>& webGlRenderer);

    Kind kind() const { return kind_; }
    bool software() const { return kind_ == Kind::Software; }
    // "WebGL (<renderer>): <why>" or "the software renderer: <why>", for the console.
    std::string describe() const;

private:
    WebRendererChoice(Kind kind, std::string renderer, std::string reason)
        : kind_(kind), renderer_(std::move(renderer)), reason_(std::move(reason)) {}

    Kind kind_;
    std::string renderer_;
    std::string reason_;
};

}  // namespace lx
