#include "engine/backend/soft/SoftRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TestPainter.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace lx {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
const Color4B kClear(10, 20, 30, 255);
const Color4B kWhite(255, 255, 255, 255);
using Rgb = std::array<int, 3>;

// One point per pixel: the window is as many points as it has pixels.
class SoftRendererTest : public ::testing::Test {
public:
    SoftRendererTest() { renderer_.setSurface(surface_.data(), kWidth, kHeight, kWidth); }
    void TearDown() override {
        AutoreleasePool::getInstance().clear();
        TextureCache::getInstance()->removeAllTextures();
    }

    void beginFrame(float pointsWide = kWidth) {
        FrameInfo frame;
        frame.winSize = Size(pointsWide, pointsWide * kHeight / kWidth);
        frame.frameSize = Size(kWidth, kHeight);
        frame.clearColor = kClear;
        painter_.beginFrame(frame);
    }
    void endFrame() {
        painter_.endFrame();
        frame_ = renderer_.readFrame();
    }

    // The quad (x0, y0)-(x1, y1) in target points; mirrored shows a render target upright.
    void quad(Texture2D* texture, float x0, float y0, float x1, float y1, const Color4B& color, bool mirrored = false) {
        const float bottom = mirrored ? 0.0f : 1.0f;
        const float top = 1.0f - bottom;
        const Vertex v[4] = {{x0, y0, 1, 0, bottom, color},
                             {x1, y0, 1, 1, bottom, color},
                             {x1, y1, 1, 1, top, color},
                             {x0, y1, 1, 0, top, color}};
        painter_.drawQuad(texture, v);
    }
    // A plain stencil from x0 to x1, then content from 0 to 400, all 100 points high.
    void clipped(float x0, float x1, const Color4B& color, bool inverted = false) {
        painter_.beginClip(1.0f, inverted);
        quad(nullptr, x0, 0, x1, 100, kWhite);
        painter_.beginClippedContent();
        quad(nullptr, 0, 0, 400, 100, color);
        painter_.endClip();
    }

    // Colour at a window point (origin bottom-left).
    Rgb at(int x, int y) const {
        const uint8_t* p = &frame_.getData()[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }
    bool resident(const std::string& name, const std::string& size = "") const {
        const std::vector<std::string> lines = renderer_.residentTextures();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(name) == 0 && line.find(size) != std::string::npos;
        });
    }

    // 8 x 8 pixels: the top half opaque white, the bottom half fully transparent.
    static Texture2D* halfTexture() {
        std::vector<uint8_t> pixels(std::size_t{8} * 8 * 4, 0);
        std::fill(pixels.begin(), pixels.begin() + std::ptrdiff_t{8} * 4 * 4, 255);
        Texture2D* texture = Texture2D::createWithData(pixels.data(), 8, 8);
        texture->setContentScale(1.0f);
        return texture;
    }
    static Texture2D* filePicture(const std::string& name, const Image& picture) {
        const std::string path = ::testing::TempDir() + name;
        EXPECT_TRUE(picture.saveToPng(path));
        Texture2D* texture = TextureCache::getInstance()->addImageLazily(path);
        EXPECT_NE(texture, nullptr) << name;
        texture->setContentScale(1.0f);
        return texture;
    }

    std::vector<uint32_t> surface_ = std::vector<uint32_t>(static_cast<size_t>(kWidth) * kHeight);
    SoftRenderer renderer_;
    TestPainter painter_{renderer_};
    Image frame_;
};

// A picture of quarters, red, green / blue, white (first row = top), of side x side * 2 / 3
// pixels, with a ramp in the red quarter so that rows or columns out of place would show.
Image quarters(int side) {
    const int w = side;
    const int h = side * 2 / 3;
    Image picture(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p =
                &picture.data()[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            const bool left = x < w / 2;
            const bool top = y < h / 2;
            p[0] = left ? (top ? static_cast<uint8_t>(155 + (x + y) % 100) : 0) : (top ? 0 : 255);
            p[1] = left ? 0 : 255;
            p[2] = !top ? 255 : 0;
            p[3] = 255;
        }
    }
    return picture;
}

