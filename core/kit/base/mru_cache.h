// base::MRUCache: a map that remembers the order of use and evicts the least
// recently used entries beyond a maximum size. Iteration runs from the most
// to the least recently used. Evicted values are destroyed, which is how
// owners learn of an eviction.
//
//   base::MRUCache<int, std::string> cache(2);
//   cache.Put(1, "a"); cache.Put(2, "b");
//   cache.Get(1);        // 1 is now the most recent.
//   cache.Put(3, "c");   // Evicts 2.
//
// base::HashingMRUCache indexes by a hash table instead of a tree.
#ifndef BASE_MRU_CACHE_H_
#define BASE_MRU_CACHE_H_

#include <stddef.h>

#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <unordered_map>
#include <utility>

#include "base/logging.h"

namespace base {

namespace internal {

template <class KeyType, class ValueType, class CompareType>
struct MRUCacheStandardMap {
  using Type = std::map<KeyType, ValueType, CompareType>;
};

template <class KeyType, class ValueType, class HashType>
struct MRUCacheHashMap {
  using Type = std::unordered_map<KeyType, ValueType, HashType>;
};

}  // namespace internal

template <class KeyType,
          class PayloadType,
          class HashOrCompareType,
          template <typename, typename, typename> class MapType =
              internal::MRUCacheStandardMap>
class MRUCacheBase {
 public:
  using value_type = std::pair<KeyType, PayloadType>;

 private:
  using PayloadList = std::list<value_type>;
  using KeyIndex = typename MapType<KeyType,
                                    typename PayloadList::iterator,
                                    HashOrCompareType>::Type;

 public:
  using size_type = typename PayloadList::size_type;
  using iterator = typename PayloadList::iterator;
  using const_iterator = typename PayloadList::const_iterator;
  using reverse_iterator = typename PayloadList::reverse_iterator;
  using const_reverse_iterator = typename PayloadList::const_reverse_iterator;

  // Pass to the constructor for a cache that only shrinks on request.
  enum { NO_AUTO_EVICT = 0 };

  explicit MRUCacheBase(size_type max_size) : max_size_(max_size) {}
  MRUCacheBase(const MRUCacheBase&) = delete;
  MRUCacheBase& operator=(const MRUCacheBase&) = delete;
  virtual ~MRUCacheBase() = default;

  size_type max_size() const { return max_size_; }

  // Inserts or replaces the payload of `key`, which becomes the most
  // recently used. With a maximum of N > 0, the least recently used
  // entries are first evicted until at most N - 1 remain.
  iterator Put(const KeyType& key, PayloadType&& payload) {
    typename KeyIndex::iterator index_iter = index_.find(key);
    if (index_iter != index_.end()) {
      // Erase the reference; the new payload goes to the front below.
      Erase(index_iter->second);
    } else if (max_size_ != NO_AUTO_EVICT) {
      ShrinkToSize(max_size_ - 1);
    }
    ordering_.emplace_front(key, std::move(payload));
    index_.emplace(key, ordering_.begin());
    return ordering_.begin();
  }
  iterator Put(const KeyType& key, const PayloadType& payload) {
    PayloadType copy(payload);
    return Put(key, std::move(copy));
  }

  // Finds `key` and makes it the most recently used; end() when absent.
  iterator Get(const KeyType& key) {
    typename KeyIndex::iterator index_iter = index_.find(key);
    if (index_iter == index_.end())
      return end();
    typename PayloadList::iterator iter = index_iter->second;
    ordering_.splice(ordering_.begin(), ordering_, iter);
    return ordering_.begin();
  }

  // Finds `key` without changing the order.
  iterator Peek(const KeyType& key) {
    typename KeyIndex::iterator index_iter = index_.find(key);
    if (index_iter == index_.end())
      return end();
    return index_iter->second;
  }
  const_iterator Peek(const KeyType& key) const {
    typename KeyIndex::const_iterator index_iter = index_.find(key);
    if (index_iter == index_.end())
      return end();
    return index_iter->second;
  }

  // Exchanges the contents (not the maximum sizes).
  void Swap(MRUCacheBase& other) {
    ordering_.swap(other.ordering_);
    index_.swap(other.index_);
  }

  // Removes the entry at `pos`; returns the entry after it.
  iterator Erase(iterator pos) {
    index_.erase(pos->first);
    iterator next = std::next(pos);
    // The payload is destroyed only after the cache is consistent again,
    // so a destructor may look into the cache.
    PayloadList doomed;
    doomed.splice(doomed.begin(), ordering_, pos);
    return next;
  }
  reverse_iterator Erase(reverse_iterator pos) {
    return reverse_iterator(Erase((++pos).base()));
  }
  // Removes `key` if present; returns how many were removed (0 or 1).
  size_type EraseKey(const KeyType& key) {
    auto it = Peek(key);
    if (it == end())
      return 0;
    Erase(it);
    return 1;
  }

  // Evicts least recently used entries until at most `new_size` remain.
  void ShrinkToSize(size_type new_size) {
    for (size_type i = size(); i > new_size; i--)
      Erase(rbegin());
  }

  void Clear() {
    index_.clear();
    ordering_.clear();
  }

  size_type size() const { return index_.size(); }
  bool empty() const { return ordering_.empty(); }

  iterator begin() { return ordering_.begin(); }
  const_iterator begin() const { return ordering_.begin(); }
  iterator end() { return ordering_.end(); }
  const_iterator end() const { return ordering_.end(); }
  reverse_iterator rbegin() { return ordering_.rbegin(); }
  const_reverse_iterator rbegin() const { return ordering_.rbegin(); }
  reverse_iterator rend() { return ordering_.rend(); }
  const_reverse_iterator rend() const { return ordering_.rend(); }

 private:
  PayloadList ordering_;
  KeyIndex index_;
  size_type max_size_;
};

template <class KeyType,
          class PayloadType,
          class CompareType = std::less<KeyType>>
class MRUCache : public MRUCacheBase<KeyType, PayloadType, CompareType> {
 private:
  using ParentType = MRUCacheBase<KeyType, PayloadType, CompareType>;

 public:
  explicit MRUCache(typename ParentType::size_type max_size)
      : ParentType(max_size) {}
  ~MRUCache() override = default;
};

template <class KeyType, class ValueType, class HashType = std::hash<KeyType>>
class HashingMRUCache : public MRUCacheBase<KeyType,
                                            ValueType,
                                            HashType,
                                            internal::MRUCacheHashMap> {
 private:
  using ParentType =
      MRUCacheBase<KeyType, ValueType, HashType, internal::MRUCacheHashMap>;

 public:
  explicit HashingMRUCache(typename ParentType::size_type max_size)
      : ParentType(max_size) {}
  ~HashingMRUCache() override = default;
};

}  // namespace base

#endif  // BASE_MRU_CACHE_H_
