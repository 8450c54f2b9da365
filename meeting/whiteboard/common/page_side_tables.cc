#include "meeting/whiteboard/common/page_side_tables.h"

#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace wb {

namespace {

// A hash map from the page to its container, and the pool of empty ones.
// Pages of different threads may share the process (an engine and a test
// server's store): the map and the pool are locked, while a container,
// which stays where it is until it is released, belongs to its page's
// thread alone.
template <typename Container, size_t kPool>
class SideTable {
 public:
  SideTable() {
    for (size_t i = 0; i < kPool; ++i)
      pool_.push_back(std::make_unique<Container>());
  }

  Container* Lookup(const void* page, bool create) {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = entries_.find(page);
    if (it != entries_.end())
      return it->second.get();
    if (!create)
      return nullptr;
    std::unique_ptr<Container> container;
    if (pool_.empty()) {
      container = std::make_unique<Container>();
    } else {
      container = std::move(pool_.front());
      pool_.pop_front();
    }
    Container* raw = container.get();
    entries_.emplace(page, std::move(container));
    return raw;
  }

  template <typename IsEmpty>
  void Release(const void* page, bool force, IsEmpty empty) {
    std::unique_ptr<Container> container;
    {
      std::lock_guard<std::mutex> hold(lock_);
      auto it = entries_.find(page);
      if (it == entries_.end() || !(force || empty(*it->second)))
        return;
      container = std::move(it->second);
      entries_.erase(it);
      if (pool_.size() >= kPool)
        return;  // destroyed outside the lock
    }
    // Whatever a forced release still held is destroyed here, outside the
    // lock, by the page's own thread.
    *container = Container();
    std::lock_guard<std::mutex> hold(lock_);
    pool_.push_back(std::move(container));
  }

  size_t pool_size() const {
    std::lock_guard<std::mutex> hold(lock_);
    return pool_.size();
  }

 private:
  mutable std::mutex lock_;
  std::unordered_map<const void*, std::unique_ptr<Container>> entries_;
  std::deque<std::unique_ptr<Container>> pool_;
};

using PendingTable = SideTable<PendingAdds, PageSideTables::kPendingAddsPool>;
using PageDataTable = SideTable<std::vector<PostPageDataCommand>,
                                PageSideTables::kReceivedPageDataPool>;

// Created once, on first use, and kept until the process ends.
PendingTable& PendingAddsTable() {
  static auto* const table = new PendingTable();
  return *table;
}

PageDataTable& ReceivedPageDataTable() {
  static auto* const table = new PageDataTable();
  return *table;
}

}  // namespace

PendingAdds* PageSideTables::GetPendingAdds(const void* page, bool create) {
  return PendingAddsTable().Lookup(page, create);
}

void PageSideTables::ReleasePendingAdds(const void* page, bool force) {
  PendingAddsTable().Release(page, force, [](const PendingAdds& entry) {
    return entry.items.empty();
  });
}

std::vector<PostPageDataCommand>* PageSideTables::GetReceivedPageData(
    const void* page,
    bool create) {
  return ReceivedPageDataTable().Lookup(page, create);
}

void PageSideTables::ReleaseReceivedPageData(const void* page, bool force) {
  ReceivedPageDataTable().Release(
      page, force, [](const std::vector<PostPageDataCommand>& entry) {
        return entry.empty();
      });
}

size_t PageSideTables::PendingAddsPoolSizeForTesting() {
  return PendingAddsTable().pool_size();
}

size_t PageSideTables::ReceivedPageDataPoolSizeForTesting() {
  return ReceivedPageDataTable().pool_size();
}

}  // namespace wb
