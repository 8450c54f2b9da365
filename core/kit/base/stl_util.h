// Small helpers over standard containers.
#ifndef BASE_STL_UTIL_H_
#define BASE_STL_UTIL_H_

#include <stddef.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace base {

// True when the associative container `collection` has `key`.
template <typename Collection, typename Key>
bool ContainsKey(const Collection& collection, const Key& key) {
  return collection.find(key) != collection.end();
}

// True when some element of `container` equals `value`.
template <typename Container, typename Value>
bool ContainsValue(const Container& container, const Value& value) {
  return std::find(std::begin(container), std::end(container), value) !=
         std::end(container);
}

// Deletes the pointers of a sequence container, then clears it.
template <class Container>
void STLDeleteElements(Container* container) {
  if (!container)
    return;
  for (auto* element : *container)
    delete element;
  container->clear();
}

// Deletes the mapped pointers of a map, then clears it.
template <class Container>
void STLDeleteValues(Container* container) {
  if (!container)
    return;
  for (auto& entry : *container)
    delete entry.second;
  container->clear();
}

// Empties a container and releases its memory.
template <class T>
void STLClearObject(T* obj) {
  T tmp;
  tmp.swap(*obj);
  obj->reserve(0);
}

// Removes the elements equal to `value` / matching `pred` from a sequence
// container; returns how many went.
template <typename Container, typename Value>
size_t Erase(Container& container, const Value& value) {
  auto it = std::remove(container.begin(), container.end(), value);
  size_t removed = static_cast<size_t>(std::distance(it, container.end()));
  container.erase(it, container.end());
  return removed;
}

template <typename Container, typename Predicate>
size_t EraseIf(Container& container, Predicate pred) {
  auto it = std::remove_if(container.begin(), container.end(), pred);
  size_t removed = static_cast<size_t>(std::distance(it, container.end()));
  container.erase(it, container.end());
  return removed;
}

// The writable buffer of a string (possibly empty).
template <typename Char>
Char* string_as_array(std::basic_string<Char>* str) {
  return str->empty() ? nullptr : &*str->begin();
}

using std::data;
using std::empty;
using std::size;

}  // namespace base

#endif  // BASE_STL_UTIL_H_
