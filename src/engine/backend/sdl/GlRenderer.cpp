/*
 * Paints a DrawList through OpenGL, on screen or into a texture. Each drawn texture is uploaded
 * when first needed, to a shared atlas page or a GL texture of its own, and quads and triangles
 * then gather in the batch. When the batch flushes it calls back into applyState, which makes just
 * the GL calls whose values differ from the remembered ones. Targets, clip stacks and dirty
 * stencil bits are three stacks kept at the same depth, so the last entry of each describes the
 * target being drawn to. Clip, target and frame ends flush first, because the batch does not know
 * about stencil or framebuffer changes. A clip runs beginClip, the stencil shapes,
 * beginClippedContent, the content, then endClip.
 */
#include "engine/backend/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/StoredPictures.h"
#include "engine/Texture2D.h"

#include "engine/Log.h"

namespace lx {

namespace {

// Target points go to normalised device coordinates; multiplying by w after that undoes the
// engine's perspective divide so GL interpolates texture coordinates in perspective.
const char* kVertexShader = R"(
attribute vec3 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_targetTransform;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec2 ndc = a_position.xy * u_targetTransform.xy + u_targetTransform.zw;
    gl_Position = vec4(ndc * a_position.z, 0.0, a_position.z);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Shapes without a texture use this shader too: they sample a white texel, which leaves the vertex
// colour as it is.
const char* kFragmentShader = R"(
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Only stencil passes drop fragments: a shader that may discard is slower everywhere else.
const char* kStencilFragmentShader = R"(
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
    if (color.a <= u_alphaThreshold) {
        discard;
    }
    gl_FragColor = color;
}
)";

constexpr GLenum kDepth24Stencil8 = 0x88F0;

// A page is resident whole: 4 MB at this size, where a screen's few labels rarely fill one.
// Labels and small pictures are drawn at the content scale: at "HD" (0.5) they are half as
// large, and half as tall a page holds them (labels are wide rather than tall).
constexpr int kAtlasPageSize = 1024;
// The floor for page height at small content scales: 0.2 would give 204 rows, and the page gets
// 256 instead.
constexpr int kLeastAtlasPageHeight = 256;

}  // namespace

// The per-texture GL record kept in Texture2D::rendererData: its own texture, or a slot in the atlas.
struct GlTextureRecord : StoredPicture {
    // Stays 0 while the picture lives in an atlas slot; a record holds one or the other.
    GLuint texture = 0;
    // A page below 0 means that the picture is not in the atlas.
    AtlasSlot slot;
    // This and the renderbuffer stay 0 until the texture is first drawn into, and are then kept
    // until the picture is released.
    GLuint framebuffer = 0;
    GLuint depthStencil = 0;
};

namespace {

// Null for a texture that has not been drawn yet, which textureFor takes as the sign to make a
// record.
GlTextureRecord* recordOf(const Texture2D* texture) {
    return static_cast<GlTextureRecord*>(StoredPictures::recordOf(texture));
}

}  // namespace

// Frees the GL objects and the record of one picture. The texture must have a record, and the GL
// context must still be current.
void GlRenderer::releasePicture(Texture2D* texture) {
    GlTextureRecord* record = recordOf(texture);
    if (record->framebuffer) {
        gl_.DeleteFramebuffers(1, &record->framebuffer);
    }
    if (record->depthStencil) {
        gl_.DeleteRenderbuffers(1, &record->depthStencil);
    }
    if (record->texture) {
        gl_.DeleteTextures(1, &record->texture);
        // GL unbinds a deleted texture, and a later texture may be given the same name.
        boundTexture_ = 0;
    }
    atlas_.release(record->slot);
    pictures_.remove(texture);
    delete record;
    // With the pointer cleared, the next textureFor makes a new record and uploads again.
    texture->rendererData = nullptr;
}