// Opaque noise: a texel out of place shows.
Image noise(int width, int height) {
    Image picture(width, height);
    uint32_t state = 12345;
    for (size_t i = 0; i < picture.data().size(); ++i) {
        state = state * 1103515245u + 12345u;
        picture.data()[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(state >> 24);
    }
    return picture;
}

struct Probe {
    int x, y;
    Rgb rgb;
};
struct DrawingCase {
    const char* name;
    std::function<void(SoftRendererTest&)> draw;
    std::vector<Probe> probes;
    float pointsWide = kWidth;
};

const Rgb kBack{10, 20, 30};
const Color4B kGreen(0, 255, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

// What the OpenGL renderer shows for the same drawing, at points away from the edges.
const DrawingCase kDrawings[] = {
    {"tinted picture",
     [](SoftRendererTest& t) { t.quad(SoftRendererTest::halfTexture(), 10, 10, 90, 90, Color4B(255, 128, 0, 255)); },
     {{50, 70, {255, 128, 0}}, {50, 30, kBack}, {5, 50, kBack}}},
    {"half-transparent plain quad",
     [](SoftRendererTest& t) { t.quad(nullptr, 110, 10, 190, 90, Color4B(0, 0, 255, 128)); },
     {{160, 30, {5, 10, 143}}, {130, 70, {5, 10, 143}}}},
    {"triangles, a stray vertex dropped",
     [](SoftRendererTest& t) {
         const Vertex v[7] = {{10, 10, 1, 0, 0, kGreen},  {90, 10, 1, 0, 0, kGreen},  {90, 90, 1, 0, 0, kGreen},
                              {110, 10, 1, 0, 0, kGreen}, {190, 10, 1, 0, 0, kGreen}, {190, 90, 1, 0, 0, kGreen},
                              {300, 10, 1, 0, 0, kGreen}};
         t.painter_.drawTriangles(v, 7);
     },
     {{70, 30, {0, 255, 0}}, {30, 70, kBack}, {170, 30, {0, 255, 0}}, {130, 70, kBack}, {295, 12, kBack}}},
    {"triangles tilted in 3D cover what they cover flat",
     [](SoftRendererTest& t) {
         const Vertex v[3] = {
             {20, 120, 1.4f, 0, 0, kGreen}, {180, 120, 0.7f, 0, 0, kGreen}, {100, 280, 1.0f, 0, 0, kGreen}};
         t.painter_.drawTriangles(v, 3);
     },
     {{100, 150, {0, 255, 0}}, {100, 270, {0, 255, 0}}, {30, 200, kBack}, {170, 200, kBack}}},
    {"perspective divide undone",
     [](SoftRendererTest& t) {
         const Vertex v[4] = {{100, 100, 2, 0, 1, kGreen},
                              {200, 100, 2, 1, 1, kGreen},
                              {200, 200, 0.5f, 1, 0, kGreen},
                              {100, 200, 0.5f, 0, 0, kGreen}};
         t.painter_.drawQuad(nullptr, v);
     },
     {{150, 150, {0, 255, 0}}, {105, 105, {0, 255, 0}}, {95, 150, kBack}}},
    {"clip to the stencil's alpha above the threshold, inverted clip, then unclipped",
     [](SoftRendererTest& t) {
         t.painter_.beginClip(0.5f, false);
         t.quad(SoftRendererTest::halfTexture(), 100, 10, 200, 90, kWhite);
         t.painter_.beginClippedContent();
         t.quad(nullptr, 80, 0, 220, 100, kGreen);
         t.painter_.endClip();
         t.painter_.beginClip(1.0f, true);
         t.quad(nullptr, 300, 10, 350, 60, kWhite);
         t.painter_.beginClippedContent();
         t.quad(nullptr, 280, 0, 380, 80, kRed);
         t.painter_.endClip();
         t.quad(nullptr, 0, 200, 20, 220, kBlue);
     },
     {{150, 70, {0, 255, 0}},
      {150, 30, kBack},
      {90, 50, kBack},
      {325, 35, kBack},
      {290, 70, {255, 0, 0}},
      {10, 210, {0, 0, 255}}}},
    {"nested clips show only where both stencils are",
     [](SoftRendererTest& t) {
         t.painter_.beginClip(1.0f, false);
         t.quad(nullptr, 0, 0, 200, 300, kWhite);
         t.painter_.beginClippedContent();
         t.painter_.beginClip(1.0f, false);
         t.quad(nullptr, 0, 0, 400, 150, kWhite);
         t.painter_.beginClippedContent();
         t.quad(nullptr, 0, 0, 400, 300, kGreen);
         t.painter_.endClip();
         t.quad(nullptr, 0, 250, 400, 300, kRed);  // back in the outer clip
         t.painter_.endClip();
     },
     {{100, 75, {0, 255, 0}}, {300, 75, kBack}, {100, 200, kBack}, {100, 275, {255, 0, 0}}, {300, 275, kBack}}},
    {"an inverted clip inside a plain one",
     [](SoftRendererTest& t) {
         t.painter_.beginClip(1.0f, false);
         t.quad(nullptr, 0, 0, 200, 300, kWhite);
         t.painter_.beginClippedContent();
         t.clipped(100, 300, kGreen, true);
         t.painter_.endClip();
     },
     {{50, 50, {0, 255, 0}}, {150, 50, kBack}, {250, 50, kBack}, {350, 50, kBack}}},
    // Half a pixel to a point: the level edges lie on pixel centres, y 10.5 and 20.5 up from
    // the bottom; OpenGL takes in the row on the bottom edge and leaves out the one on the top.
    {"level edges on pixel centres, as a quad and as triangles",
     [](SoftRendererTest& t) {
         t.quad(nullptr, 20, 21, 80, 41, kGreen);
         const Vertex v[6] = {{120, 21, 1, 0, 0, kRed}, {180, 21, 1, 0, 0, kRed}, {180, 41, 1, 0, 0, kRed},
                              {180, 41, 1, 0, 0, kRed}, {120, 41, 1, 0, 0, kRed}, {120, 21, 1, 0, 0, kRed}};
         t.painter_.drawTriangles(v, 6);
     },
     {{20, 9, kBack},
      {20, 10, {0, 255, 0}},
      {20, 19, {0, 255, 0}},
      {20, 20, kBack},
      {85, 9, kBack},
      {85, 10, {255, 0, 0}},
      {85, 19, {255, 0, 0}},
      {85, 20, kBack}},
     kWidth * 2},
};

TEST_F(SoftRendererTest, DrawsWhatTheOpenGLRendererDraws) {
    for (const DrawingCase& c : kDrawings) {
        beginFrame(c.pointsWide);
        c.draw(*this);
        endFrame();
        for (const Probe& probe : c.probes) {
            const Rgb shown = at(probe.x, probe.y);
            for (size_t i = 0; i < shown.size(); ++i) {
                EXPECT_NEAR(shown[i], probe.rgb[i], 1) << c.name << " at " << probe.x << ", " << probe.y;
            }
        }
    }
}

// A picture tilted in 3D is drawn in flat pieces: it shows what dividing by w at every pixel
// shows, within a rounding step, also where the noise would show a texel out of place.
TEST_F(SoftRendererTest, APictureInPerspectiveShowsAsDividedAtEveryPixel) {
    const Image picture = noise(64, 64);
    std::vector<uint32_t> words(std::size_t{64} * 64);
    for (size_t i = 0; i < words.size(); ++i) {
        const uint8_t* p = &picture.getData()[i * 4];
        words[i] = 0xff000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    Texture2D* texture = Texture2D::createWithImage(picture);
    texture->setContentScale(1.0f);
    // A rectangle turned away at its top: its corners make a parallelogram in (x w, y w, w).
    const Color4B tint(255, 230, 200, 255);
    const Vertex v[4] = {{60, 40, 1.3f, 0, 1, tint},
                         {340, 40, 1.3f, 1, 1, tint},
                         {327.5f, 260, 1.6f, 1, 0, tint},
                         {100, 260, 1.6f, 0, 0, tint}};
    beginFrame();
    painter_.drawQuad(texture, v);
    endFrame();

    std::vector<uint32_t> divided(surface_.size(), 0xff0a141eu);
    SoftImage image{divided.data(), kWidth, kHeight, kWidth};
    const SoftTexels texels{words.data(), 64, 64, 64, true};
    SoftDraw draw;
    draw.target = &image;
    draw.scissor = SoftRect{0, 0, kWidth, kHeight};
    draw.texels = &texels;
    SoftPoint corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = SoftPoint{v[i].x, kHeight - v[i].y, v[i].w, v[i].u, v[i].v, v[i].color};
    }
    SoftRasterizer::fillQuad(draw, corners);
    // Pixels a rounding step or two apart; hardly any more, at this magnified noise's contrast.
    int worst = 0;
    int apart = 0;
    for (size_t i = 0; i < divided.size(); ++i) {
        int difference = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            difference = std::max(difference, std::abs(static_cast<int>((surface_[i] >> shift) & 255u) -
                                                       static_cast<int>((divided[i] >> shift) & 255u)));
        }
        worst = std::max(worst, difference);
        apart += difference > 2 ? 1 : 0;
    }
    EXPECT_LE(worst, 4);
    EXPECT_LT(apart, 20) << "pixels more than 2 levels apart";
}

// Clips deeper than the stencil has bits draw as the deepest level it has, with one line each.
TEST_F(SoftRendererTest, ClipsNestedTooDeepAreDrawnUnclipped) {
    LogCapture log;
    beginFrame();
    for (int level = 0; level < 9; ++level) {
        painter_.beginClip(1.0f, false);
        quad(nullptr, 0, 0, 200, 300, kWhite);
        painter_.beginClippedContent();
    }
    quad(nullptr, 0, 0, 400, 300, kGreen);
    for (int level = 0; level < 9; ++level) {
        painter_.endClip();
    }
    endFrame();
    EXPECT_EQ(at(100, 150), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(300, 150), kBack);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("SoftRenderer: clips nested deeper than 8"));
}

