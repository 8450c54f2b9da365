#include "widgets/widget_manager.h"

#include <algorithm>
#include <list>
#include <utility>
#include <vector>

namespace {

using Entry = std::pair<WidgetManager*, std::uint64_t>;

std::list<Entry>& Registry() {
  static std::list<Entry> registry;
  return registry;
}

std::uint64_t NextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

bool IsRegistered(const Entry& entry) {
  const std::list<Entry>& registry = Registry();
  return std::find(registry.begin(), registry.end(), entry) != registry.end();
}

}  // namespace

WidgetManager::WidgetManager() : serial_(NextSerial()) {
  Registry().emplace_back(this, serial_);
}

WidgetManager::~WidgetManager() {
  std::list<Entry>& registry = Registry();
  auto it = std::find(registry.begin(), registry.end(), Entry(this, serial_));
  if (it != registry.end())
    registry.erase(it);
}

void WidgetManager::CloseAll(bool destroy) {
  const std::vector<Entry> copy(Registry().begin(), Registry().end());
  for (const Entry& entry : copy) {
    if (!IsRegistered(entry))
      continue;
    entry.first->CloseWidget();
    // Closing may have deleted the window already.
    if (destroy && IsRegistered(entry))
      delete entry.first;
  }
}

int WidgetManager::RegisteredCount() {
  return static_cast<int>(Registry().size());
}
