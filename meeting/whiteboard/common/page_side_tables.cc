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

}  // namespace

PendingAdds* PageSideTables::GetPendingAdds(const void* page, bool create) {
  auto& table = PendingTable();
  auto it = table.find(page);
  if (it != table.end())
    return &it->second;
  if (!create)
    return nullptr;
  return &table[page];
}

void PageSideTables::ReleasePendingAdds(const void* page, bool force) {
  auto& table = PendingTable();
  auto it = table.find(page);
  if (it != table.end() && (force || it->second.items.empty()))
    table.erase(it);
}

std::vector<PostPageDataCommand>* PageSideTables::GetReceivedPageData(
    const void* page,
    bool create) {
  auto& table = PageDataTable();
  auto it = table.find(page);
  if (it != table.end())
    return &it->second;
  if (!create)
    return nullptr;
  return &table[page];
}

void PageSideTables::ReleaseReceivedPageData(const void* page, bool force) {
  auto& table = PageDataTable();
  auto it = table.find(page);
  if (it != table.end() && (force || it->second.empty()))
    table.erase(it);
}

}  // namespace wb
