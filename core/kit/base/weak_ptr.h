// Weak pointers: a WeakPtr<T> reads as null once its owner (a WeakPtrFactory
// member, or the SupportsWeakPtr base of the object) has invalidated it. A
// callback bound to a method through a WeakPtr does nothing once the pointer
// is invalid (bind.h).
//
// The validity flag is an atomic in a reference-counted block shared by the
// owner and all its WeakPtrs, so copying a WeakPtr or testing it on another
// thread (e.g. in a task posted there) is free of data races with the owner
// invalidating it. Dereferencing the object is only safe where the owner
// cannot destroy it meanwhile: normally on the owner's own thread.
#ifndef BASE_WEAK_PTR_H_
#define BASE_WEAK_PTR_H_

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "base/logging.h"
#include "base/ref_counted.h"

namespace base {

template <typename T>
class SupportsWeakPtr;
template <typename T>
class WeakPtr;

namespace internal {

class WeakReference {
 public:
  class Flag : public RefCountedThreadSafe<Flag> {
   public:
    Flag() = default;
    void Invalidate() { valid_.store(false, std::memory_order_release); }
    bool IsValid() const { return valid_.load(std::memory_order_acquire); }

   private:
    friend class RefCountedThreadSafe<Flag>;
    ~Flag() = default;

    std::atomic<bool> valid_{true};
  };

  WeakReference() = default;
  explicit WeakReference(scoped_refptr<const Flag> flag)
      : flag_(std::move(flag)) {}

  bool IsValid() const { return flag_ && flag_->IsValid(); }
  void Reset() { flag_ = nullptr; }

 private:
  scoped_refptr<const Flag> flag_;
};

class WeakReferenceOwner {
 public:
  WeakReferenceOwner() = default;
  WeakReferenceOwner(const WeakReferenceOwner&) = delete;
  WeakReferenceOwner& operator=(const WeakReferenceOwner&) = delete;
  ~WeakReferenceOwner() { Invalidate(); }

  WeakReference GetRef() const {
    if (!flag_)
      flag_ = MakeRefCounted<WeakReference::Flag>();
    return WeakReference(flag_);
  }

  // True while some WeakPtr handed out since the last invalidation exists.
  bool HasRefs() const { return flag_ && !flag_->HasOneRef(); }

  // Existing WeakPtrs become null; later GetRef() calls start a new flag.
  void Invalidate() {
    if (flag_) {
      flag_->Invalidate();
      flag_ = nullptr;
    }
  }

 private:
  mutable scoped_refptr<WeakReference::Flag> flag_;
};

}  // namespace internal

template <typename T>
class WeakPtr {
 public:
  WeakPtr() = default;
  WeakPtr(std::nullptr_t) {}

  // A WeakPtr<Derived> converts to a WeakPtr<Base>.
  template <typename U,
            typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  WeakPtr(const WeakPtr<U>& other) : ref_(other.ref_), ptr_(other.ptr_) {}
  template <typename U,
            typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  WeakPtr(WeakPtr<U>&& other)
      : ref_(std::move(other.ref_)), ptr_(std::exchange(other.ptr_, nullptr)) {}

  WeakPtr(const WeakPtr&) = default;
  WeakPtr& operator=(const WeakPtr&) = default;
  WeakPtr(WeakPtr&& other) noexcept
      : ref_(std::move(other.ref_)), ptr_(std::exchange(other.ptr_, nullptr)) {}
  WeakPtr& operator=(WeakPtr&& other) noexcept {
    ref_ = std::move(other.ref_);
    ptr_ = std::exchange(other.ptr_, nullptr);
    return *this;
  }

  T* get() const { return ref_.IsValid() ? ptr_ : nullptr; }

  T& operator*() const {
    T* p = get();
    CHECK(p) << "dereferencing an invalid WeakPtr";
    return *p;
  }
  T* operator->() const {
    T* p = get();
    CHECK(p) << "dereferencing an invalid WeakPtr";
    return p;
  }

  explicit operator bool() const { return get() != nullptr; }

  void reset() {
    ref_.Reset();
    ptr_ = nullptr;
  }

 private:
  template <typename U>
  friend class WeakPtr;
  template <typename U>
  friend class WeakPtrFactory;
  template <typename U>
  friend class SupportsWeakPtr;
  template <typename Derived>
  friend WeakPtr<Derived> AsWeakPtr(Derived* t);

  WeakPtr(internal::WeakReference ref, T* ptr)
      : ref_(std::move(ref)), ptr_(ptr) {}

  internal::WeakReference ref_;
  // Kept even after invalidation but never handed out then.
  T* ptr_ = nullptr;
};

template <typename T>
bool operator==(const WeakPtr<T>& weak_ptr, std::nullptr_t) {
  return !weak_ptr;
}

// A member of T (declared last, so that it is destroyed first) that hands out
// WeakPtrs to T.
template <typename T>
class WeakPtrFactory {
 public:
  explicit WeakPtrFactory(T* ptr) : ptr_(ptr) {}
  WeakPtrFactory(const WeakPtrFactory&) = delete;
  WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;
  ~WeakPtrFactory() = default;

  WeakPtr<T> GetWeakPtr() const { return WeakPtr<T>(owner_.GetRef(), ptr_); }

  void InvalidateWeakPtrs() { owner_.Invalidate(); }
  bool HasWeakPtrs() const { return owner_.HasRefs(); }

 private:
  internal::WeakReferenceOwner owner_;
  T* ptr_;
};

// A base class alternative to WeakPtrFactory. The pointers are invalidated
// when this base is destroyed, which is after the derived class's destructor
// has run.
template <typename T>
class SupportsWeakPtr {
 public:
  SupportsWeakPtr() = default;
  SupportsWeakPtr(const SupportsWeakPtr&) = delete;
  SupportsWeakPtr& operator=(const SupportsWeakPtr&) = delete;

  WeakPtr<T> AsWeakPtr() {
    return WeakPtr<T>(owner_.GetRef(), static_cast<T*>(this));
  }

 protected:
  ~SupportsWeakPtr() = default;

  void InvalidateWeakPtrs() { owner_.Invalidate(); }
  bool HasWeakPtrs() const { return owner_.HasRefs(); }

 private:
  template <typename Derived>
  friend WeakPtr<Derived> AsWeakPtr(Derived* t);

  internal::WeakReferenceOwner owner_;
};

namespace internal {
template <typename Base>
Base* SupportsWeakPtrBaseOf(SupportsWeakPtr<Base>*);
}  // namespace internal

// For a class Derived that inherits SupportsWeakPtr<Base>: a WeakPtr typed as
// the derived class.
template <typename Derived>
WeakPtr<Derived> AsWeakPtr(Derived* t) {
  using Base = std::remove_pointer_t<decltype(internal::SupportsWeakPtrBaseOf(
      static_cast<Derived*>(nullptr)))>;
  SupportsWeakPtr<Base>* base = t;
  return WeakPtr<Derived>(base->owner_.GetRef(), t);
}

}  // namespace base

#endif  // BASE_WEAK_PTR_H_
