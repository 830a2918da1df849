#pragma once
// Owning handle for a Ref held outside the scene graph: retains on copy, releases on reset.
#include <cstddef>
#include <utility>

namespace lx {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_)
            p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) { return *this = RefPtr(o); }
    RefPtr& operator=(RefPtr&& o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    RefPtr& operator=(T* p) { return *this = RefPtr(p); }

    void reset() {
        if (p_)
            std::exchange(p_, nullptr)->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* p) const { return p_ == p; }

private:
    T* p_ = nullptr;
};

// Wraps a freshly allocated object (count 1) without an extra retain.
template <typename T>
RefPtr<T> adoptRef(T* p) {
    RefPtr<T> r(p);
    if (p)
        p->release();
    return r;
}

}  // namespace lx
