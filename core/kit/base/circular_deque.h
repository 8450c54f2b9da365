// base::circular_deque<T>: a double-ended queue in one ring buffer. Like
// std::deque, but with contiguous storage that is reused as elements come and
// go at both ends, so a queue that stays about the same size never
// allocates. Any change of size may invalidate iterators; references stay
// valid only while the capacity does not change.
#ifndef BASE_CIRCULAR_DEQUE_H_
#define BASE_CIRCULAR_DEQUE_H_

#include <stddef.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "base/logging.h"

namespace base {

// Stores elements in a ring of raw memory, where a logical index counts from the front and
// Physical() turns it into a slot. Adding at either end constructs one element in a free slot;
// insertion and erasure in the middle build on those end operations plus std::rotate or std::move.
// When no slot is free, GrowIfFull() has Reallocate() carry the elements into a larger buffer with
// the front at slot 0. Iterators hold a deque pointer and a logical index rather than an address,
// so dereferencing one goes through the checked operator[].
template <typename T>
class circular_deque;

namespace internal {

// A position by logical index, so it stays meaningful across wrap-around.
template <typename Deque, typename ValueRef, typename ValuePtr>
class circular_deque_iterator {
 public:
  using difference_type = ptrdiff_t;
  using value_type = typename Deque::value_type;
  using pointer = ValuePtr;
  using reference = ValueRef;
  using iterator_category = std::random_access_iterator_tag;

  circular_deque_iterator() = default;
  circular_deque_iterator(Deque* deque, size_t index)
      : deque_(deque), index_(index) {}
  // Conversion from iterator to const_iterator.
  template <typename OtherRef, typename OtherPtr>
  circular_deque_iterator(
      const circular_deque_iterator<std::remove_const_t<Deque>,
                                    OtherRef,
                                    OtherPtr>& other)
      : deque_(other.deque_), index_(other.index_) {}

  reference operator*() const { return (*deque_)[index_]; }
  pointer operator->() const { return &(*deque_)[index_]; }
  // Adds in signed arithmetic so that a negative n works: index_ 5 with n = -2 reads element 3.
  reference operator[](difference_type n) const {
    return (
        *deque_)[static_cast<size_t>(static_cast<difference_type>(index_) + n)];
  }

  circular_deque_iterator& operator++() {
    ++index_;
    return *this;
  }
  circular_deque_iterator operator++(int) {
    auto copy = *this;
    ++index_;
    return copy;
  }
  circular_deque_iterator& operator--() {
    --index_;
    return *this;
  }
  circular_deque_iterator operator--(int) {
    auto copy = *this;
    --index_;
    return copy;
  }
  // Moving is not range-checked; a position outside the deque is noticed only when it is
  // dereferenced.
  circular_deque_iterator& operator+=(difference_type n) {
    index_ = static_cast<size_t>(static_cast<difference_type>(index_) + n);
    return *this;
  }
  circular_deque_iterator& operator-=(difference_type n) { return *this += -n; }
  friend circular_deque_iterator operator+(circular_deque_iterator it,
                                           difference_type n) {
    return it += n;
  }
  friend circular_deque_iterator operator+(difference_type n,
                                           circular_deque_iterator it) {
    return it += n;
  }
  friend circular_deque_iterator operator-(circular_deque_iterator it,
                                           difference_type n) {
    return it -= n;
  }
  // Casting before subtracting gives a signed distance: indexes 1 and 4 yield -3, where size_t
  // would wrap.
  friend difference_type operator-(const circular_deque_iterator& a,
                                   const circular_deque_iterator& b) {
    return static_cast<difference_type>(a.index_) -
           static_cast<difference_type>(b.index_);
  }
  // Only the indexes are compared, so the result is meaningful only for two iterators of the same
  // deque.
  friend bool operator==(const circular_deque_iterator& a,
                         const circular_deque_iterator& b) {
    return a.index_ == b.index_;
  }
  friend auto operator<=>(const circular_deque_iterator& a,
                          const circular_deque_iterator& b) {
    return a.index_ <=> b.index_;
  }

  size_t index() const { return index_; }

 private:
  // The converting constructor reads the private members of another instantiation, which needs
  // this friendship.
  template <typename, typename, typename>
  friend class circular_deque_iterator;