TEST_F(SoftRendererTest, EachClipStartsFromAnEmptyStencilInEveryTarget) {
    // Two clips side by side, then one in an off-screen target: the later content spans the
    // earlier stencils and must show only inside its own.
    Texture2D* target = Texture2D::createRenderTarget(100, 100);
    target->setContentScale(1.0f);
    for (int frame = 0; frame < 2; ++frame) {
        beginFrame();
        clipped(0, 100, kGreen);
        painter_.beginRenderTarget(target, true, Color4B(0, 0, 0, 0));
        clipped(0, 50, kBlue);
        painter_.endRenderTarget();
        clipped(200, 300, kRed);
        quad(target, 0, 150, 100, 250, kWhite, true);
        endFrame();
        EXPECT_EQ(at(50, 50), (Rgb{0, 255, 0})) << "frame " << frame;
        EXPECT_EQ(at(150, 50), kBack) << "frame " << frame;
        EXPECT_EQ(at(250, 50), (Rgb{255, 0, 0})) << "frame " << frame;
        EXPECT_EQ(at(25, 200), (Rgb{0, 0, 255})) << "frame " << frame;
        EXPECT_EQ(at(75, 200), kBack) << "frame " << frame;
    }
}

TEST_F(SoftRendererTest, RenderTargetIsStoredUpsideDownAndShowsUprightWhenMirrored) {
    Texture2D* target = Texture2D::createRenderTarget(100, 100);
    target->setContentScale(1.0f);
    // Drawn between frames, as a render texture filled from an update does.
    painter_.beginRenderTarget(target, true, Color4B(0, 0, 0, 0));
    quad(nullptr, 0, 50, 100, 100, kRed);
    quad(nullptr, 0, 0, 100, 50, kBlue);
    painter_.endRenderTarget();
    EXPECT_FALSE(target->hasPixels()) << "its pixels are the renderer's";
    beginFrame();
    quad(target, 250, 50, 350, 150, kWhite, true);
    quad(target, 100, 150, 200, 250, kWhite, false);
    endFrame();
    EXPECT_EQ(at(300, 130), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(300, 70), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(150, 230), (Rgb{0, 0, 255}));  // unmirrored it is upside down
    EXPECT_TRUE(resident("(off-screen target)", "100 x 100"));
}

