#pragma once
// What a renderer keeps of the pictures it draws, wherever it keeps their pixels (GPU textures or
// arrays of its own): which pictures are stored, at how many pixels (a picture from a file that
// is never shown large is kept at the pixels the screen can show of it, with the file's size and
// coordinates), how their pixels reach the store (from the file a band of rows at a time, shrunk
// on the way, so that neither the picture nor its shrunk copy is ever whole in memory beside the
// stored one). Which of them to free as scenes come and go, the Renderer decides.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace lx {

class Renderer;
class Texture2D;

// The part of a renderer's record of a picture (in Texture2D::rendererData) kept here. A renderer
// derives its record from this and stores a pointer to this base in rendererData.
struct StoredPicture {
    Renderer* owner = nullptr;  // frees the record (Renderer::releasePicture)
    unsigned version = 0;       // the picture's version when stored
    int storedWidth = 0;        // fewer pixels than the picture's when shrunk
    int storedHeight = 0;
    unsigned screenScaleEpoch = 0;  // the screen scale its stored size was chosen for
};

class StoredPictures {
public:
    // firstRow and rowCount in stored rows; rgba is rowCount rows of the stored width.
    using Rows = std::function<void(int firstRow, int rowCount, const uint8_t* rgba)>;

    static StoredPicture* recordOf(const Texture2D* texture);
    // Has the renderer that keeps the picture free its copy (a texture that dies).
    static void release(Texture2D* texture);

    // The screen's size in pixels and in points across: the scale pictures are kept at.
    void setScreenPixelsWide(int pixels);
    void setScreenPointsWide(float points);

    void add(Texture2D* texture) { stored_.insert(texture); }
    void remove(Texture2D* texture) { stored_.erase(texture); }
    // Every picture with a record, as a copy: releasing them changes the set.
    std::vector<Texture2D*> all() const { return {stored_.begin(), stored_.end()}; }
    const std::unordered_set<Texture2D*>& stored() const { return stored_; }

    // The pixels a picture of its own is kept at on this screen (Texture2D::setLargestDrawScale).
    void storedSize(const Texture2D* texture, int& width, int& height) const;
    // Chooses the stored size now, for the screen as it is.
    void chooseStoredSize(const Texture2D* texture, StoredPicture& record) const;
    // False when the screen's scale changed so that the picture should be read again at
    // another size.
    bool keepsStoredSize(const Texture2D* texture, StoredPicture& record) const;
    static bool isShrunk(const Texture2D* texture, const StoredPicture& record);

    // Sends the picture's pixels at its stored size to `rows`, the top row first, a band at a
    // time: read from its file when it holds none, shrunk on the way where it is stored smaller.
    // False when the file no longer reads: every stored row has then been sent again transparent,
    // so the picture draws blank, as one never read does.
    static bool stream(Texture2D* texture, const StoredPicture& record, const Rows& rows);

    // A line of residentTextures(): the picture's name, stored size and bytes.
    static std::string residentLine(const Texture2D* texture, int width, int height);
    static std::string residentLine(const std::string& name, int width, int height);

private:
    std::unordered_set<Texture2D*> stored_;
    int pixelsWide_ = 0;
    float pointsWide_ = 0.0f;
    unsigned screenScaleEpoch_ = 1;  // changes with the screen's pixels per point
};

}  // namespace lx
