/*
 * Sorts filters into one global list and one list per message class, then offers a message to them
 * until one takes it. The answer a filter gives in AddFilter fixes its place, so classes it would
 * name later go unseen.
 */
#include "core/jipc/ipc_filter_router.h"

#include <algorithm>

#include "core/jipc/ipc_channel_filter.h"
#include "core/jipc/ipc_message.h"

namespace jipc {

FilterRouter::FilterRouter() = default;
FilterRouter::~FilterRouter() = default;

void FilterRouter::AddFilter(ChannelFilter* filter) {
  std::vector<uint32_t> classes;
  if (!filter->SupportedMessageClasses(&classes)) {
    global_filters_.push_back(filter);
    return;
  }
  for (uint32_t message_class : classes) {
    // There is no list beyond the last class: such a class is ignored.
    if (message_class >= kMessageClassCount)
      continue;
    FilterList& list = message_class_filters_[message_class];
    // A class named twice by one filter, as in {5, 5}, gives one entry, so the filter isn't
    // offered the same message twice.
    if (list.empty() || list.back() != filter)
      list.push_back(filter);
  }
}

void FilterRouter::RemoveFilter(ChannelFilter* filter) {
  if (RemoveFromList(&global_filters_, filter))
    return;
  for (FilterList& list : message_class_filters_)
    RemoveFromList(&list, filter);
}

bool FilterRouter::TryFilters(const Message& message) {
  if (TryFiltersInList(global_filters_, message))
    return true;
  const uint32_t message_class = message.message_class();
  return message_class < kMessageClassCount &&
         TryFiltersInList(message_class_filters_[message_class], message);
}

void FilterRouter::Clear() {
  global_filters_.clear();
  for (FilterList& list : message_class_filters_)
    list.clear();
}

// static
bool FilterRouter::TryFiltersInList(const FilterList& filters,
                                    const Message& message) {
  // The list is walked in place, so a filter must not add or remove filters from
  // OnMessageReceived.
  for (ChannelFilter* filter : filters) {
    if (filter->OnMessageReceived(message))
      return true;
  }
  return false;
}

// static
bool FilterRouter::RemoveFromList(FilterList* filters, ChannelFilter* filter) {
  // Drops every entry of the filter and keeps the others in order; `found` is read before erase
  // invalidates `end`.
  const auto end = std::remove(filters->begin(), filters->end(), filter);
  const bool found = end != filters->end();
  filters->erase(end, filters->end());
  return found;
}

}  // namespace jipc