  Deque* deque_ = nullptr;
  // Distance from the front, not a slot: after a pop_front() the same iterator refers to the
  // element that followed.
  size_t index_ = 0;
};

}  // namespace internal

// Invariant: live objects fill exactly size_ slots starting at head_ and wrapping from the last
// slot to slot 0; the other slots are raw memory. With capacity 4, head_ 3 and size_ 2, the
// elements sit in slots 3 and 0.
template <typename T>
class circular_deque {
 public:
  using value_type = T;
  using size_type = size_t;
  using difference_type = ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = internal::circular_deque_iterator<circular_deque, T&, T*>;
  using const_iterator = internal::
      circular_deque_iterator<const circular_deque, const T&, const T*>;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  circular_deque() = default;
  explicit circular_deque(size_type count) { resize(count); }
  circular_deque(size_type count, const T& value) { resize(count, value); }
  // The enable_if keeps integer pairs out: for circular_deque<int>(5, 7) this template would
  // otherwise match better than (count, value) and treat 5 as an iterator.
  template <class InputIterator,
            typename = std::enable_if_t<!std::is_integral_v<InputIterator>>>
  circular_deque(InputIterator first, InputIterator last) {
    assign(first, last);
  }
  circular_deque(std::initializer_list<T> init) { assign(init); }
  circular_deque(const circular_deque& other) {
    reserve(other.size());
    for (const T& v : other)
      emplace_back(v);
  }
  // Takes over the buffer, so no element moves. Zeroing the fields leaves `other` empty but usable
  // and keeps its destructor from freeing the same buffer.
  circular_deque(circular_deque&& other) noexcept
      : buffer_(std::exchange(other.buffer_, nullptr)),
        capacity_(std::exchange(other.capacity_, 0)),
        head_(std::exchange(other.head_, 0)),
        size_(std::exchange(other.size_, 0)) {}
  ~circular_deque() {
    // Deallocate() frees memory only, so the elements must be destroyed first.
    clear();
    Deallocate(buffer_, capacity_);
  }

  circular_deque& operator=(const circular_deque& other) {
    if (this != &other) {
      // The copy is finished before this deque changes; the swap then hands the old contents to
      // `copy`, which destroys them at the end of the block.
      circular_deque copy(other);
      swap(copy);
    }
    return *this;
  }
  circular_deque& operator=(circular_deque&& other) noexcept {
    if (this != &other) {
      // The temporary ends up with the old elements and destroys them here, instead of leaving
      // them in `other`.
      circular_deque moved(std::move(other));
      swap(moved);
    }
    return *this;
  }
  circular_deque& operator=(std::initializer_list<T> ilist) {
    assign(ilist);
    return *this;
  }

  void assign(size_type count, const T& value) {
    clear();
    reserve(count);
    for (size_type i = 0; i < count; ++i)
      emplace_back(value);
  }
  template <typename InputIterator,
            typename = std::enable_if_t<!std::is_integral_v<InputIterator>>>
  void assign(InputIterator first, InputIterator last) {
    clear();
    // Grows step by step, because a single-pass input iterator cannot be measured without using it
    // up.
    for (; first != last; ++first)
      emplace_back(*first);
  }
  void assign(std::initializer_list<T> value) {
    assign(value.begin(), value.end());
  }

  // Element access. Indexes out of range are fatal.
  const_reference at(size_type i) const {
    CHECK_LT(i, size_);
    return buffer_[Physical(i)];
  }
  reference at(size_type i) {
    CHECK_LT(i, size_);
    return buffer_[Physical(i)];
  }
  const_reference operator[](size_type i) const {
    CHECK_LT(i, size_);
    return buffer_[Physical(i)];
  }
  reference operator[](size_type i) {
    CHECK_LT(i, size_);
    return buffer_[Physical(i)];
  }
  reference front() { return (*this)[0]; }
  const_reference front() const { return (*this)[0]; }
  // On an empty deque size_ - 1 wraps to the largest size_t, which the check in operator[]
  // rejects.
  reference back() { return (*this)[size_ - 1]; }
  const_reference back() const { return (*this)[size_ - 1]; }