// A window filled with one opaque colour first shows the same pixels whether the fill is drawn
// or goes as the clear, under pictures that blend with it.
TEST_F(SoftRendererTest, AnOpaqueFillFirstIsTheClear) {
    Texture2D* half = halfTexture();
    const Color4B fill(90, 160, 40, 255);
    const auto draw = [&](bool fillFirst) {
        FrameInfo info;
        info.winSize = Size(kWidth, kHeight);
        info.frameSize = Size(kWidth, kHeight);
        info.clearColor = fillFirst ? kClear : fill;
        painter_.beginFrame(info);
        if (fillFirst) {
            quad(nullptr, 0, 0, kWidth, kHeight, fill);
        }
        quad(half, 20, 20, 220, 220, Color4B(255, 0, 0, 160));
        quad(nullptr, 100, 50, 300, 150, Color4B(0, 0, 255, 100));
        endFrame();
        return frame_;
    };
    const Image filled = draw(true);
    EXPECT_EQ(renderer_.lastQuads(), 2) << "the fill went as the clear";
    EXPECT_EQ(filled.getData(), draw(false).getData());
}

// Pictures from files are stored when first drawn, keep no CPU copy, and leave when a scene
// stands without them; pictures made in memory stay, as nothing could make them again.
TEST_F(SoftRendererTest, FilePicturesLoadWhenDrawnAndLeaveWhenUndrawn) {
    Image red(40, 40);
    for (size_t i = 0; i < red.data().size(); i += 4) {
        red.data()[i] = 255;
        red.data()[i + 3] = 255;
    }
    Texture2D* picture = filePicture("lumarix_soft_red.png", red);
    EXPECT_FALSE(picture->hasPixels()) << "only the header is read before the first draw";
    Texture2D* made = halfTexture();

    beginFrame();
    quad(picture, 10, 10, 90, 90, kWhite);
    quad(made, 110, 10, 190, 90, kWhite);
    endFrame();
    EXPECT_EQ(at(50, 50), (Rgb{255, 0, 0}));
    EXPECT_FALSE(picture->hasPixels()) << "no CPU copy once stored";
    EXPECT_FALSE(made->hasPixels());
    EXPECT_TRUE(resident("lumarix_soft_red.png", "40 x 40"));

    beginFrame();  // a frame that draws neither, then the new scene's clean-up
    endFrame();
    renderer_.dropUndrawnFilePictures();
    EXPECT_EQ(picture->rendererData, nullptr);
    EXPECT_FALSE(resident("lumarix_soft_red.png"));
    EXPECT_NE(made->rendererData, nullptr) << "a picture made in memory stays";

    beginFrame();
    quad(picture, 10, 10, 90, 90, kWhite);
    endFrame();
    EXPECT_EQ(at(50, 50), (Rgb{255, 0, 0})) << "read from the file again";
}

