/*
 * Keeps the map behind the typed property templates; an entry exists only while its value differs
 * from the default.
 */
#include "core/jviews/class_property.h"

#include <utility>

namespace ui {

PropertyHandler::PropertyHandler() = default;

PropertyHandler::~PropertyHandler() {
  ClearProperties();
}

std::unique_ptr<PropertyData> PropertyHandler::BeforePropertyChange(
    const void* /*key*/) {
  return nullptr;
}

void PropertyHandler::ClearProperties() {
  std::map<const void*, Value> values;
  // Emptying the map first means that a deallocator reaching back into this handler finds defaults
  // and not a value being deleted.
  values.swap(prop_map_);
  for (const auto& entry : values) {
    if (entry.second.deallocator)
      entry.second.deallocator(entry.second.value);
  }
}

int64_t PropertyHandler::SetPropertyInternal(const void* key,
                                             const char* name,
                                             PropertyDeallocator deallocator,
                                             int64_t value,
                                             int64_t default_value) {
  std::unique_ptr<PropertyData> data = BeforePropertyChange(key);
  int64_t old = GetPropertyInternal(key, default_value);
  if (value == default_value) {
    prop_map_.erase(key);
  } else {
    prop_map_[key] = Value{name, value, deallocator};
  }
  // Runs once the map holds the new value. The old one is still alive here, because SetProperty
  // frees an owned value only after this method returns.
  AfterPropertyChange(key, old);
  return old;
}

int64_t PropertyHandler::GetPropertyInternal(const void* key,
                                             int64_t default_value) const {
  auto it = prop_map_.find(key);
  return it == prop_map_.end() ? default_value : it->second.value;
}

}  // namespace ui
