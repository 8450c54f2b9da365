// FilterRouter: offers a message to the filters that want it. Global
// filters (no class list) come first, in the order they were added; then,
// for classes 0 to 101, the filters of the message's class. The first
// filter that takes the message ends the search. The router holds plain
// pointers: its owner keeps the filters alive.
#ifndef CORE_JIPC_IPC_FILTER_ROUTER_H_
#define CORE_JIPC_IPC_FILTER_ROUTER_H_

#include <stdint.h>

#include <array>
#include <vector>

namespace jipc {

class ChannelFilter;
class Message;

class FilterRouter {
 public:
  static constexpr uint32_t kMessageClassCount = 102;

  FilterRouter();
  FilterRouter(const FilterRouter&) = delete;
  FilterRouter& operator=(const FilterRouter&) = delete;
  ~FilterRouter();

  void AddFilter(ChannelFilter* filter);
  void RemoveFilter(ChannelFilter* filter);
  // True when a filter took the message.
  bool TryFilters(const Message& message);
  void Clear();

 private:
  using FilterList = std::vector<ChannelFilter*>;

  static bool TryFiltersInList(const FilterList& filters,
                               const Message& message);
  static bool RemoveFromList(FilterList* filters, ChannelFilter* filter);

  FilterList global_filters_;
  std::array<FilterList, kMessageClassCount> message_class_filters_;
};

}  // namespace jipc

#endif  // CORE_JIPC_IPC_FILTER_ROUTER_H_