TEST_F(SoftRendererTest, ANewScenesFramesFreeTheOldPicturesBeforeTheyReadANewOne) {
    Texture2D* oldSheet = filePicture("lumarix_soft_old_scene.png", quarters(600));
    Texture2D* newSheet = filePicture("lumarix_soft_new_scene.png", quarters(600));
    beginFrame();
    quad(oldSheet, 0, 0, 100, 100, kWhite);
    endFrame();
    ASSERT_NE(oldSheet->rendererData, nullptr);

    Texture2D* label = halfTexture();
    renderer_.prepare(listOf({label, newSheet}), false);
    EXPECT_FALSE(label->hasPixels()) << "a picture made in memory is stored first";
    EXPECT_NE(oldSheet->rendererData, nullptr) << "no new scene: nothing is freed";
    renderer_.prepare(listOf({label}), true);
    EXPECT_NE(oldSheet->rendererData, nullptr) << "a frame that reads no file frees nothing";
    renderer_.prepare(listOf({label, newSheet}), true);
    EXPECT_EQ(oldSheet->rendererData, nullptr) << "freed before the new scene's sheet is read";
    EXPECT_EQ(newSheet->rendererData, nullptr) << "a file is read when drawn";

    beginFrame();
    quad(newSheet, 0, 0, 100, 100, kWhite);
    endFrame();
    EXPECT_EQ(at(25, 25), (Rgb{0, 0, 255})) << "the new sheet shows";
}

