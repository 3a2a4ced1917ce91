// Intrusive reference counting. Main thread only.
//
// Ownership model: `T::create()` returns a pointer whose single reference is held by the
// AutoreleasePool; the Director drains the pool at the end of every frame. Whoever keeps the object
// beyond the frame retains it: a parent retains its children (addChild), a node retains the actions it
// runs, the event dispatcher retains listeners. So game code simply writes
//     auto sprite = Sprite::create("a.png"); layer->addChild(sprite);
// and keeps raw pointers to nodes it has added (valid while they stay in the tree).
#pragma once

#include <concepts>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

// Builds `T` with `args`, runs `init()` when T has one, and autoreleases it. Returns
// nullptr (and frees the object) when init() fails. Classes use it in their static create().
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* obj = new T(static_cast<Args&&>(args)...);
    if constexpr (requires {
                      { obj->init() } -> std::same_as<bool>;
                  }) {
        if (!obj->init()) {
            delete obj;
            return nullptr;
        }
    }
    obj->autorelease();
    return obj;
}

// Strong handle for engine code that keeps a Ref across frames outside the node tree.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    RefPtr& operator=(RefPtr o) noexcept {
        T* tmp = p_;
        p_ = o.p_;
        o.p_ = tmp;
        return *this;
    }
    ~RefPtr() {
        if (p_) p_->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }

private:
    T* p_ = nullptr;
};

}  // namespace engine
