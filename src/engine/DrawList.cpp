/*
 * Records drawing calls as commands in painter's order, with their corners packed into one shared
 * vertex array that each drawing command indexes by first vertex and count. The clip calls move a
 * depth and a stencil flag that are stamped on whatever is added next, so they must come in the
 * order begin, content, end. The finished list can then be compared with another, digested, or
 * asked which pictures it uses and whether its first quad can stand in for the clear.
 */
#include "engine/DrawList.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/Texture2D.h"

namespace lx {

namespace {

// Reads the first vertex unconditionally, so count must be at least 1.
inline Rect boundsOf(const Vertex* vertices, int count) {
    float minX = vertices[0].x;
    float maxX = minX;
    float minY = vertices[0].y;
    float maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].x);
        maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y);
        maxY = std::max(maxY, vertices[i].y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// FNV-1a over 64-bit words.
class Digest {
public:
    void mix(uint64_t word) {
        for (int i = 0; i < 8; ++i, word >>= 8) {
            hash_ = (hash_ ^ (word & 0xFF)) * 1099511628211ull;
        }
    }
    // Hashes the bit pattern, so 0.0 and -0.0 give different digests although Vertex's == calls
    // them equal. Callers convert integers to uint64_t explicitly, since a plain unsigned int
    // would be ambiguous between the two overloads.
    void mix(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        mix(uint64_t{bits});
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;  // FNV-1a's offset basis
};

}  // namespace

DrawList::DrawList(Texture2D* target, bool clear, const Color4B& clearColor) : target_(target), clearTarget_(clear) {
    frame_.winSize = target ? target->getContentSize() : Size();
    frame_.clearColor = clearColor;
}

// The target and its clear flag stay as constructed; only the frame facts and the recorded
// contents are replaced.
void DrawList::restart(const FrameInfo& frame) {
    frame_ = frame;
    clear();
}

void DrawList::clear() {
    commands_.clear();
    vertices_.clear();
    clipDepth_ = 0;
    stencilPhase_ = false;
}

// The returned reference points into commands_, so finish with it before adding another command.
// The vertices passed in must not be this list's own, because the insert may move them.
DrawCommand& DrawList::add(DrawCommand::Kind kind, const Vertex* vertices, int count) {
    DrawCommand& command = commands_.emplace_back();
    command.kind = kind;
    command.clipDepth = clipDepth_;
    command.stencil = clipDepth_ > 0 && stencilPhase_;
    if (count > 0) {
        command.firstVertex = static_cast<uint32_t>(vertices_.size());
        command.vertexCount = static_cast<uint32_t>(count);
        vertices_.insert(vertices_.end(), vertices, vertices + count);
        command.extent = boundsOf(vertices, count);
    }
    return command;
}

void DrawList::hideBehindLast(const Rect& area) {
    if (!commands_.empty() && commands_.back().kind == DrawCommand::Kind::Quad && commands_.back().clipDepth == 0) {
        commands_.back().hides = area;
    }
}

// The list's array is resized before the corners are copied, so v must not point into this list's
// own vertices.
void DrawList::addQuad(Texture2D* texture, const Vertex v[4]) {
    addQuadWith(texture, [v](Vertex* corners) { std::copy(v, v + 4, corners); });
}

void DrawList::quadAdded(Texture2D* texture, size_t firstVertex) {
    // The path of nearly every command: written out for four corners, with nothing in between.
    DrawCommand& command = commands_.emplace_back();
    command.firstVertex = static_cast<uint32_t>(firstVertex);
    command.vertexCount = 4;
    command.clipDepth = clipDepth_;
    command.stencil = clipDepth_ > 0 && stencilPhase_;
    command.extent = boundsOf(vertices_.data() + firstVertex, 4);
    // Id and version are copied now, so a picture changed later no longer matches this command in
    // a comparison. A plain colour keeps null and zeros.
    if (texture) {
        command.texture = texture;
        command.textureId = texture->getId();
        command.textureVersion = texture->getVersion();
    }
}

void DrawList::addTriangles(const Vertex* vertices, int count) {
    // Drops an incomplete last triangle: 8 vertices become 6, and 2 become 0, which adds nothing.
    count -= count % 3;
    if (count >= 3) {
        add(DrawCommand::Kind::Triangles, vertices, count);
    }
}

void DrawList::beginClip(float alphaThreshold, bool inverted) {
    // Added before the depth rises, so the command carries the depth of the clip around it. For an
    // outermost clip, BeginClip has depth 0, its stencil, ClippedContent and content have 1, and
    // EndClip has 0 again.
    DrawCommand& command = add(DrawCommand::Kind::BeginClip, nullptr, 0);
    command.alphaThreshold = alphaThreshold;
    command.inverted = inverted;
    ++clipDepth_;
    stencilPhase_ = true;
}

void DrawList::beginClippedContent() {
    stencilPhase_ = false;
    add(DrawCommand::Kind::ClippedContent, nullptr, 0);
}

void DrawList::endClip() {
    // Lowered before the command is added, so EndClip matches its BeginClip. An endClip with no
    // clip open leaves the depth at 0.
    clipDepth_ = std::max(0, clipDepth_ - 1);
    stencilPhase_ = false;
    add(DrawCommand::Kind::EndClip, nullptr, 0);
}

bool DrawList::sameDrawing(size_t index, const DrawList& other, size_t otherIndex) const {
    const DrawCommand& command = commands_[index];
    const DrawCommand& theirs = other.commands_[otherIndex];
    // This also establishes equal vertex counts, without which the three-iterator std::equal below
    // could read past the other span.
    if (!command.sameApartFromVertices(theirs)) {
        return false;
    }
    const std::span<const Vertex> mine = vertices(command);
    const std::span<const Vertex> those = other.vertices(theirs);
    return std::equal(mine.begin(), mine.end(), those.begin());
}

bool DrawList::drawsAsDoes(const DrawList& other) const {
    // Commands alike in the same places hold their vertices in the same places too.
    return commands_.size() == other.commands_.size() && vertices_ == other.vertices_ &&
           std::equal(commands_.begin(), commands_.end(), other.commands_.begin(),
                      [](const DrawCommand& a, const DrawCommand& b) { return a.sameApartFromVertices(b); });
}

// True only when the clear can replace the first quad exactly. No clip can be open around it,
// since a BeginClip would itself be the first command. The float comparisons are exact: a near
// miss merely means the quad is drawn normally.
bool DrawList::startsWithFill() const {
    if (target_ || commands_.empty()) {
        return false;
    }
    const DrawCommand& first = commands_.front();
    if (first.kind != DrawCommand::Kind::Quad || first.texture) {
        return false;
    }
    const Vertex* v = vertices_.data() + first.firstVertex;
    for (int i = 0; i < 4; ++i) {
        if (v[i].w != 1.0f || v[i].color != v[0].color) {
            return false;
        }
    }
    // Corners in the order of a quad upright on screen, so that it is the rectangle they bound.
    const bool upright = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x;
    const Rect& area = first.extent;
    return v[0].color.a == 255 && upright && area.getMinX() <= 0.0f && area.getMinY() <= 0.0f &&
           area.getMaxX() >= frame_.winSize.width && area.getMaxY() >= frame_.winSize.height;
}

Color4B DrawList::startColor() const {
    return startsWithFill() ? vertices_[commands_.front().firstVertex].color : frame_.clearColor;
}

// For sheets A, A, plain colour, A, B, A the set is consulted at the first A, at B and at the last
// A, and the result is A, B. A plain colour leaves `last` alone, so it does not break a run.
std::vector<Texture2D*> DrawList::pictures() const {
    std::vector<Texture2D*> pictures;
    std::unordered_set<const Texture2D*> seen;
    const Texture2D* last = nullptr;
    for (const DrawCommand& command : commands_) {
        // Neighbours mostly draw from the same sheet: only a change of picture is looked up.
        if (command.texture && command.texture != last && seen.insert(command.texture).second) {
            pictures.push_back(command.texture);
        }
        last = command.texture ? command.texture : last;
    }
    return pictures;
}

// With a frame 1600 pixels wide showing 800 points, there are 2 pixels per point, and a part at x
// 100 starts at point 50. Both window sizes must be non-zero.
Rect DrawList::pointsOf(const RedrawRect& part) const {
    const float perPointX = frame_.frameSize.width / frame_.winSize.width;
    const float perPointY = frame_.frameSize.height / frame_.winSize.height;
    return Rect(static_cast<float>(part.x) / perPointX, static_cast<float>(part.y) / perPointY,
                static_cast<float>(part.width) / perPointX, static_cast<float>(part.height) / perPointY);
}

uint64_t DrawList::digest() const {
    Digest digest;
    for (const DrawCommand& command : commands_) {
        digest.mix(static_cast<uint64_t>(command.kind));
        digest.mix(static_cast<uint64_t>(command.textureId));
        digest.mix(uint64_t{command.textureVersion});
        digest.mix(command.alphaThreshold);
        digest.mix(uint64_t{command.inverted});
        digest.mix(uint64_t{command.vertexCount});
        for (const Vertex& v : vertices(command)) {
            for (const float value : {v.x, v.y, v.w, v.u, v.v}) {
                digest.mix(value);
            }
            digest.mix(uint64_t{v.color.r} | uint64_t{v.color.g} << 8 | uint64_t{v.color.b} << 16 |
                       uint64_t{v.color.a} << 24);
        }
    }
    return digest.value();
}

// Clipping commands have no extent to test and must always pass: skipping one would leave the
// painter's begin and end calls unpaired.
bool DrawList::touches(const DrawCommand& command, const Rect& area) {
    return command.isClipping() || command.extent.intersectsRect(area);
}

}  // namespace lx
