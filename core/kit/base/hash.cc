/*
 * Provides two families of byte hashes and two mixers for integer pairs. Hash pushes eight-byte
 * blocks through Mix64 for speed, and its blocks follow the machine's byte order. PersistentHash
 * goes byte by byte through Fnv1a, so its result can be stored.
 */
#include "base/hash.h"

#include <string.h>

namespace base {

namespace {

// The finalizer of SplitMix64: every input bit affects every output bit.
uint64_t Mix64(uint64_t x) {
  x ^= x >> 30;
  x *= UINT64_C(0xbf58476d1ce4e5b9);
  x ^= x >> 27;
  x *= UINT64_C(0x94d049bb133111eb);
  x ^= x >> 31;
  return x;
}

uint32_t Fnv1a(const void* data, size_t length) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < length; ++i) {
    hash ^= p[i];
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

uint32_t Hash(const void* data, size_t length) {
  // Eight bytes at a time through the 64-bit mixer.
  const unsigned char* p = static_cast<const unsigned char*>(data);
  // The length seeds the state, so inputs that differ only in trailing zero bytes start apart.
  uint64_t h = UINT64_C(0x9e3779b97f4a7c15) ^ length;
  while (length >= 8) {
    uint64_t block;
    // memcpy, because p need not be aligned for a uint64_t.
    memcpy(&block, p, 8);
    h = Mix64(h ^ block);
    p += 8;
    length -= 8;
  }
  if (length > 0) {
    // An 11-byte input leaves a 3-byte tail here, padded with zeros.
    uint64_t block = 0;
    memcpy(&block, p, length);
    h = Mix64(h ^ block ^ (static_cast<uint64_t>(length) << 56));
  }
  return static_cast<uint32_t>(h ^ (h >> 32));
}

uint32_t Hash(StringPiece str) {
  return Hash(str.data(), str.size());
}

uint32_t PersistentHash(const void* data, size_t length) {
  return Fnv1a(data, length);
}

uint32_t PersistentHash(StringPiece str) {
  return Fnv1a(str.data(), str.size());
}

size_t HashInts32(uint32_t value1, uint32_t value2) {
  // value1 fills the high half, so (1, 2) and (2, 1) feed the mixer different words.
  return static_cast<size_t>(
      Mix64((static_cast<uint64_t>(value1) << 32) | value2));
}

size_t HashInts64(uint64_t value1, uint64_t value2) {
  uint64_t h = Mix64(value1);
  h ^= Mix64(value2 + UINT64_C(0x9e3779b97f4a7c15)) + (h << 6) + (h >> 2);
  return static_cast<size_t>(h);
}

}  // namespace base