namespace {

// Acts on whichever texture is bound, so bind first. The filter matters as much as the wrapping:
// GL's default minifying filter reads mipmaps, and a texture with level 0 alone would then count
// as incomplete.
void setTextureParameters(const GlApi& gl) {
    // Clamp-to-edge and no mipmaps: what OpenGL ES 2 allows for sizes that are not powers of two.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// An earlier explicit shutdown has cleared ready_, which makes this second call return at once.
GlRenderer::~GlRenderer() {
    shutdown();
}

// Needs a current GL context. Loading the entry points comes first because everything after it
// calls through gl_.
bool GlRenderer::init(bool gles) {
    if (!gl_.load()) {
        return false;
    }
    if (!program_.build(gl_, gles, kVertexShader, kFragmentShader) ||
        !stencilProgram_.build(gl_, gles, kVertexShader, kStencilFragmentShader)) {
        return false;
    }
    const char* extensions = reinterpret_cast<const char*>(gl_.GetString(GL_EXTENSIONS));
    // Desktop contexts are taken to have the packed format; an ES context must list the extension.
    // The string is tested for null before it is searched.
    hasPackedDepthStencil_ = !gles || (extensions && std::strstr(extensions, "GL_OES_packed_depth_stencil"));
    batch_.init(gl_);
    // The batch takes a plain function pointer, so the renderer goes along as the context and must
    // stay at this address while the batch is in use.
    batch_.setStateApplier(&GlRenderer::applyStateThunk, this);
    const uint8_t white[4] = {255, 255, 255, 255};
    gl_.GenTextures(1, &whiteTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, whiteTexture_);
    setTextureParameters(gl_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    GLint maxSize = 0;
    gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // 2048 stands in when the driver reports no usable limit.
    maxTextureSize_ = maxSize > 0 ? maxSize : 2048;
    // A driver whose limit is below 1024 gets pages cut down to that limit.
    atlas_.init(gl_, std::min(kAtlasPageSize, maxTextureSize_));
    ready_ = true;
    return true;
}

// Releases the pictures before the atlas, since releasePicture hands slots back to it. Does
// nothing unless init succeeded.
void GlRenderer::shutdown() {
    if (!ready_) {
        return;
    }
    // Records of a context that is going would mislead a renderer made after this one.
    for (Texture2D* texture : pictures_.all()) {
        releasePicture(texture);
    }
    batch_.destroy();
    program_.destroy(gl_);
    stencilProgram_.destroy(gl_);
    gl_.DeleteTextures(1, &whiteTexture_);
    atlas_.destroy();
    ready_ = false;
}

// Sizes are in pixels and reach the viewport at the next beginFrame; zero or less makes beginFrame
// use the frame's own size.
void GlRenderer::setDrawableSize(int width, int height) {
    pictures_.setScreenPixelsWide(width);
    drawableWidth_ = width;
    drawableHeight_ = height;
}

void GlRenderer::applyStateThunk(void* self, const GlBatchState& state) {
    static_cast<GlRenderer*>(self)->applyState(state);
}

// Called from the batch's flush, just before the draw. The remembered values must match what GL
// really holds, or a needed call is skipped; code that changes these bindings elsewhere has to
// reset them.
void GlRenderer::applyState(const GlBatchState& state) {
    const bool stencil = state.program == stencilProgram_.id();
    const GlProgram& program = stencil ? stencilProgram_ : program_;
    // Uniform values belong to a program object, so each of the two programs has its own
    // remembered set.
    ProgramUniforms& uniforms = stencil ? stencilUniforms_ : plainUniforms_;
    // The program is bound before the uniforms are set, because glUniform writes to the program in
    // use.
    if (boundProgram_ != state.program) {
        gl_.UseProgram(state.program);
        boundProgram_ = state.program;
    }
    if (!uniforms.valid) {
        // Sampler 0 is the texture unit that setCommonState makes active.
        gl_.Uniform1i(program.texture(), 0);
    }
    const Target& target = targets_.back();
    // Maps points to the range -1 to 1 together with the -1 offsets below. With a target 480
    // points wide the scale is 2/480: x = 0 gives -1, 240 gives 0 and 480 gives 1.
    const float scaleX = 2.0f / target.pointWidth;
    const float scaleY = 2.0f / target.pointHeight;
    if (!uniforms.valid || uniforms.scaleX != scaleX || uniforms.scaleY != scaleY) {
        gl_.Uniform4f(program.targetTransform(), scaleX, scaleY, -1.0f, -1.0f);
        uniforms.scaleX = scaleX;
        uniforms.scaleY = scaleY;
    }
    // The location is negative for a program without this uniform.
    if (program.alphaThreshold() >= 0 && (!uniforms.valid || uniforms.alphaThreshold != state.alphaThreshold)) {
        gl_.Uniform1f(program.alphaThreshold(), state.alphaThreshold);
        uniforms.alphaThreshold = state.alphaThreshold;
    }
    uniforms.valid = true;
    if (premultipliedBlend_ != state.premultiplied) {
        // Premultiplied colours must not be multiplied by alpha again. Half-transparent white is
        // stored as 0.5: GL_ONE adds 0.5, while GL_SRC_ALPHA would add 0.25 and darken it.
        gl_.BlendFuncSeparate(state.premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                              GL_ONE_MINUS_SRC_ALPHA);
        premultipliedBlend_ = state.premultiplied;
    }
    if (boundTexture_ != state.texture) {
        gl_.BindTexture(GL_TEXTURE_2D, state.texture);
        boundTexture_ = state.texture;
    }
}

// Forgets what the state cache believes is bound, after anything set GL state behind its back.
void GlRenderer::forgetBoundState() {
    // No GL object is named 0, so the next applyState binds program and texture again. The blend
    // flag is not touched here; setCommonState sets it beside the blend call.
    boundProgram_ = 0;
    boundTexture_ = 0;
    plainUniforms_.valid = false;
    stencilUniforms_.valid = false;
    batch_.invalidateBindings();
}

// Leaves premultiplied false; drawQuad fills it in for its texture.
GlBatchState GlRenderer::stateFor(GLuint texture) const {
    GlBatchState state;
    state.texture = texture;
    state.program = program_.id();
    state.alphaThreshold = -1.0f;
    if (stencilPass_ && !clips_.back().empty()) {
        const float threshold = clips_.back().back().alphaThreshold;
        // A threshold of 1 or more means no alpha test, so the whole shape marks the stencil. Run
        // through the shader it would drop every fragment, as alpha does not exceed 1.
        if (threshold < 1.0f) {
            state.alphaThreshold = threshold;
            state.program = stencilProgram_.id();
        }
    }
    return state;
}

// Fills the record's own texture, making it if needed, and leaves it bound; textureFor resets
// boundTexture_ afterwards for that reason.
void GlRenderer::uploadOwn(Texture2D* texture, GlTextureRecord& record) {
    if (texture->getPixelsWide() > maxTextureSize_ || texture->getPixelsHigh() > maxTextureSize_) {
        log("GlRenderer: %s is %d x %d pixels, more than this driver's %d: it draws blank",
            texture->getPath().empty() ? "a texture" : texture->getPath().c_str(), texture->getPixelsWide(),
            texture->getPixelsHigh(), maxTextureSize_);
    }
    if (!record.texture) {
        gl_.GenTextures(1, &record.texture);
    }
    gl_.BindTexture(GL_TEXTURE_2D, record.texture);
    setTextureParameters(gl_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Comes before the sizes are read: the stored size may be smaller than the picture.
    pictures_.chooseStoredSize(texture, record);
    const int width = record.storedWidth;
    const int height = record.storedHeight;
    // The pixels are not in memory but can be read from the file, so the picture is streamed below
    // even at full size.
    const bool fromFile = !texture->hasPixels() && texture->isFileBacked() && !texture->isRenderTarget();
    if (!fromFile && !StoredPictures::isShrunk(texture, record)) {
        // A render target gets storage without data, since its contents come from drawing.
        const bool upload = texture->hasPixels() && !texture->isRenderTarget();
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       upload ? texture->getPixels().data() : nullptr);
        return;
    }
    // The picture goes up a band of rows at a time, shrunk on the way where it is kept smaller:
    // neither it nor its shrunk copy is ever whole in memory beside the texture.
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Each band spans the full width from row first. TexSubImage2D writes into existing storage,
    // so the empty TexImage2D above has to come before it.
    StoredPictures::stream(texture, record, [&](int first, int count, const uint8_t* rgba) {
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, count, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    });
}

// Returns the GL texture to sample and how the picture's 0 to 1 coordinates map into it, uploading
// first if the stored copy is missing or out of date. A null texture gives the white texel.
GlRenderer::TextureView GlRenderer::textureFor(Texture2D* texture) {
    if (!texture) {
        return TextureView{whiteTexture_};
    }
    GlTextureRecord* record = recordOf(texture);
    // A newer version without pixels in memory still counts as current, as there is nothing to
    // upload from. Render targets skip the version test because their contents exist on the GPU
    // alone. A picture with its own texture must also still suit its stored size.
    const bool current =
        record && (texture->isRenderTarget() || record->version == texture->getVersion() || !texture->hasPixels()) &&
        (!record->texture || pictures_.keepsStoredSize(texture, *record));
    if (!current) {
        const int width = texture->getPixelsWide();
        const int height = texture->getPixelsHigh();
        // Page height is settled while there are no pages yet. A content scale of 0.5 gives 512
        // rows; scales above 1 still give 1024.
        if (atlas_.pageCount() == 0) {
            const float scale = std::min(1.0f, Director::getInstance()->getContentScaleFactor());
            atlas_.setPageHeight(std::max(kLeastAtlasPageHeight, static_cast<int>(kAtlasPageSize * scale)));
        }
        if (!record) {
            record = new GlTextureRecord;
            record->owner = this;
            // Stored as the base type, the one recordOf casts back from.
            texture->rendererData = static_cast<StoredPicture*>(record);
            pictures_.add(texture);
            // The atlas takes its pixels from memory, whereas uploadOwn can stream from the file,
            // so small pictures alone are read in whole here. This must precede taking the pixel
            // pointer below.
            if (atlas_.accepts(width, height)) {
                texture->ensurePixels();  // a file's picture may not have been read yet, or was freed
            }
        }
        const uint8_t* pixels = texture->hasPixels() ? texture->getPixels().data() : nullptr;
        // A slot has a fixed size. A label that grows from 100 x 20 to 120 x 20 gives its slot
        // back and is placed anew.
        if (record->slot.page >= 0 && (record->slot.width != width || record->slot.height != height)) {
            atlas_.release(record->slot);
            record->slot = AtlasSlot{};
        }
        if (record->slot.page >= 0) {
            // Rewrites the slot in place, so the picture keeps its page and coordinates.
            atlas_.update(record->slot, pixels);
        } else if (!texture->isRenderTarget() && pixels && !record->texture && atlas_.accepts(width, height)) {
            // Render targets are kept out because a framebuffer needs a texture of its own, and a
            // picture that already has one stays with it.
            record->slot = atlas_.insert(pixels, width, height);
        }
        // Also catches an insert that came back without a page.
        if (record->slot.page < 0) {
            uploadOwn(texture, *record);
        }
        record->version = texture->getVersion();
        // Done last: pixels points into the memory that is released here.
        if (pixels) {
            texture->releaseCpuPixels();
        }
        // Uploading bound another texture; the applier must bind the batch's own again.
        boundTexture_ = 0;
    }
    if (record->slot.page < 0) {
        return TextureView{record->texture};
    }
    const auto pageWidth = static_cast<float>(atlas_.pageWidth());
    const auto pageHeight = static_cast<float>(atlas_.pageHeight());
    // A 256 x 64 slot at (512, 128) on a 1024 x 1024 page gives scales 0.25 and 0.0625 and offsets
    // 0.5 and 0.125, so u = 1 lands at 0.75.
    return TextureView{atlas_.pageTexture(record->slot.page), record->slot.width / pageWidth,
                       record->slot.height / pageHeight, record->slot.x / pageWidth, record->slot.y / pageHeight};
}

// Lists pictures with their own texture at the stored size, then each atlas page at full size
// however little of it is filled.
std::vector<std::string> GlRenderer::residentTextures() const {
    std::vector<std::string> lines;
    for (const Texture2D* texture : pictures_.stored()) {
        const GlTextureRecord* record = recordOf(texture);
        if (record->slot.page >= 0) {
            continue;  // counted with its atlas page
        }
        lines.push_back(StoredPictures::residentLine(texture, record->storedWidth, record->storedHeight));
    }
    for (size_t i = 0; i < atlas_.pageCount(); ++i) {
        lines.push_back(StoredPictures::residentLine("(atlas page: labels and small pictures)", atlas_.pageWidth(),
                                                     atlas_.pageHeight()));
    }
    return lines;
}

// The caller provides room for count vertices in out. w travels as the third position component,
// which the vertex shader multiplies by.
void GlRenderer::toGlVertices(const Vertex* in, int count, GlVertex* out) const {
    for (int i = 0; i < count; ++i) {
        out[i] = GlVertex{in[i].x,       in[i].y,       in[i].w,       in[i].u,      in[i].v,
                          in[i].color.r, in[i].color.g, in[i].color.b, in[i].color.a};
    }
}

// The changed parts are ignored, as is beginFrame's part: the whole target is cleared and painted.
void GlRenderer::draw(const DrawList& list, const std::vector<RedrawRect>& /*parts*/) {
    list.paintWith(*this, {});
}

void GlRenderer::beginFrame(const DrawList& list, const RedrawRect* /*part*/) {
    const FrameInfo& frame = list.frame();
    const int width = drawableWidth_ > 0 ? drawableWidth_ : static_cast<int>(frame.frameSize.width);
    const int height = drawableHeight_ > 0 ? drawableHeight_ : static_cast<int>(frame.frameSize.height);
    pictures_.setScreenPointsWide(frame.winSize.width);
    // The viewport is in pixels and coordinates are in points: a 1136 pixel drawable showing 568
    // points puts two pixels to a point. Starting all three stacks afresh also drops any clip left
    // open earlier.
    targets_.assign(1, Target{0, width, height, frame.winSize.width, frame.winSize.height});
    clips_.assign(1, {});
    stencilDirty_.assign(1, 0);  // the clear below zeroes every bit
    stencilPass_ = false;
    quads_ = 0;
    batch_.resetCounters();
    bindTarget(targets_.back());
    // Must come before the clear, which obeys the colour mask, stencil mask and scissor test.
    setCommonState();
    const Color4B clear = list.startColor();
    gl_.ClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::setCommonState() {
    // Without a depth test, later drawing covers earlier drawing, so list order decides what is on
    // top.
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_STENCIL_TEST);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Enable(GL_BLEND);
    // Straight alpha for colour; the alpha channel accumulates coverage so render targets stay
    // correct (their colours come out premultiplied, and are blended so when drawn: applyState).
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Has to agree with the blend call above, or applyState would skip a switch it needs.
    premultipliedBlend_ = false;
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Clipped content leaves this mask at 0, and a stencil clear would then change nothing.
    gl_.StencilMask(0xFF);
    gl_.ClearStencil(0);
    gl_.ActiveTexture(GL_TEXTURE0);
    forgetBoundState();
}

void GlRenderer::endFrame() {
    batch_.flush();
    // Read after the flush, which may add the frame's last draw call.
    lastDrawCalls_ = batch_.drawCalls();
    lastQuads_ = quads_;
}

// Resolves the texture, moves the coordinates into its atlas slot if it has one, and queues the
// quad. Nothing is drawn until the batch flushes.
void GlRenderer::drawQuad(Texture2D* texture, const Vertex v[4]) {
    GlVertex corners[4];
    toGlVertices(v, 4, corners);
    const TextureView view = textureFor(texture);
    if (view.scaleU != 1.0f || view.offsetU != 0.0f || view.scaleV != 1.0f || view.offsetV != 0.0f) {
        for (GlVertex& corner : corners) {
            // Expects coordinates from 0 to 1; beyond that they would sample neighbouring slots on
            // the page.
            corner.u = view.offsetU + corner.u * view.scaleU;
            corner.v = view.offsetV + corner.v * view.scaleV;
        }
    }
    GlBatchState state = stateFor(view.name);
    state.premultiplied = texture != nullptr && texture->hasPremultipliedAlpha();
    batch_.addQuad(state, corners);
    // Counts quads from this method alone; triangles are not included.
    ++quads_;
}

// Draws untextured triangles with the white texel. Leftover vertices are cut off: 7 become 6. The
// batch copies the vertices, so scratch_ can be reused by the next call.
void GlRenderer::drawTriangles(const Vertex* vertices, int count) {
    if (count < 3) {
        return;
    }
    count -= count % 3;
    scratch_.resize(static_cast<size_t>(count));
    toGlVertices(vertices, count, scratch_.data());
    batch_.addTriangles(stateFor(whiteTexture_), scratch_.data(), scratch_.size());
}

// Clip level n (1-based) owns stencil bit n-1. A pixel is inside the clip stack when every
// enclosing bit is set (or, for an inverted level, its own bit is clear).
void GlRenderer::applyStencil() {
    // Content inside a normal level 1 and an inverted level 2 gets mask 0b11 and reference 0b01:
    // bit 0 must be set and bit 1 clear.
    const std::vector<Clip>& clips = clips_.back();
    if (clips.empty()) {
        gl_.Disable(GL_STENCIL_TEST);
        gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    gl_.Enable(GL_STENCIL_TEST);
    GLuint reference = 0;
    GLuint mask = 0;
    // While the innermost shape is being drawn its own bit is left out of the test, as that bit is
    // what the pass writes.
    const size_t enclosing = stencilPass_ ? clips.size() - 1 : clips.size();
    for (size_t level = 0; level < enclosing; ++level) {
        mask |= 1u << level;
        reference |= clips[level].inverted ? 0u : 1u << level;
    }
    if (stencilPass_) {
        const GLuint own = 1u << (clips.size() - 1);
        gl_.StencilMask(own);
        // GL_REPLACE writes the reference value, so it must contain the own bit; the stencil mask
        // keeps the other levels' bits unchanged. For level 2 inside a normal level 1, the test
        // compares bit 0 and the write sets bit 1.
        gl_.StencilFunc(GL_EQUAL, reference | own, mask);
        gl_.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        gl_.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    } else {
        // Content tests the stencil but must not alter it.
        gl_.StencilMask(0);
        gl_.StencilFunc(GL_EQUAL, reference, mask);
        gl_.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
}

void GlRenderer::beginClip(float alphaThreshold, bool inverted) {
    // Quads already queued belong to the old stencil state, which is not part of GlBatchState, so
    // the batch would not split here by itself.
    batch_.flush();
    std::vector<Clip>& clips = clips_.back();
    if (clips.size() >= 8) {
        log("GlRenderer: clips nested deeper than 8 are drawn unclipped");
    }
    // Pushed even beyond level 8, so that the matching endClip removes this entry and not an
    // enclosing one.
    clips.push_back(Clip{inverted, alphaThreshold});
    if (clips.size() > 8) {
        return;
    }
    // The level's bit starts clear everywhere; the stencil drawing sets it. A clear in the
    // middle of a frame is not free, so a bit nothing has set since the last one is left alone.
    const GLuint own = 1u << (clips.size() - 1);
    if (stencilDirty_.back() & own) {
        // The mask confines the clear to this level's bit; the enclosing levels keep theirs. A
        // first clip at level 1 in a frame skips the clear, and a second one beside it needs it.
        gl_.StencilMask(own);
        gl_.Clear(GL_STENCIL_BUFFER_BIT);
    }
    stencilDirty_.back() |= own;
    stencilPass_ = true;
    applyStencil();
}

// Ends the stencil pass. The flush comes first so that the queued shapes still go to the stencil
// and not to the colour buffer.
void GlRenderer::beginClippedContent() {
    batch_.flush();
    stencilPass_ = false;
    if (clips_.back().size() <= 8) {
        applyStencil();
    }
}

void GlRenderer::endClip() {
    batch_.flush();
    std::vector<Clip>& clips = clips_.back();
    if (clips.empty()) {
        return;
    }
    // The level's bit is left set in the stencil; it drops out of the test, and its dirty mark
    // makes the next clip at this level clear it.
    clips.pop_back();
    stencilPass_ = false;
    applyStencil();
}

// The viewport is not part of a framebuffer, so each change of target has to set it again.
void GlRenderer::bindTarget(const Target& target) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl_.Viewport(0, 0, target.pixelWidth, target.pixelHeight);
}

// Starts drawing into a texture; endRenderTarget goes back to the screen. Passes do not nest,
// because the stacks are started afresh here. A null target just flushes the batch.
void GlRenderer::beginRenderTarget(Texture2D* target, bool clear, const Color4B& clearColor) {
    batch_.flush();
    if (!target) {
        return;
    }
    // Off-screen passes come between frames: the screen's entry only restores the default
    // framebuffer afterwards.
    targets_.assign(1, Target{0, drawableWidth_, drawableHeight_, 1.0f, 1.0f});
    clips_.assign(1, {});
    stencilDirty_.assign(1, 0xFF);  // the screen's stencil is not known here
    setCommonState();
    // Called for its effect: it makes the record and the GL texture that is attached below.
    textureFor(target);
    GlTextureRecord* record = recordOf(target);
    if (!record) {
        return;
    }
    if (!record->framebuffer) {
        gl_.GenFramebuffers(1, &record->framebuffer);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, record->framebuffer);
        gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, record->texture, 0);
        // A stencil buffer of its own, so clipping works off screen too.
        gl_.GenRenderbuffers(1, &record->depthStencil);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, record->depthStencil);
        // Without the packed format the buffer holds stencil alone, which is enough as depth
        // testing is off.
        const GLenum format = hasPackedDepthStencil_ ? kDepth24Stencil8 : GL_STENCIL_INDEX8;
        gl_.RenderbufferStorage(GL_RENDERBUFFER, format, target->getPixelsWide(), target->getPixelsHigh());
        if (hasPackedDepthStencil_) {
            gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, record->depthStencil);
        }
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, record->depthStencil);
        if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Tries again with colour alone. Drawing then still works, but clips have no effect,
            // since GL passes every stencil test when there is no stencil buffer.
            gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                log("GlRenderer: off-screen target %dx%d is not usable", target->getPixelsWide(),
                    target->getPixelsHigh());
            }
        }
    }
    const Size points = target->getContentSize();
    // All three stacks grow together here and shrink together in endRenderTarget.
    targets_.push_back(
        Target{record->framebuffer, target->getPixelsWide(), target->getPixelsHigh(), points.width, points.height});
    clips_.emplace_back();
    stencilDirty_.push_back(0);  // cleared below, with or without the colour
    stencilPass_ = false;
    bindTarget(targets_.back());
    applyStencil();
    gl_.StencilMask(0xFF);
    if (clear) {
        gl_.ClearColor(clearColor.r / 255.0f, clearColor.g / 255.0f, clearColor.b / 255.0f, clearColor.a / 255.0f);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else {
        // Keeps the colours from earlier passes, but the stencil is still cleared so that the
        // dirty bits of 0 hold true.
        gl_.Clear(GL_STENCIL_BUFFER_BIT);
    }
}

