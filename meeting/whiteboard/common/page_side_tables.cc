#include "meeting/whiteboard/common/page_side_tables.h"

namespace wb {

namespace {

// Created once, on first use, and kept until the process ends.
std::map<const void*, PendingAdds>& PendingTable() {
  static auto* const table = new std::map<const void*, PendingAdds>();
  return *table;
}

std::map<const void*, std::vector<PostPageDataCommand>>& PageDataTable() {
  static auto* const table =
      new std::map<const void*, std::vector<PostPageDataCommand>>();
  return *table;
}

// The page's entry of `table`; with `create` one is made when missing.
template <typename Table>
typename Table::mapped_type* LookupEntry(Table& table,
                                         const void* page,
                                         bool create) {
  auto it = table.find(page);
  if (it != table.end())
    return &it->second;
  return create ? &table[page] : nullptr;
}

// Drops the page's entry of `table` when `empty` (or `force`).
template <typename Table, typename IsEmpty>
void ReleaseEntry(Table& table, const void* page, bool force, IsEmpty empty) {
  auto it = table.find(page);
  if (it != table.end() && (force || empty(it->second)))
    table.erase(it);
}

}  // namespace

PendingAdds* PageSideTables::GetPendingAdds(const void* page, bool create) {
  return LookupEntry(PendingTable(), page, create);
}

void PageSideTables::ReleasePendingAdds(const void* page, bool force) {
  ReleaseEntry(PendingTable(), page, force,
               [](const PendingAdds& entry) { return entry.items.empty(); });
}

std::vector<PostPageDataCommand>* PageSideTables::GetReceivedPageData(
    const void* page,
    bool create) {
  return LookupEntry(PageDataTable(), page, create);
}

void PageSideTables::ReleaseReceivedPageData(const void* page, bool force) {
  ReleaseEntry(PageDataTable(), page, force,
               [](const std::vector<PostPageDataCommand>& entry) {
                 return entry.empty();
               });
}

}  // namespace wb