TEST_F(SoftRendererTest, AFilePictureStreamedInBandsShowsTheFilesPixels) {
    // Noise: a row or column out of place shows, and the file is long enough to be decoded in
    // many bands.
    const Image picture = noise(400, 300);
    Texture2D* streamed = filePicture("lumarix_soft_bands.png", picture);
    Texture2D* inMemory = Texture2D::createWithImage(picture);
    inMemory->setContentScale(1.0f);
    std::vector<Image> frames;
    for (Texture2D* texture : {streamed, inMemory}) {
        beginFrame();
        quad(texture, 0, 0, 400, 300, kWhite);
        endFrame();
        frames.push_back(frame_);
    }
    EXPECT_FALSE(streamed->hasPixels()) << "no CPU copy once stored";
    EXPECT_EQ(frames[0].getData(), frames[1].getData());
    EXPECT_EQ(frames[0].getData(), picture.getData()) << "one texel to a pixel shows the file as it is";

    // Damaged at its end after it was read: the rows decoded before the damage do not show.
    const std::string path = streamed->getPath();
    const std::vector<uint8_t> png = picture.encodePng();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size() - 20));
    beginFrame();
    endFrame();
    renderer_.dropUndrawnFilePictures();
    LogCapture log;
    beginFrame();
    quad(streamed, 0, 0, 400, 300, kWhite);
    endFrame();
    EXPECT_EQ(at(100, 290), kBack);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Texture2D: " + path + " no longer reads"));
}

