// Non-cryptographic hashes for hash tables and stable fingerprints.
#ifndef BASE_HASH_H_
#define BASE_HASH_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <utility>

#include "base/string_piece.h"

namespace base {

// A fast 32-bit hash of bytes for in-memory use.
uint32_t Hash(const void* data, size_t length);
uint32_t Hash(StringPiece str);

// A 32-bit hash that never changes between runs, builds or machines
// (32-bit FNV-1a), for values that are stored.
uint32_t PersistentHash(const void* data, size_t length);
uint32_t PersistentHash(StringPiece str);

// Hashes of pairs of integers, well mixed, for keys made of two values.
size_t HashInts32(uint32_t value1, uint32_t value2);
size_t HashInts64(uint64_t value1, uint64_t value2);

template <typename T1, typename T2>
inline size_t HashInts(T1 value1, T2 value2) {
  if (sizeof(T1) > sizeof(uint32_t) || sizeof(T2) > sizeof(uint32_t))
    return HashInts64(static_cast<uint64_t>(value1),
                      static_cast<uint64_t>(value2));
  return HashInts32(static_cast<uint32_t>(value1),
                    static_cast<uint32_t>(value2));
}

// For unordered containers keyed by pairs of integers.
struct IntPairHash {
  template <typename Type1, typename Type2>
  size_t operator()(const std::pair<Type1, Type2>& value) const {
    return HashInts(value.first, value.second);
  }
};

}  // namespace base

#endif  // BASE_HASH_H_
