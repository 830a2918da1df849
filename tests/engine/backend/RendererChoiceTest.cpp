/*
 * Checks how the choice between OpenGL and software drawing is made from two settings, the video
 * driver's name and the X server's answer. No display is needed: each table row supplies the
 * settings and a fake query that stands in for the server. The query also notes that it was called
 * and with which names, so a row fails as well when the server is asked needlessly. A separate
 * test covers the log line for a setting that is not known.
 */
#include "engine/backend/sdl/RendererChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace lx {
namespace {

using Kind = RendererChoice::Kind;
using Names = std::vector<std::string>;

// One row: the inputs of a decision, then what must come of it. reasonHas is only a piece of the
// reason's text, so the wording around it may change freely.
struct ChoiceCase {
    const char* what;
    std::optional<std::string> forced;
    std::optional<std::string> alwaysSoftware;
    std::string driver;
    std::optional<Names> offered;  // what the X server answers; nothing: it cannot be asked
    Kind expected;
    const char* reasonHas;
    bool asksTheServer;
};

// The two differ in meaning: kNoServer is no answer at all and leads to OpenGL on x11, while
// kNoDirect is an answer that names no extension and leads to software.
const std::optional<Names> kNoServer;
const std::optional<Names> kNoDirect = Names{};

// The rows fix which input wins: a known forced name first, then LIBGL_ALWAYS_SOFTWARE, then the
// driver's name, and the server last. With "opengl" forced, LIBGL_ALWAYS_SOFTWARE at "1" and no
// direct rendering, the result is still OpenGL and the server is not asked.
const ChoiceCase kCases[] = {
    {"Xvfb: no direct rendering", {}, {}, "x11", kNoDirect, Kind::Software, "none of DRI3, DRI2, NV-GLX", true},
    {"a Mesa GPU", {}, {}, "x11", Names{"DRI3", "DRI2"}, Kind::OpenGL, "(DRI3, DRI2)", true},
    {"an old Mesa server", {}, {}, "x11", Names{"DRI2"}, Kind::OpenGL, "(DRI2)", true},
    {"NVIDIA's own driver", {}, {}, "x11", Names{"NV-GLX"}, Kind::OpenGL, "(NV-GLX)", true},
    {"the server cannot be asked", {}, {}, "x11", kNoServer, Kind::OpenGL, "could not be asked", true},
    {"Wayland", {}, {}, "wayland", kNoDirect, Kind::OpenGL, "is wayland", false},
    {"KMS", {}, {}, "KMSDRM", kNoDirect, Kind::OpenGL, "is KMSDRM", false},
    {"Android", {}, {}, "Android", kNoServer, Kind::OpenGL, "is Android", false},
    {"no video driver name", {}, {}, "", kNoDirect, Kind::OpenGL, "unknown", false},
    {"forced software over a GPU", "software", {}, "x11", Names{"DRI3"}, Kind::Software, "LUMARIX_RENDERER", false},
    {"forced software on Wayland", "software", {}, "wayland", kNoServer, Kind::Software, "LUMARIX_RENDERER", false},
    {"forced OpenGL on Xvfb", "opengl", {}, "x11", kNoDirect, Kind::OpenGL, "LUMARIX_RENDERER", false},
    {"forced OpenGL over LIBGL_ALWAYS_SOFTWARE", "opengl", "1", "x11", kNoDirect, Kind::OpenGL, "LUMARIX_", false},
    {"an unknown force is not obeyed", "vulkan", {}, "x11", Names{"DRI3"}, Kind::OpenGL, "(DRI3)", true},
    {"a force in capitals", "SOFTWARE", {}, "x11", Names{"DRI3"}, Kind::Software, "LUMARIX_RENDERER", false},
    {"LIBGL_ALWAYS_SOFTWARE=1, a GPU", {}, "1", "x11", Names{"DRI3"}, Kind::Software, "LIBGL_ALWAYS", false},
    {"LIBGL_ALWAYS_SOFTWARE=true, Wayland", {}, "true", "wayland", kNoServer, Kind::Software, "LIBGL_ALWAYS", false},
    {"LIBGL_ALWAYS_SOFTWARE=0 is not set", {}, "0", "x11", Names{"DRI3"}, Kind::OpenGL, "(DRI3)", true},
    {"LIBGL_ALWAYS_SOFTWARE empty is not set", {}, "", "x11", Names{"DRI3"}, Kind::OpenGL, "(DRI3)", true},
};

TEST(RendererChoice, SoftwareWhereTheXServerRendersNothingDirectlyOrWhenAsked) {
    const LogCapture quiet;  // the unknown forces' lines
    for (const ChoiceCase& c : kCases) {
        bool asked = false;
        Names askedFor;
        // Holds references to this row's locals, so it must not be called after the iteration
        // ends.
        const RendererChoice::ExtensionQuery query = [&](const Names& names) {
            asked = true;
            askedFor = names;
            return c.offered;
        };
        const RendererChoice choice = RendererChoice::decide({c.forced, c.alwaysSoftware, c.driver}, query);
        EXPECT_EQ(choice.kind(), c.expected) << c.what;
        EXPECT_NE(choice.reason().find(c.reasonHas), std::string::npos) << c.what << ": " << choice.reason();
        EXPECT_EQ(asked, c.asksTheServer) << c.what;
        // askedFor stays empty when the query was not called, so the names are compared only after
        // a call.
        if (asked) {
            EXPECT_EQ(askedFor, RendererChoice::directRenderingExtensions()) << c.what;
        }
    }
}

TEST(RendererChoice, AnUnknownForceIsLoggedOnceWithTheClassName) {
    LogCapture capture;
    // The forced name carries an escape character to show that it does not reach the log. The
    // driver is wayland, so the decision does not depend on the query.
    const RendererChoice choice =
        RendererChoice::decide({"gl\x1b[2J", {}, "wayland"}, [](const Names&) { return kNoServer; });
    EXPECT_EQ(choice.kind(), Kind::OpenGL);
    ASSERT_EQ(capture.lines().size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // the line's prefix.
    EXPECT_EQ(capture.lines()[0].rfind("RendererChoice: ", 0), 0u) << capture.lines()[0];
    EXPECT_EQ(capture.lines()[0].find('\x1b'), std::string::npos) << "outside text is made printable";
}

}  // namespace
}  // namespace lx
