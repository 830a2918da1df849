#pragma once
// Reference-counted base of every engine object. create() hands out an autoreleased
// object (count 1, released when the director drains the pool after the frame); whoever
// keeps it calls retain(), and release() when done.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lx {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches 0.
    void release();
    // Queues one release() for the end of the current frame.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned int referenceCount_ = 1;
};

// The objects waiting for their deferred release().
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    // Releases everything queued, also what gets queued while draining.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Two-phase construction: allocates T, runs init(args...), and returns the autoreleased
// object, or nullptr (object deleted) when init fails.
template <typename T, typename... Args>
T* create(Args&&... args) {
    T* object = new T();
    return initialized(object, object->init(static_cast<Args&&>(args)...));
}

// Autoreleases an object made with new and hands it back.
template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// The create() ending: the autoreleased object when its init succeeded, else nullptr (deleted).
template <typename T>
T* initialized(T* object, bool ok) {
    if (ok)
        return autoreleased(object);
    delete object;
    return nullptr;
}

}  // namespace lx

// Declares `static T* create()` running `bool init()`, for classes deriving from an engine node.
#define LX_CREATE(Type)              \
    static Type* create() {          \
        return ::lx::create<Type>(); \
    }