void GlRenderer::endRenderTarget() {
    // Must precede the pop: applyState scales by the last target, which has to be the one these
    // quads were made for.
    batch_.flush();
    // The screen's entry at the bottom is not popped.
    if (targets_.size() <= 1) {
        return;
    }
    targets_.pop_back();
    clips_.pop_back();
    stencilDirty_.pop_back();
    stencilPass_ = false;
    bindTarget(targets_.back());
    applyStencil();
}

// Copies the screen into an image, top row first. It does not flush, so call it after endFrame and
// before the buffers are swapped. A size of zero or less returns the image unread.
Image GlRenderer::readFrame() {
    const Target& screen = targets_.empty() ? Target{0, drawableWidth_, drawableHeight_, 0, 0} : targets_.front();
    Image image(screen.pixelWidth, screen.pixelHeight);
    if (screen.pixelWidth <= 0 || screen.pixelHeight <= 0) {
        return image;
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> rows(static_cast<size_t>(screen.pixelWidth) * screen.pixelHeight * 4);
    gl_.ReadPixels(0, 0, screen.pixelWidth, screen.pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's first row is the bottom one.
    const size_t stride = static_cast<size_t>(screen.pixelWidth) * 4;
    std::vector<uint8_t>& out = image.data();
    for (int y = 0; y < screen.pixelHeight; ++y) {
        // With 3 rows, output row 0 takes GL row 2, and row 2 takes row 0.
        std::memcpy(&out[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(screen.pixelHeight - 1 - y) * stride], stride);
    }
    // The window is opaque whatever the alpha channel says.
    for (size_t i = 3; i < out.size(); i += 4) {
        out[i] = 255;
    }
    return image;
}

}  // namespace lx
