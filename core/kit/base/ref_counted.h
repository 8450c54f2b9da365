// Intrusive reference counting: RefCounted (one thread), RefCountedThreadSafe
// (atomic count) and the owning handle scoped_refptr.
//
// An object starts with no references; the first scoped_refptr that takes it
// (usually through MakeRefCounted) adds the first one, and the Release() that
// drops the last one hands it to its traits' Destruct() (by default: delete).
#ifndef BASE_REF_COUNTED_H_
#define BASE_REF_COUNTED_H_

#include <atomic>
#include <cstddef>
#include <functional>
#include <ostream>
#include <type_traits>
#include <utility>

#include "base/logging.h"

namespace base {
namespace subtle {

class RefCountedBase {
 public:
  RefCountedBase(const RefCountedBase&) = delete;
  RefCountedBase& operator=(const RefCountedBase&) = delete;

  bool HasOneRef() const { return ref_count_ == 1; }
  bool HasAtLeastOneRef() const { return ref_count_ >= 1; }

 protected:
  RefCountedBase() = default;
  ~RefCountedBase() {
    DCHECK(in_dtor_) << "RefCounted object deleted without calling Release()";
  }

  void AddRef() const {
    DCHECK(!in_dtor_);
    ++ref_count_;
  }

  // Returns true when the last reference went away.
  bool Release() const {
    DCHECK(!in_dtor_);
    DCHECK_GT(ref_count_, 0);
    if (--ref_count_ == 0) {
      in_dtor_ = true;
      return true;
    }
    return false;
  }

 private:
  mutable int ref_count_ = 0;
  mutable bool in_dtor_ = false;
};

class RefCountedThreadSafeBase {
 public:
  RefCountedThreadSafeBase(const RefCountedThreadSafeBase&) = delete;
  RefCountedThreadSafeBase& operator=(const RefCountedThreadSafeBase&) = delete;

  bool HasOneRef() const {
    return ref_count_.load(std::memory_order_acquire) == 1;
  }
  bool HasAtLeastOneRef() const {
    return ref_count_.load(std::memory_order_acquire) >= 1;
  }

 protected:
  RefCountedThreadSafeBase() = default;
  ~RefCountedThreadSafeBase() {
    DCHECK(in_dtor_.load(std::memory_order_relaxed))
        << "RefCountedThreadSafe object deleted without calling Release()";
  }

  void AddRef() const {
    DCHECK(!in_dtor_.load(std::memory_order_relaxed));
    ref_count_.fetch_add(1, std::memory_order_relaxed);
  }

  // Returns true when the last reference went away. The acquire/release pair
  // makes every write done under the other references visible to the
  // destructor.
  bool Release() const {
    const int before = ref_count_.fetch_sub(1, std::memory_order_acq_rel);
    DCHECK_GT(before, 0);
    if (before == 1) {
      in_dtor_.store(true, std::memory_order_relaxed);
      return true;
    }
    return false;
  }

 private:
  mutable std::atomic<int> ref_count_{0};
  mutable std::atomic<bool> in_dtor_{false};
};

}  // namespace subtle

template <class T, typename Traits>
class RefCounted;

template <typename T>
struct DefaultRefCountedTraits {
  static void Destruct(const T* x) {
    RefCounted<T, DefaultRefCountedTraits>::DeleteInternal(x);
  }
};

// A class T derives from RefCounted<T>; its destructor should be private or
// protected with `friend class base::RefCounted<T>;`.
template <class T, typename Traits = DefaultRefCountedTraits<T>>
class RefCounted : public subtle::RefCountedBase {
 public:
  RefCounted() = default;

  void AddRef() const { subtle::RefCountedBase::AddRef(); }
  void Release() const {
    if (subtle::RefCountedBase::Release())
      Traits::Destruct(static_cast<const T*>(this));
  }

 protected:
  ~RefCounted() = default;

 private:
  friend struct DefaultRefCountedTraits<T>;
  template <typename U>
  static void DeleteInternal(const U* x) {
    delete x;
  }
};

template <class T, typename Traits>
class RefCountedThreadSafe;

template <typename T>
struct DefaultRefCountedThreadSafeTraits {
  static void Destruct(const T* x) {
    RefCountedThreadSafe<T, DefaultRefCountedThreadSafeTraits>::DeleteInternal(
        x);
  }
};

// Like RefCounted, but references may be added and dropped on any thread. The
// object is destroyed on the thread that drops the last reference, unless
// Traits::Destruct sends it elsewhere (e.g. deletes it on an owning thread):
//
//   struct DeleteOnOwner { static void Destruct(const Foo* foo); };
//   class Foo : public base::RefCountedThreadSafe<Foo, DeleteOnOwner> {...};
template <class T, typename Traits = DefaultRefCountedThreadSafeTraits<T>>
class RefCountedThreadSafe : public subtle::RefCountedThreadSafeBase {
 public:
  RefCountedThreadSafe() = default;

