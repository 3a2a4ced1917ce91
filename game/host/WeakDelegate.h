#pragma once

#include <memory>
#include <utility>

// A delegate pointer that turns null as soon as its owner's life token expires, so a screen removed
// before a host report arrives is never called.
template <class T>
class WeakDelegate {
public:
    void set(T* delegate, std::weak_ptr<void> life) {
        delegate_ = delegate;
        life_ = std::move(life);
    }
    void clear() { set(nullptr, {}); }
    // The delegate while its owner lives, else nullptr.
    T* get() const { return delegate_ && !life_.expired() ? delegate_ : nullptr; }

private:
    T* delegate_ = nullptr;
    std::weak_ptr<void> life_;
};