TEST_F(SoftRendererTest, APictureShownSmallerIsKeptSmallerWithTheSameCoordinates) {
    Texture2D* picture = filePicture("lumarix_soft_shrunk.png", quarters(600));
    picture->setLargestDrawScale(1.0f);

    beginFrame(800.0f);  // two points to a pixel: the picture shows at half its pixels
    quad(picture, 0, 0, 600, 400, kWhite);
    endFrame();
    EXPECT_TRUE(resident("lumarix_soft_shrunk.png", "300 x 200")) << "kept at the pixels the screen shows";
    EXPECT_GE(at(75, 150)[0], 155);
    EXPECT_EQ(at(75, 150)[1], 0);
    EXPECT_EQ(at(225, 150), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(75, 50), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(225, 50), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(350, 250), kBack) << "no larger on screen than before";

    beginFrame(400.0f);  // a point to a pixel (a larger window): read again whole
    quad(picture, 0, 0, 600, 400, kWhite);
    endFrame();
    EXPECT_TRUE(resident("lumarix_soft_shrunk.png", "600 x 400"));
    EXPECT_EQ(at(350, 250), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(100, 100), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(350, 100), (Rgb{255, 255, 255}));

    // The same points on a surface with twice the pixels (a larger window): whole again, and
    // shrunk again when the surface is back.
    std::vector<uint32_t> larger(surface_.size() * 4);
    const struct {
        uint32_t* pixels;
        int width;
        const char* stored;
    } surfaces[] = {{surface_.data(), kWidth, "300 x 200"},
                    {larger.data(), kWidth * 2, "600 x 400"},
                    {surface_.data(), kWidth, "300 x 200"}};
    for (const auto& surface : surfaces) {
        renderer_.setSurface(surface.pixels, surface.width, surface.width * kHeight / kWidth, surface.width);
        beginFrame(800.0f);
        quad(picture, 0, 0, 600, 400, kWhite);
        endFrame();
        EXPECT_TRUE(resident("lumarix_soft_shrunk.png", surface.stored)) << surface.width;
    }
}

// A frame drawn over the last one redraws only its rectangle (given from the bottom-left) and
// names it as a part of the window from the top-left, held to the window; a surface made anew
// or lost holds no frame to draw over.
TEST_F(SoftRendererTest, APartialFrameDrawsOnlyItsRectangleOverTheLastFrame) {
    renderer_.setKeepsLastFrame(true);
    EXPECT_EQ(renderer_.redrawParts(), 0) << "nothing drawn yet";
    beginFrame();
    quad(nullptr, 0, 0, 400, 300, kRed);
    endFrame();
    EXPECT_TRUE(renderer_.windowDrawnWhole());
    ASSERT_EQ(renderer_.redrawParts(), 4);
    renderer_.windowShown();

    struct Part {
        int x, y, width, height;
        SoftRenderer::WindowPart shown;  // width 0: none
    };
    const Part parts[] = {{10, 20, 30, 40, {10, 240, 30, 40}},
                          {390, 290, 20, 20, {390, 0, 10, 10}},
                          {-5, -5, 10, 10, {0, 295, 5, 5}},
                          {kWidth, 0, 4, 4, {}}};
    for (const Part& part : parts) {
        FrameInfo info;
        info.winSize = Size(kWidth, kHeight);
        info.frameSize = Size(kWidth, kHeight);
        info.clearColor = kClear;
        painter_.beginFrame(info);
        quad(nullptr, 0, 0, 400, 300, kGreen);
        painter_.endFrame({RedrawRect{part.x, part.y, part.width, part.height}});
        frame_ = renderer_.readFrame();
        EXPECT_FALSE(renderer_.windowDrawnWhole()) << part.x;
        const std::vector<SoftRenderer::WindowPart>& shown = renderer_.windowPartsDrawn();
        ASSERT_EQ(shown.size(), part.shown.width > 0 ? 1u : 0u) << part.x;
        if (!shown.empty()) {
            EXPECT_EQ(shown[0].x, part.shown.x);
            EXPECT_EQ(shown[0].y, part.shown.y);
            EXPECT_EQ(shown[0].width, part.shown.width);
            EXPECT_EQ(shown[0].height, part.shown.height);
        }
        renderer_.windowShown();
    }
    EXPECT_EQ(at(25, 40), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(5, 40), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(395, 295), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(2, 2), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(200, 150), (Rgb{255, 0, 0}));

    renderer_.surfaceLost();
    EXPECT_EQ(renderer_.redrawParts(), 0);
    beginFrame();
    endFrame();
    std::vector<uint32_t> other(surface_.size());
    renderer_.setSurface(other.data(), kWidth, kHeight, kWidth);
    EXPECT_EQ(renderer_.redrawParts(), 0) << "a new surface";
}

}  // namespace
}  // namespace lx
