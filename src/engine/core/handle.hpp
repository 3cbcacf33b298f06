#pragma once
// Weak handles to engine objects. Everything that can die (scene objects,
// components) is held across frames through a Handle: once the object is
// destroyed every handle to it reads as absent, it never dangles. A raw pointer
// taken from a handle is good for the current call only.

#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

class Object;

namespace detail {
// Shared by an object and all handles to it; the object clears `target` in its
// destructor, which is what makes every handle read as absent afterwards.
struct Anchor {
    Object* target = nullptr;
};
}  // namespace detail

// Base of everything a handle can point at.
class Object {
public:
    Object() : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}
    virtual ~Object() { anchor_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : anchor_(p ? p->anchor() : nullptr), ptr_(p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : anchor_(other.anchor_), ptr_(other.ptr_) {}

    // The object, or nullptr once it is destroyed.
    T* get() const { return anchor_ && anchor_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() { anchor_.reset(); ptr_ = nullptr; }

    // Same object (both absent counts as equal, like two null references).
    template <class U>
    bool operator==(const Handle<U>& o) const {
        const Object* a = get();
        const Object* b = o.get();
        return a == b;
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    template <class U>
    Handle<U> as() const {
        return Handle<U>(dynamic_cast<U*>(get()));
    }

private:
    template <class U>
    friend class Handle;
    std::shared_ptr<detail::Anchor> anchor_;
    T* ptr_ = nullptr;
};

}  // namespace engine