  void AddRef() const { subtle::RefCountedThreadSafeBase::AddRef(); }
  void Release() const {
    if (subtle::RefCountedThreadSafeBase::Release())
      Traits::Destruct(static_cast<const T*>(this));
  }

 protected:
  ~RefCountedThreadSafe() = default;

 private:
  friend struct DefaultRefCountedThreadSafeTraits<T>;
  template <typename U>
  static void DeleteInternal(const U* x) {
    delete x;
  }
};

// A reference-counted holder for a value that is not reference counted itself.
template <typename T>
class RefCountedData : public RefCountedThreadSafe<base::RefCountedData<T>> {
 public:
  RefCountedData() : data() {}
  RefCountedData(const T& in_value) : data(in_value) {}
  RefCountedData(T&& in_value) : data(std::move(in_value)) {}

  T data;

 private:
  friend class base::RefCountedThreadSafe<base::RefCountedData<T>>;
  ~RefCountedData() = default;
};

}  // namespace base

// Owns one reference to a reference-counted T (anything with AddRef/Release).
template <class T>
class scoped_refptr {
 public:
  using element_type = T;

  constexpr scoped_refptr() = default;
  constexpr scoped_refptr(std::nullptr_t) {}

  scoped_refptr(T* p) : ptr_(p) {
    if (ptr_)
      AddRef(ptr_);
  }

  scoped_refptr(const scoped_refptr& r) : scoped_refptr(r.ptr_) {}

  template <typename U,
            typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  scoped_refptr(const scoped_refptr<U>& r) : scoped_refptr(r.get()) {}

  scoped_refptr(scoped_refptr&& r) noexcept
      : ptr_(std::exchange(r.ptr_, nullptr)) {}

  template <typename U,
            typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  scoped_refptr(scoped_refptr<U>&& r) noexcept
      : ptr_(std::exchange(r.ptr_, nullptr)) {}

  ~scoped_refptr() {
    if (ptr_)
      Release(ptr_);
  }

  T* get() const { return ptr_; }

  T& operator*() const {
    DCHECK(ptr_);
    return *ptr_;
  }

  T* operator->() const {
    DCHECK(ptr_);
    return ptr_;
  }

  scoped_refptr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  scoped_refptr& operator=(T* p) { return *this = scoped_refptr(p); }

  // Unified copy and move assignment; safe for self-assignment.
  scoped_refptr& operator=(scoped_refptr r) noexcept {
    swap(r);
    return *this;
  }

  // Drops the reference (if any); the handle is null afterwards.
  void reset() { scoped_refptr().swap(*this); }

  void swap(scoped_refptr& r) noexcept { std::swap(ptr_, r.ptr_); }

  explicit operator bool() const { return ptr_ != nullptr; }

 protected:
  T* ptr_ = nullptr;

 private:
  template <typename U>
  friend class scoped_refptr;

  // Out of line so that a scoped_refptr<T> member may be declared while T is
  // still incomplete.
  static void AddRef(T* ptr);
  static void Release(T* ptr);
};

template <typename T>
void scoped_refptr<T>::AddRef(T* ptr) {
  ptr->AddRef();
}

template <typename T>
void scoped_refptr<T>::Release(T* ptr) {
  ptr->Release();
}

template <typename T, typename U>
bool operator==(const scoped_refptr<T>& lhs, const scoped_refptr<U>& rhs) {
  return lhs.get() == rhs.get();
}

template <typename T, typename U>
bool operator==(const scoped_refptr<T>& lhs, const U* rhs) {
  return lhs.get() == rhs;
}

template <typename T>
bool operator==(const scoped_refptr<T>& lhs, std::nullptr_t) {
  return !lhs;
}

template <typename T, typename U>
bool operator<(const scoped_refptr<T>& lhs, const scoped_refptr<U>& rhs) {
  return lhs.get() < rhs.get();
}

template <typename T>
std::ostream& operator<<(std::ostream& out, const scoped_refptr<T>& p) {
  return out << p.get();
}

template <typename T>
void swap(scoped_refptr<T>& lhs, scoped_refptr<T>& rhs) noexcept {
  lhs.swap(rhs);
}

namespace std {
template <typename T>
struct hash<scoped_refptr<T>> {
  size_t operator()(const scoped_refptr<T>& p) const {
    return std::hash<T*>()(p.get());
  }
};
}  // namespace std

namespace base {

using ::scoped_refptr;

// Creates a T and returns the first reference to it.
template <typename T, typename... Args>
scoped_refptr<T> MakeRefCounted(Args&&... args) {
  return scoped_refptr<T>(new T(std::forward<Args>(args)...));
}

// Takes a reference to an existing object without naming its type.
template <typename T>
scoped_refptr<T> WrapRefCounted(T* t) {
  return scoped_refptr<T>(t);
}

}  // namespace base

#endif  // BASE_REF_COUNTED_H_