  iterator begin() { return iterator(this, 0); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator cbegin() const { return begin(); }
  iterator end() { return iterator(this, size_); }
  const_iterator end() const { return const_iterator(this, size_); }
  const_iterator cend() const { return end(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  const_reverse_iterator rbegin() const {
    return const_reverse_iterator(end());
  }
  const_reverse_iterator crbegin() const { return rbegin(); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rend() const {
    return const_reverse_iterator(begin());
  }
  const_reverse_iterator crend() const { return rend(); }

  bool empty() const { return size_ == 0; }
  size_type size() const { return size_; }
  size_type max_size() const {
    return std::numeric_limits<difference_type>::max() / sizeof(T);
  }
  size_type capacity() const { return capacity_; }

  void reserve(size_type new_capacity) {
    if (new_capacity > capacity_)
      Reallocate(new_capacity);
  }
  // An empty deque ends up with no buffer at all, since Allocate(0) returns null.
  void shrink_to_fit() {
    if (size_ < capacity_)
      Reallocate(size_);
  }

  // Destroys the elements but keeps the capacity for reuse.
  void clear() {
    while (size_ > 0)
      pop_back();
    head_ = 0;
  }

  void resize(size_type count) {
    // At most one of the two loops does any work. When shrinking, reserve() does nothing because
    // count is already below the capacity.
    while (size_ > count)
      pop_back();
    reserve(count);
    while (size_ < count)
      emplace_back();
  }
  void resize(size_type count, const value_type& value) {
    while (size_ > count)
      pop_back();
    reserve(count);
    while (size_ < count)
      emplace_back(value);
  }

  template <class... Args>
  reference emplace_front(Args&&... args) {
    // Must come first: growing changes capacity_ and resets head_, and the next line reads both.
    GrowIfFull();
    // Steps back one slot, wrapping from 0 to the last: in a fresh buffer of 4 the first element
    // goes to slot 3.
    size_t new_head = head_ == 0 ? capacity_ - 1 : head_ - 1;
    new (&buffer_[new_head]) T(std::forward<Args>(args)...);
    // Updated only after construction, so a throwing constructor leaves head_ and size_ describing
    // live elements.
    head_ = new_head;
    ++size_;
    return buffer_[head_];
  }
  template <class... Args>
  reference emplace_back(Args&&... args) {
    GrowIfFull();
    // The slot just past the last element: with capacity 4, head_ 2 and size_ 3 it is 5 - 4 = 1.
    T* slot = &buffer_[Physical(size_)];
    new (slot) T(std::forward<Args>(args)...);
    ++size_;
    return *slot;
  }
  void push_front(const T& value) { emplace_front(value); }
  void push_front(T&& value) { emplace_front(std::move(value)); }
  void push_back(const T& value) { emplace_back(value); }
  void push_back(T&& value) { emplace_back(std::move(value)); }

  void pop_front() {
    // Without this check size_ would wrap below zero, and a deque with no buffer would take a
    // modulo by zero.
    CHECK(size_ > 0) << "pop_front on an empty circular_deque";
    buffer_[head_].~T();
    head_ = (head_ + 1) % capacity_;
    --size_;
  }
  void pop_back() {
    CHECK(size_ > 0) << "pop_back on an empty circular_deque";
    buffer_[Physical(size_ - 1)].~T();
    --size_;
  }

  template <class... Args>
  iterator emplace(const_iterator pos, Args&&... args) {
    // A position is only an index, so it survives the reallocation that emplace_back() may cause.
    size_t index = pos.index();
    CHECK_LE(index, size_);
    emplace_back(std::forward<Args>(args)...);
    // Brings the new last element into place: inserting x at 1 in [a, b, c] gives [a, b, c, x],
    // then [a, x, b, c].
    std::rotate(begin() + static_cast<difference_type>(index), end() - 1,
                end());
    return begin() + static_cast<difference_type>(index);
  }
  iterator insert(const_iterator pos, const T& value) {
    return emplace(pos, value);
  }
  iterator insert(const_iterator pos, T&& value) {
    return emplace(pos, std::move(value));
  }
  iterator insert(const_iterator pos, size_type count, const T& value) {
    size_t index = pos.index();
    CHECK_LE(index, size_);
    reserve(size_ + count);
    for (size_type i = 0; i < count; ++i)
      emplace_back(value);
    std::rotate(begin() + static_cast<difference_type>(index),
                end() - static_cast<difference_type>(count), end());
    return begin() + static_cast<difference_type>(index);
  }
  template <class InputIterator,
            typename = std::enable_if_t<!std::is_integral_v<InputIterator>>>
  iterator insert(const_iterator pos, InputIterator first, InputIterator last) {
    size_t index = pos.index();
    CHECK_LE(index, size_);
    // Marks where the appended elements start; the rotate below moves them to `index` as one
    // block, in their order.
    size_t old_size = size_;
    for (; first != last; ++first)
      emplace_back(*first);
    std::rotate(begin() + static_cast<difference_type>(index),
                begin() + static_cast<difference_type>(old_size), end());
    return begin() + static_cast<difference_type>(index);
  }

  iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
  iterator erase(const_iterator first, const_iterator last) {
    size_t from = first.index();
    size_t to = last.index();
    // Also rejects erase(end()), where `to` is size_ + 1.
    CHECK(from <= to && to <= size_);
    size_t count = to - from;
    if (count == 0)
      return begin() + static_cast<difference_type>(from);
    // At the front nothing has to shift, so only the erased elements are touched.
    if (from == 0) {
      for (size_t i = 0; i < count; ++i)
        pop_front();
      return begin();
    }
    // Closes the gap by move assignment, then drops the leftover tail. Erasing [1, 3) of [a, b, c,
    // d, e] moves d and e to 1 and 2, and two pops leave [a, d, e].
    std::move(begin() + static_cast<difference_type>(to), end(),
              begin() + static_cast<difference_type>(from));
    for (size_t i = 0; i < count; ++i)
      pop_back();
    return begin() + static_cast<difference_type>(from);
  }

  // Exchanges only the bookkeeping: references follow the elements to the other deque, while
  // iterators stay with the deque they were made from.
  void swap(circular_deque& other) noexcept {
    std::swap(buffer_, other.buffer_);
    std::swap(capacity_, other.capacity_);
    std::swap(head_, other.head_);
    std::swap(size_, other.size_);
  }
  friend void swap(circular_deque& lhs, circular_deque& rhs) noexcept {
    lhs.swap(rhs);
  }

  friend bool operator==(const circular_deque& lhs, const circular_deque& rhs) {
    return std::equal(lhs.begin(), lhs.end(), rhs.begin(), rhs.end());
  }
  friend bool operator<(const circular_deque& lhs, const circular_deque& rhs) {
    return std::lexicographical_compare(lhs.begin(), lhs.end(), rhs.begin(),
                                        rhs.end());
  }

 private:
  static T* Allocate(size_t n) {
    if (n == 0)
      return nullptr;
    return std::allocator<T>().allocate(n);
  }
  // n must be the count given to Allocate(), as std::allocator requires, so callers pass the old
  // capacity_ before changing it.
  static void Deallocate(T* p, size_t n) {
    if (p)
      std::allocator<T>().deallocate(p, n);
  }

  // Expects `logical` to be at most capacity_. With head_ below capacity_, the sum stays under
  // twice the capacity and one subtraction is enough.
  size_t Physical(size_t logical) const {
    size_t i = head_ + logical;
    return i >= capacity_ ? i - capacity_ : i;
  }

  void GrowIfFull() {
    if (size_ < capacity_)
      return;
    // The deque is full here, so this bound keeps the doubled capacity from exceeding max_size().
    CHECK_LT(size_, max_size() / 2) << "circular_deque too large";
    Reallocate(capacity_ < 4 ? 4 : capacity_ * 2);
  }

  // new_capacity must be at least size_, or the loop would write past the new buffer.
  void Reallocate(size_t new_capacity) {
    T* new_buffer = Allocate(new_capacity);
    // Reading in logical order unrolls the ring: elements in old slots 3 and 0 land in new slots 0
    // and 1, which is why head_ can become 0.
    for (size_t i = 0; i < size_; ++i) {
      T& old = buffer_[Physical(i)];
      new (&new_buffer[i]) T(std::move_if_noexcept(old));
      old.~T();
    }
    Deallocate(buffer_, capacity_);
    buffer_ = new_buffer;
    capacity_ = new_capacity;
    head_ = 0;
  }

  T* buffer_ = nullptr;
  size_t capacity_ = 0;
  // Slot of the front element; below capacity_, or 0 when there is no buffer.
  size_t head_ = 0;
  size_t size_ = 0;
};

}  // namespace base

#endif  // BASE_CIRCULAR_DEQUE_H_
