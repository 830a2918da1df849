/*
 * Runs WebRendererChoice::decide over a table of inputs, each pairing an optional forced choice
 * with an optional WebGL renderer name. For each row it checks both the kind chosen and the reason
 * that describe() gives, so a right choice made for the wrong reason fails too.
 */
#include "engine/backend/web/WebRendererChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using lx::WebRendererChoice;
using Kind = WebRendererChoice::Kind;

struct Case {
    const char* what;
    // In either optional, nullopt stands for a value that is absent: no choice forced, or no WebGL
    // offered.
    std::optional<std::string> forced;
    std::optional<std::string> webGl;
    Kind expected;
    const char* saying;  // part of the console's line
};

TEST(WebRendererChoice, FollowsThePageThenWhatDrawsWebGl) {
    const Case cases[] = {
        {"a GPU", std::nullopt, "ANGLE (NVIDIA GeForce GTX 1650)", Kind::WebGl, "runs on the GPU"},
        {"no WebGL at all", std::nullopt, std::nullopt, Kind::Software, "offers no WebGL"},
        {"SwiftShader", std::nullopt, "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)))", Kind::Software,
         "software rasteriser"},
        {"Mesa's llvmpipe", std::nullopt, "llvmpipe (LLVM 15.0.6, 256 bits)", Kind::Software, "llvmpipe"},
        {"an unnamed renderer", std::nullopt, "", Kind::WebGl, "renderer unnamed"},
        {"WebGL forced over SwiftShader", "webgl", "SwiftShader", Kind::WebGl, "renderer parameter"},
        {"WebGL forced, in any case", "WebGL", "SwiftShader", Kind::WebGl, "renderer parameter"},
        {"WebGL forced where there is none", "webgl", std::nullopt, Kind::Software, "offers no WebGL"},
        {"software forced over a GPU", "software", "ANGLE (AMD Radeon)", Kind::Software, "renderer parameter"},
        {"an unknown parameter is no choice", "vulkan", "ANGLE (AMD Radeon)", Kind::WebGl, "runs on the GPU"},
    };
    for (const Case& c : cases) {
        const WebRendererChoice choice = WebRendererChoice::decide(c.forced, c.webGl);
        EXPECT_EQ(choice.kind(), c.expected) << c.what;
        // Only a fragment is searched for, so the wording around it may change; a failure prints
        // the whole description.
        EXPECT_NE(choice.describe().find(c.saying), std::string::npos) << c.what << ": " << choice.describe();
    }
}

}  // namespace
